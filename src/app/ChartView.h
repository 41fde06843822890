#pragma once
// The factor-plane chart of the window (ChartD): the 32 concepts on the plane of
// two factors, the concept list (clbObjects) lying on it, click and drag.

#include <QImage>
#include <QString>
#include <QWidget>

#include "AnalysisResults.h"

class ChartView : public QWidget {
  Q_OBJECT
 public:
  explicit ChartView(QWidget* parent = nullptr);
  ~ChartView() override;

  // Replaces the second title line (the subject's code, name and test date).
  void setSubjectLine(const QString& line);
  // Pair 1 (F1/F2), 2 (F1/F3) or 3 (F2/F3): rebuilds the points, the axis titles
  // and the concept list from the standardised scores.
  void plotFactorPlane(int pair, const polvec::ConceptFactorTable& normalizedScores);
  void setConceptListVisible(bool visible);
  bool conceptListVisible() const;
  // The chart as it is shown, the concept list included when it is visible.
  QImage grabPicture();
};
