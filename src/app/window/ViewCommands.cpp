/*
 * Switches the analysis panel between report and chart and keeps the menu in step with what is in
 * front. The tags of two menu items hold the state: mmAnalys has 0 while the chart is in front and
 * 1 for the report, and mmSelObjects has 1 while the concept list is shown. A new report disables
 * the chart's commands through reportInFront, and picking a factor pair enables them again.
 */
#include "app/window/ViewCommands.h"

#include <QAction>
#include <QStackedWidget>

#include "app/compare/ComparisonController.h"
#include "app/compare/WindowComparison.h"
#include "app/window/AnalysisPanel.h"
#include "app/window/ChartView.h"
#include "app/window/MainMenuBar.h"
#include "app/window/MainWindow.h"
#include "app/window/ReportView.h"
#include "model/FactorPairs.h"

ViewCommands::ViewCommands(MainWindow* window, MainMenuBar* menus, AnalysisPanel* panel)
    : QObject(window), window_(window), menus_(menus), panel_(panel) {}

int ViewCommands::checkedFactorPair() const {
  // The last case is also the fallback: 3 comes back when none of the items is checked.
  return menus_->mmFactors12->isChecked() ? 1 : menus_->mmFactors13->isChecked() ? 2 : 3;
}

void ViewCommands::mmFactors12Click(QAction* item) {
  const polvec::SubjectAnalysis* analysis = window_->analysis();
  if (!analysis) return;
  const int pair = polvec::FactorPairOfTag(Tag(item));
  const WindowComparison* comparison = window_->comparison();
  if (pair != 0 && comparison) {
    panel_->ChartD->plotShiftChart(pair, comparison->figuresA.Results.NormalizedScores,
                                   comparison->figuresB.Results.NormalizedScores, comparison->figures.MostMoved,
                                   polvec::ShiftChartSubjectLine(analysis->Subject, comparison->b));
  } else if (pair != 0) {
    panel_->ChartD->plotFactorPlane(pair, analysis->Results.NormalizedScores);
  }
  item->setChecked(true);
  panel_->paAnalysis->setCurrentWidget(panel_->ChartD);
  menus_->mmAnalys->setEnabled(true);
  // The chart is now in front, so the tag must say so: with a 1 left from an earlier switch, the
  // next mmAnalysClick would bring the chart again instead of the report.
  SetTag(menus_->mmAnalys, 0);
  menus_->mmSelObjects->setEnabled(true);
  menus_->mmSaveChart->setEnabled(true);
}

void ViewCommands::mmAnalysClick() {
  switch (Tag(menus_->mmAnalys)) {
    case 0:  // chart in front: bring the report
      panel_->paAnalysis->setCurrentWidget(panel_->reAnalysis);
      SetTag(menus_->mmAnalys, 1);
      menus_->mmSelObjects->setEnabled(false);
      menus_->mmSaveChart->setEnabled(false);
      break;
    case 1:  // report in front: bring the chart back
      panel_->paAnalysis->setCurrentWidget(panel_->ChartD);
      SetTag(menus_->mmAnalys, 0);
      menus_->mmSelObjects->setEnabled(true);
      menus_->mmSaveChart->setEnabled(true);
      break;
    default: break;
  }
}

void ViewCommands::mmSelObjectsClick() {
  switch (Tag(menus_->mmSelObjects)) {
    case 0:
      panel_->ChartD->setConceptListVisible(true);
      SetTag(menus_->mmSelObjects, 1);
      break;
    case 1:
      panel_->ChartD->setConceptListVisible(false);
      SetTag(menus_->mmSelObjects, 0);
      break;
    default: break;
  }
}

void ViewCommands::reportInFront() {
  // The tags stay as they are; mmFactors12Click sets that of mmAnalys to 0 when it enables the
  // item again.
  menus_->mmAnalys->setEnabled(false);
  menus_->mmSelObjects->setEnabled(false);
  menus_->mmSaveChart->setEnabled(false);
  panel_->paAnalysis->setCurrentWidget(panel_->reAnalysis);
  panel_->reAnalysis->setFocus();
}
