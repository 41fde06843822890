// Chart, Concepts and Analysis: the factor plane (or, while a comparison is
// shown, the shift chart) of a pair, the concept list beside it, and which of
// the report and the chart is in front.

#include <QAction>
#include <QStackedWidget>

#include "ChartView.h"
#include "ComparisonController.h"
#include "FactorPairs.h"
#include "MainWindow.h"
#include "ReportView.h"
#include "WindowComparison.h"

int MainWindow::checkedFactorPair() const { return mmFactors12->isChecked() ? 1 : mmFactors13->isChecked() ? 2 : 3; }

void MainWindow::mmFactors12Click(QAction* item) {
  if (!analysis_) return;
  const int pair = polvec::FactorPairOfTag(Tag(item));
  const WindowComparison* comparison = compare_->comparison();
  if (pair != 0 && comparison) {
    ChartD->plotShiftChart(pair, comparison->figuresA.Results.NormalizedScores,
                           comparison->figuresB.Results.NormalizedScores, comparison->figures.MostMoved,
                           polvec::ShiftChartSubjectLine(analysis_->Subject, comparison->b));
  } else if (pair != 0) {
    ChartD->plotFactorPlane(pair, analysis_->Results.NormalizedScores);
  }
  item->setChecked(true);
  paAnalysis->setCurrentWidget(ChartD);
  mmAnalys->setEnabled(true);
  SetTag(mmAnalys, 0);
  mmSelObjects->setEnabled(true);
  mmSaveChart->setEnabled(true);
}

void MainWindow::mmAnalysClick() {
  switch (Tag(mmAnalys)) {
    case 0:  // chart in front: bring the report
      paAnalysis->setCurrentWidget(reAnalysis);
      SetTag(mmAnalys, 1);
      mmSelObjects->setEnabled(false);
      mmSaveChart->setEnabled(false);
      break;
    case 1:  // report in front: bring the chart back
      paAnalysis->setCurrentWidget(ChartD);
      SetTag(mmAnalys, 0);
      mmSelObjects->setEnabled(true);
      mmSaveChart->setEnabled(true);
      break;
    default: break;
  }
}

void MainWindow::mmSelObjectsClick() {
  switch (Tag(mmSelObjects)) {
    case 0:
      ChartD->setConceptListVisible(true);
      SetTag(mmSelObjects, 1);
      break;
    case 1:
      ChartD->setConceptListVisible(false);
      SetTag(mmSelObjects, 0);
      break;
    default: break;
  }
}
