// Compare with...: the open subject is A, a chosen data file B; the comparison
// report takes the report's place and the Chart menu draws the shift chart
// until the next data command.

#include <QFile>
#include <QMenuBar>
#include <QStackedWidget>

#include "ChartView.h"
#include "ComparisonReport.h"
#include "DataChecks.h"
#include "DataFile.h"
#include "DialogProvider.h"
#include "FsPath.h"
#include "MainWindow.h"
#include "MenuIcons.h"
#include "ReportMarkup.h"
#include "ReportView.h"
#include "Settings.h"
#include "UserLocale.h"
#include "WindowComparison.h"

void MainWindow::createCompareAction(QAction* before) {
  // Added after the captions that read the same in every language, so it speaks the
  // user's language like the New and Group menus.
  mmCompare = new QAction(menu_icons::Open(), tr("Co&mpare with..."), this);
  mmCompare->setObjectName(QStringLiteral("mmCompare"));
  mmCompare->setToolTip(tr("Compare the open result (A) with another result (B): a retest or another person"));
  connect(mmCompare, &QAction::triggered, this, &MainWindow::mmCompareClick);
  menuBar()->insertAction(before, mmCompare);
}

void MainWindow::mmCompareClick() {
  if (!analysis_) return;
  FileDialogRequest request;
  request.title = tr("Compare %1 with result B").arg(QString::fromStdString(analysis_->Subject.Code));
  request.folder = dialogFolder(false);
  request.filter = QStringLiteral("CRY files (*.cry)");
  const QString path = dialogs_->getOpenFileName(this, request);
  if (path.isEmpty()) return;
  compareWith(path);
}

void MainWindow::compareWith(const QString& path) {
  if (!analysis_ || !mayReplaceReport()) return;
  std::string doubt;
  runCommandBody([&] {
    const std::string key = polvec::LoadDataFileKey(polvec::FsPath(settingsFile()));
    const polvec::DataFileText file = polvec::LoadDataFile(polvec::FsPath(path).string(), key);
    auto next = std::make_unique<WindowComparison>();
    polvec::RatingMatrix ratingsB;
    polvec::ApplyDataFile(file, next->b, ratingsB);
    next->bFile = path;
    next->figuresA = polvec::ComputeResultFigures(analysis_->Ratings);
    next->figuresB = polvec::ComputeResultFigures(ratingsB);
    next->ratingsB = ratingsB;
    next->figures = polvec::CompareResults(next->figuresA, next->figuresB);
    doubt = polvec::DataFileWarning(polvec::CheckDataFile(next->b, ratingsB));
    polvec::ReportLines report;
    polvec::AppendComparisonReport(analysis_->Subject, next->b, next->figures, polvec::UserDecimalSeparator(), report);
    showReport(polvec::ApplyReportMarkup(report));
    comparison_ = std::move(next);
    // As after a data command: the report in front, the charts (now shift charts) to be picked.
    mmAnalys->setEnabled(false);
    mmSelObjects->setEnabled(false);
    mmSaveChart->setEnabled(false);
    paAnalysis->setCurrentWidget(reAnalysis);
    reAnalysis->setFocus();
  });
  // As Open does: the comparison is shown, and one box says what B looked like
  // (A, the open subject, had its box when it was opened).
  if (!doubt.empty()) dialogs_->showWarning(this, path + QStringLiteral(": ") + QString::fromStdString(doubt));
}
