// The Group menu: a whole folder of subjects analysed in the background by the
// batch engine, its table in a window of its own, and the table's export.

#include "app/group/GroupController.h"

#include <QAction>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QProgressDialog>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <chrono>

#include "app/dialogs/DialogProvider.h"
#include "app/dialogs/FailureWording.h"
#include "app/group/BackgroundGroupRun.h"
#include "app/group/GroupWindow.h"
#include "app/window/MainWindow.h"
#include "app/window/MenuIcons.h"
#include "app/window/ScreenFit.h"
#include "model/DataFile.h"
#include "model/FileError.h"
#include "model/FsPath.h"
#include "model/InputError.h"
#include "model/OutputFileNames.h"
#include "model/Settings.h"
#include "model/SystemError.h"

namespace {

// The progress box: room for "12 of 345 data files done" and the time left
// side by side with nothing cut; the title bar's icon and buttons besides its text.
constexpr int kProgressBoxWidth = 420;
constexpr int kTitleBarExtras = 140;

// Minutes and seconds, "2:05"; hours too when it takes that long.
QString Duration(double seconds) {
  // Rounded to the nearest second before splitting, so 59.6 becomes "1:00" and not "0:60". 3725
  // seconds give 1 hour, 62 % 60 = 2 minutes and 5 seconds: "1:02:05".
  const long long s = static_cast<long long>(seconds + 0.5);
  if (s >= 3600)
    return QStringLiteral("%1:%2:%3").arg(s / 3600).arg(s / 60 % 60, 2, 10, QChar('0')).arg(s % 60, 2, 10, QChar('0'));
  return QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QChar('0'));
}

QAction* NewAction(QObject* parent, const char* name, const QString& caption) {
  auto* action = new QAction(caption, parent);
  action->setObjectName(QString::fromLatin1(name));
  return action;
}

}  // namespace

// The menu belongs to the menu bar and the actions to the window. Each command is connected
// through CommandSlot, so an exception from its handler ends in an error box instead of reaching
// Qt's event loop.
GroupController::GroupController(MainWindow* window, DialogProvider* dialogs)
    : QObject(window), window_(window), dialogs_(dialogs) {
  mmGroup = new QMenu(tr("&Group"), window_->menuBar());
  mmGroup->setObjectName(QStringLiteral("mmGroup"));
  mmGroup->setIcon(menu_icons::Group());
  mmGroupOpen = NewAction(window_, "mmGroupOpen", tr("Open folder..."));
  connect(mmGroupOpen, &QAction::triggered, this,
          CommandSlot(dialogs_, window_, this, &GroupController::mmGroupOpenClick));
  mmGroup->addAction(mmGroupOpen);
  mmGroupTable = NewAction(window_, "mmGroupTable", tr("Table"));
  connect(mmGroupTable, &QAction::triggered, this,
          CommandSlot(dialogs_, window_, this, &GroupController::mmGroupTableClick));
  mmGroup->addAction(mmGroupTable);
  mmGroupExport = NewAction(window_, "mmGroupExport", tr("Export table..."));
  connect(mmGroupExport, &QAction::triggered, this,
          CommandSlot(dialogs_, window_, this, &GroupController::mmGroupExportClick));
  mmGroup->addAction(mmGroupExport);
  // The table and its export wait for a group run.
  mmGroupTable->setEnabled(false);
  mmGroupExport->setEnabled(false);
  window_->menuBar()->addMenu(mmGroup);
}

// A run still going is destroyed with groupRun_: its destructor cancels it and joins the thread,
// so this waits for the subjects under way.
GroupController::~GroupController() = default;

