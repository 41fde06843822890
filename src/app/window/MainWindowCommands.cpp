// The window's commands: the two data commands, and what every command shares.

#include <QActionGroup>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>
#include "ReportView.h"

#include <new>

#include "AtomicFile.h"
#include "ChartView.h"
#include "ComparisonController.h"
#include "CommandFailure.h"
#include "DataChecks.h"
#include "DataFile.h"
#include "DialogProvider.h"
#include "DistanceFile.h"
#include "FactorPairs.h"
#include "FileError.h"
#include "FileIdentity.h"
#include "FsPath.h"
#include "GifWriter.h"
#include "MainWindow.h"
#include "OutputFileNames.h"
#include "ProgramFolders.h"
#include "RandomRatings.h"
#include "ReportDocument.h"
#include "ReportWriters.h"
#include "SaveCommands.h"
#include "Settings.h"
#include "UiGuards.h"
#include "UserLocale.h"
#include "WindowComparison.h"

namespace {


// Word wrapping measures a word again for every screen line it fills, so a
// subject's text of megabytes without a blank would keep the window busy for
// minutes; a report with a line this long wraps anywhere instead.
constexpr size_t kWordWrapLineLimit = 4096;

QTextOption::WrapMode ReportWrapMode(const polvec::FormattedReport& report) {
  for (const polvec::Paragraph& p : report.paragraphs) {
    size_t length = 0;
    for (const polvec::TextRun& run : p.runs) length += run.text.size();
    if (length > kWordWrapLineLimit) return QTextOption::WrapAnywhere;
  }
  return QTextOption::WordWrap;
}

}  // namespace

template <typename Body>
void MainWindow::runCommand(Body body) {
  QString error;
  {
    BusyCursor busy;
    try {
      if (const auto failure = polvec::CatchCommandFailure(body)) error = FailureMessage(*failure);
    } catch (const std::exception& e) {
      // Anything else the core or the file system throws still ends only this command.
      error = QString::fromStdString(e.what());
    }
  }
  // The message comes once the busy cursor is gone, so the user can answer it.
  if (!error.isEmpty()) dialogs_->showError(this, error);
}

void MainWindow::runCommandBody(const std::function<void()>& body) { runCommand(body); }

polvec::ProgramFolders MainWindow::programFolders() const {
  const polvec::ProgramFolders folders = polvec::LoadProgramFolders(polvec::FsPath(AppFolder));
  polvec::PrepareProgramFolders(folders, polvec::FsPath(AppFolder));
  return folders;
}

QString MainWindow::dataFolder() const { return polvec::QtPath(programFolders().Data); }
QString MainWindow::resultsFolder() const { return polvec::QtPath(programFolders().Results); }
QString MainWindow::settingsFile() const { return polvec::QtPath(polvec::SettingsFileIn(polvec::FsPath(AppFolder))); }

QString MainWindow::dialogFolder(bool results, QWidget* parent) {
  polvec::ProgramFolders folders;
  try {
    folders = polvec::LoadProgramFolders(polvec::FsPath(AppFolder));
  } catch (const std::exception&) {
    // polvec.ini cannot be read: the command itself says so.
    return AppFolder;
  }
  try {
    polvec::PrepareProgramFolders(folders, polvec::FsPath(AppFolder));
  } catch (const polvec::FileError& e) {
    dialogs_->showError(parent ? parent : this, FailureMessage({e.path(), e.reason()}));
  }
  return polvec::QtPath(results ? folders.Results : folders.Data);
}

polvec::AnalysisSettings MainWindow::analysisSettings() const {
  polvec::AnalysisSettings settings;
  settings.DecimalSeparator = polvec::UserDecimalSeparator();
  return settings;
}

void MainWindow::writeDistanceFile(const polvec::SubjectAnalysis& analysis, const QString& dataFile) {
  polvec::WriteDistanceFileInto(programFolders().Results, analysis,
                                dataFile.isEmpty() ? std::nullopt : std::optional(polvec::FsPath(dataFile)));
}

void MainWindow::mmOpenClick() {
  FileDialogRequest request;
  request.title = QStringLiteral("Загрузка данных семантического дифференциала");
  request.folder = dialogFolder(false);
  request.filter = QStringLiteral("CRY files (*.cry)");
  const QString path = dialogs_->getOpenFileName(this, request);
  if (path.isEmpty()) return;
  openDataFile(path);
}

