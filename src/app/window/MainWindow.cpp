#include "app/window/MainWindow.h"

#include <QCloseEvent>
#include <QDir>
#include <QStackedWidget>
#include <QStatusBar>

#include "analysis/DistanceFile.h"
#include "app/compare/ComparisonController.h"
#include "app/compare/WindowComparison.h"
#include "app/dialogs/DialogProvider.h"
#include "app/dialogs/FailureWording.h"
#include "app/group/GroupController.h"
#include "app/overview/OverviewCommand.h"
#include "app/save/SaveCommands.h"
#include "app/window/AboutBox.h"
#include "app/window/AnalysisPanel.h"
#include "app/window/ChartView.h"
#include "app/window/CommandKeys.h"
#include "app/window/DataFileDrop.h"
#include "app/window/MainMenuBar.h"
#include "app/window/MenuIcons.h"
#include "app/window/ReportEdits.h"
#include "app/window/ReportView.h"
#include "app/window/UiGuards.h"
#include "app/window/ViewCommands.h"
#include "model/DataChecks.h"
#include "model/DataFile.h"
#include "model/FileError.h"
#include "model/FileIdentity.h"
#include "model/FsPath.h"
#include "model/RandomRatings.h"
#include "model/Settings.h"
#include "model/UserLocale.h"

namespace {

// Long enough to be read after the dialog closes, gone before it misleads.
constexpr int kWrittenMessageMilliseconds = 30000;

}  // namespace

MainWindow::MainWindow(const QString& appFolder, DialogProvider* dialogs, QWidget* parent)
    : QMainWindow(parent), dialogs_(dialogs), folders_(appFolder, dialogs) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(kCaption);
  setWindowIcon(menu_icons::Program());
  resize(1024, 651);
  panel_ = new AnalysisPanel(this);
  // The bar in its order: the features add their menus between the window's own.
  menus_ = new MainMenuBar(this, dialogs_);
  menus_->addDataCommands();
  compare_ = new ComparisonController(this, dialogs_);
  menus_->addViewMenus();
  menus_->addSaveMenu();
  save_ = new SaveCommands(this, menus_->mmSaveData, dialogs_);
  group_ = new GroupController(this, dialogs_);
  menus_->addAboutItem();
  compare_->action()->setEnabled(false);
  menus_->disableSubjectCommands();
  views_ = new ViewCommands(this, menus_, panel_);
  edits_ = new ReportEdits(this, panel_->reAnalysis, dialogs_);
  // Where the saving commands say what they wrote.
  statusBar()->setObjectName(QStringLiteral("statusBar"));
  overview_ = new OverviewCommand(this, menus_->mmChart, panel_->paAnalysis, dialogs_);
  aboutBox_ = new AboutBox(this);
  AddCommandKeys(this, *menus_, overview_->action());
  // Data files dropped on the window open as through Open.
  drop_ = new DataFileDrop(
      this, [this](const QString& path) { RunShowingFailure(dialogs_, this, [&] { openDataFile(path); }); });
  drop_->watch(this);
  drop_->watch(panel_->reAnalysis->viewport());
  drop_->watch(panel_->ChartD);
}

void MainWindow::setAnswerOpener(std::function<void(const QString& path)> open) {
  drop_->setAnswerOpener(
      [this, open = std::move(open)](const QString& path) { RunShowingFailure(dialogs_, this, [&] { open(path); }); });
}

MainWindow::~MainWindow() = default;

const WindowComparison* MainWindow::comparison() const { return compare_->comparison(); }
ReportView* MainWindow::reportView() const { return panel_->reAnalysis; }
ChartView* MainWindow::chartView() const { return panel_->ChartD; }
QString MainWindow::dialogFolder(bool results, QWidget* parent) {
  return folders_.dialogFolder(results, parent ? parent : this);
}

bool MainWindow::mayReplaceReport(QWidget* asker) { return edits_->mayReplaceReport(asker ? asker : this); }

void MainWindow::closeEvent(QCloseEvent* event) {
  // Nothing may leave the event: a failure while asking keeps the window open.
  bool mayClose = false;
  RunShowingFailure(dialogs_, this, [&] { mayClose = mayReplaceReport(); });
  if (mayClose)
    event->accept();
  else
    event->ignore();
}

void MainWindow::mmFactors12Click(QAction* item) { views_->mmFactors12Click(item); }
void MainWindow::mmSelObjectsClick() { views_->mmSelObjectsClick(); }
void MainWindow::mmAnalysClick() { views_->mmAnalysClick(); }
int MainWindow::checkedFactorPair() const { return views_->checkedFactorPair(); }
void MainWindow::mmSaveDataClick() { save_->saveAnalysis(); }
void MainWindow::mmSaveChartClick() { save_->mmSaveChartClick(); }
void MainWindow::showAboutBox() { aboutBox_->showBox(); }

void MainWindow::showFileWritten(const QString& path) {
  statusBar()->showMessage(tr("Saved: %1").arg(QDir::toNativeSeparators(path)), kWrittenMessageMilliseconds);
}

template <typename Body>
void MainWindow::runCommand(Body body) {
  std::optional<QString> error;
  {
    BusyCursor busy;
    error = CatchWindowFailure(body);
  }
  // The message comes once the busy cursor is gone, so the user can answer it.
  if (error) dialogs_->showError(this, *error);
}

void MainWindow::runCommandBody(const std::function<void()>& body) { runCommand(body); }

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
  if (!doubt.empty()) dialogs_->showWarning(this, tr("%1: %2").arg(path, QString::fromStdString(doubt)));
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

void MainWindow::showComparisonReport(const polvec::FormattedReport& report) {
  panel_->showReport(report);
  views_->reportInFront();
}

void MainWindow::FinishDataCommand(std::unique_ptr<polvec::SubjectAnalysis> next) {
  panel_->showReport(next->Formatted);
  analysis_ = std::move(next);
  compare_->endComparison();
  SetMenuEnabled(menus_->mmChart, true);
  SetMenuEnabled(menus_->mmSaveData, true);
  panel_->ChartD->setSubjectLine(QString::fromStdString(polvec::ChartSubjectLine(analysis_->Subject)));
  // Two windows with two subjects are told apart in the task bar.
  const polvec::SubjectInfo& subject = analysis_->Subject;
  QString title = kCaption + QStringLiteral(" - ") + QString::fromStdString(subject.Code);
  if (!subject.FullName.empty()) title += QLatin1Char(' ') + QString::fromStdString(subject.FullName);
  // "[*]" shows "*" while the report holds edits not saved; a "[*]" of the subject's own stays text.
  title.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
  setWindowTitle(title + QStringLiteral("[*]"));
  setWindowFilePath(dataFile_);
  panel_->paAnalysis->show();
  views_->reportInFront();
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