// Makes the folder as well as naming it. Creating it is itself the test whether the name is free,
// so no other program can take the name between a check and the creation.
QString GroupController::newGroupResultsFolder(const QString& groupFolder) {
  const std::filesystem::path results = polvec::FsPath(window_->resultsFolder());
  // The group folder's name and today's date, in an order that sorts by date
  // within a group; " (2)", " (3)" ... when the group ran before today.
  const std::string base = polvec::SafeFileStem(QDir(groupFolder).dirName().toStdString()) + ' ' +
                           QDate::currentDate().toString(Qt::ISODate).toStdString();
  std::string name = base;
  for (int n = 2;; ++n) {
    std::error_code ec;
    // False without an error code means that a folder of this name was already there; it is left
    // alone and the next name is tried.
    if (std::filesystem::create_directory(results / name, ec)) break;
    // A folder or a file of that name: the next name.
    if (ec && ec.value() != EEXIST) {
      // Results itself missing (beside the program), read-only, full...: the folder and the reason.
      throw polvec::FileError((results / name).string(),
                              QCoreApplication::translate("ProgramFolders", "the folder cannot be made: %1")
                                  .arg(QString::fromStdString(polvec::SystemErrorText(ec.value())))
                                  .toStdString());
    }
    // The name just tried carries n - 1, so " (9999)" is the last one before giving up.
    if (n > 9999) throw polvec::FileError((results / base).string(), tr("no free folder name").toStdString());
    name = base + " (" + std::to_string(n) + ")";
  }
  return polvec::QtPath(results / name);
}

void GroupController::mmGroupOpenClick() {
  FileDialogRequest request;
  request.title = tr("Open a folder of data files");
  request.folder = window_->dialogFolder(false);
  const QString folder = dialogs_->getExistingDirectory(window_, request);
  if (!folder.isEmpty()) openGroupFolder(folder);
}

// Starts the run and its progress box and returns at once; finishGroupRun does the rest when the
// run reports back. One run at a time: while groupRun_ is set, a further call does nothing.
void GroupController::openGroupFolder(const QString& folder) {
  if (groupRun_) return;
  const std::optional<QString> error = CatchWindowFailure([&] {
    // Read before the results folder is made, so an exception here leaves no empty folder behind.
    const std::string key = polvec::LoadDataFileKey(polvec::FsPath(window_->settingsFile()));
    const QString out = newGroupResultsFolder(folder);
    groupRun_ = std::make_unique<BackgroundGroupRun>(folder, polvec::FsPath(out), key, groupThreads_, norms_);
  });
  // When starting failed, groupRun_ is still null and the menu entry still on, so the user can try
  // again.
  if (error) {
    dialogs_->showError(window_, *error);
    return;
  }
  mmGroupOpen->setEnabled(false);
  // The thread is already working, but its finished() is queued to this thread's event loop and
  // cannot arrive before this function returns; connecting after the start misses nothing.
  connect(groupRun_.get(), &BackgroundGroupRun::finished, this, &GroupController::finishGroupRun);

  groupProgress_ = new QProgressDialog(window_);
  groupProgress_->setObjectName(QStringLiteral("groupProgress"));
  groupProgress_->setWindowTitle(tr("Group %1").arg(QDir(folder).dirName()));
  groupProgress_->setLabelText(tr("Looking for data files..."));
  groupProgress_->setCancelButtonText(tr("Cancel"));
  // Without these two the box would reset and hide when the last file is counted, while the tables
  // may still be being written. It stays until finishGroupRun deletes it.
  groupProgress_->setAutoClose(false);
  groupProgress_->setAutoReset(false);
  groupProgress_->setMinimumDuration(0);
  // An empty range shows a busy bar until the number of files is known.
  groupProgress_->setRange(0, 0);
  connect(groupProgress_, &QProgressDialog::canceled, this, [this] {
    if (!groupRun_) return;
    groupRun_->cancel();
    groupProgress_->setLabelText(tr("Cancelling: the subjects under way are finished..."));
  });
  // Its title whole: a group folder's name can be long.
  // Desktops set titles larger and bold.
  QFont titleFont = groupProgress_->font();
  titleFont.setBold(true);
  titleFont.setPointSizeF(titleFont.pointSizeF() * 1.25);
  const int titleWidth = QFontMetrics(titleFont).horizontalAdvance(groupProgress_->windowTitle());
  screen_fit::OpenWithin(groupProgress_, QSize(std::max(titleWidth + kTitleBarExtras, kProgressBoxWidth),
                                               groupProgress_->sizeHint().height()));
  groupProgress_->show();

  // A child of the box, so deleting the box also stops the polling.
  auto* timer = new QTimer(groupProgress_);
  const auto start = std::chrono::steady_clock::now();
  connect(timer, &QTimer::timeout, this, [this, start] {
    // Total is 0 until the folder has been searched. After a cancel the text is left alone, or the
    // next tick would overwrite the "Cancelling" message.
    if (!groupRun_ || groupRun_->cancelled() || groupRun_->total() == 0) return;
    const size_t done = groupRun_->done();
    const size_t total = groupRun_->total();
    // The bar counts in int, so both numbers are capped before the cast.
    groupProgress_->setRange(0, static_cast<int>(std::min<size_t>(total, INT32_MAX)));
    groupProgress_->setValue(static_cast<int>(std::min(done, total)));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    QString text = tr("%1 of %2 data files done").arg(done).arg(total);
    // The time left is the average so far times the files to come: 12 of 48 done in 60 seconds is
    // 5 seconds each, and 36 more give "3:00". With none done there is no average to divide by.
    if (done > 0 && done < total) {
      text += QLatin1Char('\n') +
              tr("Time left: about %1")
                  .arg(Duration(seconds / static_cast<double>(done) * static_cast<double>(total - done)));
    }
    groupProgress_->setLabelText(text);
  });
  timer->start(200);
}