void MainWindow::openDataFile(const QString& path) {
  if (!mayReplaceReport()) return;
  std::string doubt;
  // Taken before the file is read: a change while it is read counts as a change.
  const std::string stamp = polvec::FileChangeStamp(polvec::FsPath(path));
  runCommand([&] {
    const std::string key = polvec::LoadDataFileKey(polvec::FsPath(settingsFile()));
    const polvec::DataFileText file = polvec::LoadDataFile(polvec::FsPath(path).string(), key);
    // The new subject is analysed aside: a file that fails leaves the shown
    // report, with the user's edits, and the menus as they were.
    auto next = std::make_unique<polvec::SubjectAnalysis>();
    polvec::AnalyzeDataFile(file, analysisSettings(), *next);
    if (reportAddition_) reportAddition_(*next, analysisSettings());
    writeDistanceFile(*next, path);
    dataFile_ = path;
    dataFileStamp_ = stamp;
    doubt = polvec::DataFileWarning(polvec::CheckDataFile(next->Subject, next->Ratings));
    FinishDataCommand(std::move(next));
  });
  // The report is shown; one box says what the file looked like.
  if (!doubt.empty()) dialogs_->showWarning(this, path + QStringLiteral(": ") + QString::fromStdString(doubt));
}

void MainWindow::mmRandomClick() {
  if (!mayReplaceReport()) return;
  runCommand([&] {
    polvec::RatingMatrix ratings;
    polvec::GenerateRandomRatings(ratings);
    auto next = std::make_unique<polvec::SubjectAnalysis>();
    polvec::AnalyzeRandomRatings(ratings, polvec::UserShortDate(), polvec::UserLongTime(), analysisSettings(), *next);
    if (reportAddition_) reportAddition_(*next, analysisSettings());
    writeDistanceFile(*next);
    dataFile_.clear();
    dataFileStamp_.clear();
    FinishDataCommand(std::move(next));
  });
}

void MainWindow::showReport(const polvec::FormattedReport& report) {
  RedrawSuspended frozen(reAnalysis);
  auto* document = new QTextDocument(reAnalysis);
  document->setDefaultFont(ReportFont());
  RenderReport(report, *document);
  // The report as the analysis made it; the user's edits mark the window.
  document->setModified(false);
  connect(document, &QTextDocument::modificationChanged, this, &QWidget::setWindowModified);
  setWindowModified(false);
  QTextDocument* previous = reAnalysis->document();
  reAnalysis->setDocument(document);
  reAnalysis->setWordWrapMode(ReportWrapMode(report));
  if (previous && previous->parent() == reAnalysis) previous->deleteLater();

  QTextCursor start(document);
  start.movePosition(QTextCursor::Start);
  reAnalysis->setTextCursor(start);
  reAnalysis->verticalScrollBar()->setValue(0);
  reAnalysis->ensureCursorVisible();
}

void MainWindow::showComparisonReport(const polvec::FormattedReport& report) {
  showReport(report);
  mmAnalys->setEnabled(false);
  mmSelObjects->setEnabled(false);
  mmSaveChart->setEnabled(false);
  paAnalysis->setCurrentWidget(reAnalysis);
  reAnalysis->setFocus();
}

void MainWindow::FinishDataCommand(std::unique_ptr<polvec::SubjectAnalysis> next) {
  showReport(next->Formatted);
  analysis_ = std::move(next);
  compare_->endComparison();
  mmAnalys->setEnabled(false);
  mmSelObjects->setEnabled(false);
  mmSaveChart->setEnabled(false);
  setMenuEnabled(mmChart, true);
  setMenuEnabled(mmSaveData, true);
  ChartD->setSubjectLine(QString::fromStdString(polvec::ChartSubjectLine(analysis_->Subject)));
  // Two windows with two subjects are told apart in the task bar.
  const polvec::SubjectInfo& subject = analysis_->Subject;
  QString title = kCaption + QStringLiteral(" - ") + QString::fromStdString(subject.Code);
  if (!subject.FullName.empty()) title += QLatin1Char(' ') + QString::fromStdString(subject.FullName);
  // "[*]" shows "*" while the report holds edits not saved; a "[*]" of the subject's own stays text.
  title.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
  setWindowTitle(title + QStringLiteral("[*]"));
  setWindowFilePath(dataFile_);
  paAnalysis->setCurrentWidget(reAnalysis);
  paAnalysis->show();
  reAnalysis->setFocus();
  emit dataCommandFinished();
}

// Save never replaces a data file whose report is shown (by its name, another
// name or a link): the subject's, or B's while a comparison is shown.
void MainWindow::requireNotTheDataFile(const QString& path) const {
  const auto shown = [&](const QString& file) {
    return !file.isEmpty() && polvec::IsSameFile(polvec::FsPath(file), polvec::FsPath(path));
  };
  if (shown(dataFile_) || (comparison() && shown(comparison()->bFile))) {
    throw polvec::FileError(
        polvec::FsPath(path).string(),
        QCoreApplication::translate("MainWindow", "this is the data file shown; it is not overwritten").toStdString());
  }
}

void MainWindow::mmSaveDataClick() { save_->saveAnalysis(); }
void MainWindow::mmSaveChartClick() { save_->mmSaveChartClick(); }
