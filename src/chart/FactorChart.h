#pragma once
// The factor-plane chart as plain state: the 32 concepts as points on the plane
// of two factors, which of them show their labels, the titles. Nothing here
// draws; the renderer paints this state and the window reacts on it.

#include <QPointF>
#include <QRectF>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "analysis/AnalysisResults.h"
#include "model/FactorPairs.h"

namespace polvec {

// Point colours as 0xRRGGBB.
inline constexpr std::uint32_t kOrdinaryPointColor = 0xFF0000;  // red
inline constexpr std::uint32_t kExtremePointColor = 0x008000;   // green
// A normalised score beyond this, on either side, marks an extreme concept.
inline constexpr double kExtremeScore = 2.0;
constexpr bool IsExtremeScore(double score) { return score < -kExtremeScore || score > kExtremeScore; }

struct ChartPoint {
  int Concept = 0;  // 1..32
  double X = 0;
  double Y = 0;
  QString Label;  // "12. Моя работа"
  std::uint32_t Color = kOrdinaryPointColor;
  bool Checked = false;  // the point shows its label
};

// The axis title of factor 0..2.
QString FactorAxisTitle(int factor);

// The 32 points of a pair in point order: ascending X, a point going after every
// point whose X is less than or equal to its own, so equal X keep concept order.
// Extreme concepts (on X, then on Y) are green and checked.
std::array<ChartPoint, kConceptCount> PlotFactorPlane(int pair, const ConceptFactorTable& normalizedScores);

// The text the chart draws at a point: its label while checked, else nothing.
QString MarkText(const ChartPoint& point);

// The position of the first point, in point order, whose drawn rectangle holds
// `position`; -1 when there is none.
int HitTestPoints(const std::vector<QRectF>& drawnRects, const QPointF& position);

// Everything the chart shows, headless.
class FactorChart {
 public:
  static inline const QString kTitleFirstLine = QStringLiteral("График нормированных оценок понятий по факторам");
  static inline const QString kInitialSubjectLine = QStringLiteral("Код ФИО Дата");

  FactorChart();

  // Rebuilds the points and the axis titles; every earlier check is lost and
  // the extreme rule sets the checks anew. A pair other than 1..3 plots nothing.
  bool plot(int pair, const ConceptFactorTable& normalizedScores);
  void setSubjectLine(const QString& line) { subjectLine_ = line; }

  int pair() const { return pair_; }  // 0 before the first plot
  bool hasPoints() const { return pair_ != 0; }
  // Labels are drawn only from the first plot on.
  bool marksVisible() const { return pair_ != 0; }
  const std::array<ChartPoint, kConceptCount>& points() const { return points_; }
  const QString& subjectLine() const { return subjectLine_; }
  const QString& bottomAxisTitle() const { return bottomTitle_; }
  const QString& leftAxisTitle() const { return leftTitle_; }

  void setChecked(int position, bool checked);
  void toggleChecked(int position);

 private:
  int pair_ = 0;
  std::array<ChartPoint, kConceptCount> points_{};
  QString subjectLine_;
  QString bottomTitle_;
  QString leftTitle_;
};

}  // namespace polvec