// Called on the window's thread when the run has ended, whether complete, cancelled or failed.
void GroupController::finishGroupRun() {
  // Taken out of the member first, so groupRun_ is free for another run, even one started by a
  // receiver of groupShown, and this run is destroyed on each way out.
  std::unique_ptr<BackgroundGroupRun> run = std::move(groupRun_);
  delete groupProgress_;
  groupProgress_ = nullptr;
  mmGroupOpen->setEnabled(true);
  // After a failure a table from an earlier run stays as it was, with its menu entries. A
  // cancelled run that still wrote its tables has no error and is shown below.
  if (!run->error().isEmpty()) {
    dialogs_->showError(window_, run->error());
    return;
  }
  // The window is made once and refilled by later runs, so its signal is connected only once.
  if (!groupWindow_) {
    groupWindow_ = new GroupWindow(window_);
    // As large as the table wants, within the screen.
    screen_fit::OpenWithin(groupWindow_, QSize(1300, 640));
    // The subject's report comes to the front; the table stays open behind it.
    connect(groupWindow_, &GroupWindow::openSubject, this, [this](const QString& path) {
      // This slot is not made by CommandSlot, so it catches the failures of opening a file itself.
      RunShowingFailure(dialogs_, window_, [&] {
        window_->openDataFile(path);
        window_->raise();
        window_->activateWindow();
      });
    });
  }
  // takeRows moves the rows out of the run, so it can be asked only once; the run is thrown away
  // afterwards.
  groupWindow_->setGroup(run->groupFolder(), QString::fromStdString(run->outFolder().string()), run->takeRows(),
                         run->outcome().failures, run->outcome().notStarted);
  mmGroupExport->setEnabled(true);
  mmGroupTable->setEnabled(true);
  mmGroupTableClick();
  emit groupShown(run->groupFolder());
}

void GroupController::mmGroupTableClick() {
  if (!groupWindow_) return;
  groupWindow_->show();
  groupWindow_->raise();
  groupWindow_->activateWindow();
}

void GroupController::mmGroupExportClick() {
  if (!groupWindow_) return;
  FileDialogRequest request;
  request.title = tr("Export the group table");
  request.folder = window_->dialogFolder(true);
  request.proposedName = groupWindow_->windowTitle() + QStringLiteral(".xlsx");
  request.filter = tr("Excel workbook (*.xlsx);;CSV for a spreadsheet (*.csv)");
  request.defaultSuffix = QStringLiteral("xlsx");
  // Only the path comes back, not the filter, so the file name is all that exportTable learns
  // about the format.
  const QString path = dialogs_->getSaveFileName(window_, request);
  if (path.isEmpty()) return;
  // If exportTable throws, showFileWritten is skipped: the file is announced only after the export
  // returned.
  RunShowingFailure(dialogs_, window_, [&] {
    groupWindow_->exportTable(path);
    window_->showFileWritten(path);
  });
}
