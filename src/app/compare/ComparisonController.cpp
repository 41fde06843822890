// Compare with...: the open subject is A, a chosen data file B; the comparison
// report takes the report's place and the Chart menu draws the shift chart
// until the next data command.

#include "app/compare/ComparisonController.h"

#include <QAction>
#include <QFile>
#include <QMenuBar>

#include "analysis/ComparisonReport.h"
#include "app/compare/WindowComparison.h"
#include "app/dialogs/DialogProvider.h"
#include "app/dialogs/FailureWording.h"
#include "app/window/MainWindow.h"
#include "app/window/MenuIcons.h"
#include "model/DataChecks.h"
#include "model/DataFile.h"
#include "model/FsPath.h"
#include "model/Settings.h"
#include "model/UserLocale.h"
#include "report/ReportMarkup.h"

ComparisonController::ComparisonController(MainWindow* window, DialogProvider* dialogs)
    : QObject(window), window_(window), dialogs_(dialogs) {
  // Added after the captions that read the same in every language, so it speaks the
  // user's language like the New and Group menus.
  mmCompare = new QAction(menu_icons::Open(), tr("Co&mpare with..."), window_);
  mmCompare->setObjectName(QStringLiteral("mmCompare"));
  mmCompare->setToolTip(tr("Compare the open result (A) with another result (B): a retest or another person"));
  connect(mmCompare, &QAction::triggered, this,
          CommandSlot(dialogs_, window_, this, &ComparisonController::mmCompareClick));
  window_->menuBar()->addAction(mmCompare);
}

ComparisonController::~ComparisonController() = default;

void ComparisonController::endComparison() {
  comparison_.reset();
  mmCompare->setEnabled(true);
}

void ComparisonController::mmCompareClick() {
  const polvec::SubjectAnalysis* analysis = window_->analysis();
  if (!analysis) return;
  FileDialogRequest request;
  request.title = tr("Compare %1 with result B").arg(QString::fromStdString(analysis->Subject.Code));
  request.folder = window_->dialogFolder(false);
  request.filter = QStringLiteral("CRY files (*.cry)");
  const QString path = dialogs_->getOpenFileName(window_, request);
  if (path.isEmpty()) return;
  compareWith(path);
}

void ComparisonController::compareWith(const QString& path) {
  const polvec::SubjectAnalysis* analysis = window_->analysis();
  if (!analysis || !window_->mayReplaceReport()) return;
  std::string doubt;
  window_->runCommandBody([&] {
    const std::string key = polvec::LoadDataFileKey(polvec::FsPath(window_->settingsFile()));
    const polvec::DataFileText file = polvec::LoadDataFile(polvec::FsPath(path).string(), key);
    auto next = std::make_unique<WindowComparison>();
    polvec::RatingMatrix ratingsB;
    polvec::ApplyDataFile(file, next->b, ratingsB);
    next->bFile = path;
    next->figuresA = polvec::ComputeResultFigures(analysis->Ratings);
    next->figuresB = polvec::ComputeResultFigures(ratingsB);
    next->ratingsB = ratingsB;
    next->figures = polvec::CompareResults(next->figuresA, next->figuresB);
    doubt = polvec::DataFileWarning(polvec::CheckDataFile(next->b, ratingsB));
    polvec::ReportLines report;
    polvec::AppendComparisonReport(analysis->Subject, next->b, next->figures, polvec::UserDecimalSeparator(), report);
    if (window_->comparisonAddition()) window_->comparisonAddition()(analysis->Subject, next->b, next->figures, report);
    window_->showComparisonReport(polvec::ApplyReportMarkup(report));
    comparison_ = std::move(next);
  });
  // As Open does: the comparison is shown, and one box says what B looked like
  // (A, the open subject, had its box when it was opened).
  if (!doubt.empty()) dialogs_->showWarning(window_, tr("%1: %2").arg(path, QString::fromStdString(doubt)));
}
