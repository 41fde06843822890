#pragma once
// The factor-plane chart of the window (ChartD): the 32 concepts on the plane of
// two factors, the concept list (clbObjects) lying on it, click and drag.

#include <QImage>
#include <QString>
#include <QWidget>
#include <optional>
#include <span>

#include "analysis/AnalysisResults.h"
#include "chart/ChartRenderer.h"
#include "chart/FactorChart.h"
#include "chart/ShiftChart.h"

class QListWidget;
class QPainter;
class QListWidgetItem;

class ChartView : public QWidget {
  Q_OBJECT
 public:
  explicit ChartView(QWidget* parent = nullptr);
  ~ChartView() override;

  // Replaces the second title line (the subject's code, name and test date).
  void setSubjectLine(const QString& line);
  // Pair 1 (F1/F2), 2 (F1/F3) or 3 (F2/F3): rebuilds the points, the axis titles
  // and the concept list from the normalised scores.
  void plotFactorPlane(int pair, const polvec::ConceptFactorTable& normalizedScores);
  // The shift chart of a comparison instead: A's and B's normalised scores, the
  // concepts that moved most labelled. The next plotFactorPlane ends it.
  void plotShiftChart(int pair, const polvec::ConceptFactorTable& a, const polvec::ConceptFactorTable& b,
                      std::span<const int> mostMoved, const QString& subjectLine);
  void setConceptListVisible(bool visible);
  bool conceptListVisible() const;
  // The chart as it is shown, the concept list included when it is visible.
  QImage grabPicture();
  // Paints the same picture on any painter, a vector one included, over (0, 0, size()).
  void paintPicture(QPainter& painter);

  // What the chart shows: points in point order, checks, titles.
  const polvec::FactorChart& chart() const { return chart_; }
  // The shift chart while one is shown.
  const polvec::ShiftChart* shiftChart() const { return shift_ ? &*shift_ : nullptr; }
  // The concept list; item p belongs to the point at position p.
  QListWidget* conceptList() const { return conceptList_; }
  QSize sizeHint() const override { return polvec::kDefaultChartSize; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void fillConceptList();
  // The points the list and the clicks belong to: the shift chart's B while one is shown.
  const polvec::FactorChart& shownChart() const { return shift_ ? shift_->chartOfB() : chart_; }
  void conceptItemChanged(QListWidgetItem* item);
  void conceptItemClicked(QListWidgetItem* item);
  void keepConceptListInside();
  const polvec::ChartGeometry& drawnGeometry();
  bool dragConceptList(QEvent* event);
  bool acceptsListDrop(const QPoint& at) const;

  polvec::FactorChart chart_;
  std::optional<polvec::ShiftChart> shift_;
  QListWidget* conceptList_ = nullptr;
  // Rebuilt by every paint; until then, the layout the next paint will draw.
  std::optional<polvec::ChartGeometry> drawn_;
  bool fillingList_ = false;
  // Where the user put the list: its distance to the chart's right edge and its
  // top. A chart too small for that place shows the list as near to it as the
  // chart allows, and the place comes back when the chart grows again.
  int listRightGap_ = 0;
  int listWidth_ = 0;  // wide enough for the longest label shown
  int listTop_ = 0;
  // Whether the click under way has ticked an item through its check box.
  bool clickTicked_ = false;
  // Dragging the list: where the press was (list viewport coordinates) and
  // whether the move has gone past the drag threshold.
  std::optional<QPoint> listPressAt_;
  bool draggingList_ = false;
};
