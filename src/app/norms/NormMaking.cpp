/*
 * Turns the data files of the last group run into a new norm file. setGroup() hands over the
 * folder and unlocks the command; make() then reads the files on a worker thread while a local
 * event loop keeps the window alive, asks for a name, labels and path until a file is written or
 * the user gives up, and finally offers the new set to NormChoice. The worker fills the key, the
 * subjects and the failure, which the window's thread reads only after joining it.
 */
#include "app/norms/NormMaking.h"

#include <QAction>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QMenu>
#include <QProgressDialog>
#include <atomic>
#include <filesystem>
#include <thread>

#include "analysis/NormBuilder.h"
#include "analysis/NormSetJson.h"
#include "app/dialogs/DialogProvider.h"
#include "app/dialogs/FailureWording.h"
#include "app/group/GroupController.h"
#include "app/norms/NormChoice.h"
#include "app/window/MainWindow.h"
#include "batch/NormSubjects.h"
#include "generated/ProgramInfo.h"
#include "model/AtomicFile.h"
#include "model/CommandFailure.h"
#include "model/DataFile.h"
#include "model/FsPath.h"
#include "model/OutputFileNames.h"
#include "model/Settings.h"

namespace {

// A link whose target is gone still counts as existing, since symlink_status looks at the link
// itself. A path that cannot be examined counts as existing too, because only a definite not_found
// gives false.
bool Exists(const QString& path) {
  std::error_code error;
  return std::filesystem::symlink_status(polvec::FsPath(path), error).type() != std::filesystem::file_type::not_found;
}

}  // namespace

NormMaking::NormMaking(MainWindow* window, DialogProvider* dialogs, NormChoice* choice)
    : QObject(window), window_(window), dialogs_(dialogs), choice_(choice) {
  mmMakeNorms_ = window_->group()->menu()->addAction(tr("Make norms from this group..."), this,
                                                     CommandSlot(dialogs_, window_, this, &NormMaking::make));
  mmMakeNorms_->setObjectName(QStringLiteral("mmMakeNorms"));
  mmMakeNorms_->setEnabled(false);  // until a group has run
  connect(window_->group(), &GroupController::groupShown, this, &NormMaking::setGroup);
}

void NormMaking::setGroup(const QString& groupFolder) {
  groupFolder_ = groupFolder;
  mmMakeNorms_->setEnabled(!groupFolder_.isEmpty());
}

QString NormMaking::proposedPath() const {
  const QString folder = choice_ && !choice_->folder().isEmpty() ? choice_->folder() : window_->resultsFolder();
  const QString stem = QString::fromStdString(polvec::SafeFileStem(QDir(groupFolder_).dirName().toStdString())) +
                       QLatin1Char(' ') + tr("norms");
  QString path = QDir(folder).filePath(stem + QStringLiteral(".json"));
  // With "Pilot norms.json" taken, the next tries are "Pilot norms (2).json" and "Pilot norms
  // (3).json". The count ends at 9999; should that be taken as well, the name is returned all the
  // same and make() refuses it.
  for (int n = 2; Exists(path) && n < 10000; ++n)
    path = QDir(folder).filePath(stem + QStringLiteral(" (%1).json").arg(n));
  return path;
}

void NormMaking::make() {
  if (groupFolder_.isEmpty()) return;
  std::string key;
  polvec::batch::NormGroupSubjects group;
  std::optional<polvec::CommandFailure> failure;
  {
    // The group's files are read again, as the batch read them, on a thread of
    // their own: thousands take a while, and the box can stop them.
    std::atomic<bool> stop{false};
    QProgressDialog progress(tr("Reading the group's data files..."), tr("Cancel"), 0, 0, window_);
    progress.setObjectName(QStringLiteral("normProgress"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(400);
    connect(&progress, &QProgressDialog::canceled, this, [&stop] { stop.store(true); });
    progress.setValue(0);
    // Until the box shows, the window takes clicks: not this command's again.
    mmMakeNorms_->setEnabled(false);
    QEventLoop loop;
    const std::string settings = polvec::FsPath(window_->settingsFile()).string();
    const std::string folder = polvec::FsPath(groupFolder_).string();
    std::thread reader([&] {
      try {
        failure = polvec::CatchCommandFailure([&] {
          key = polvec::LoadDataFileKey(settings);
          group = polvec::batch::CollectNormSubjects({folder}, key, &stop);
        });
      } catch (...) {  // nothing may leave the thread
        failure = polvec::CommandFailure{{}, UnexpectedFailureMessage(std::current_exception()).toStdString()};
      }
      // Queued, because the reader may finish before loop.exec() starts: a direct quit() would
      // then be lost and the loop would never end, whereas the posted call waits for the loop.
      QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    // Must come before the results are read and before the locals the thread refers to go out of
    // scope; a std::thread destroyed unjoined ends the program.
    reader.join();
    mmMakeNorms_->setEnabled(true);
    // After a cancel even a finished reading is dropped, and a failure goes unreported.
    if (stop.load()) return;
  }
  if (failure) return dialogs_->showError(window_, FailureMessage(*failure));
  QStringList leftOut;
  for (const std::string& line : group.leftOut) leftOut << QString::fromStdString(line);
  if (group.subjects.empty()) {
    return dialogs_->showError(
        window_, tr("No data file of %1 can go into a norm set.").arg(QDir::toNativeSeparators(groupFolder_)) +
                     (leftOut.isEmpty() ? QString() : QStringLiteral("\n\n") + leftOut.join(QLatin1Char('\n'))));
  }
  NormMakingRequest request;
  request.groupName = QDir(groupFolder_).dirName();
  request.subjects = static_cast<int>(group.subjects.size());
  request.leftOut = leftOut;
  // Offers each label once, in the order first met: subjects with A, B and then B, C give A, B, C.
  for (const polvec::NormSubject& subject : group.subjects) {
    for (const std::string& label : subject.Labels) {
      if (!label.empty() && !request.labels.contains(QString::fromStdString(label)))
        request.labels << QString::fromStdString(label);
    }
  }
  request.name = request.groupName;
  request.path = proposedPath();
  // A name typed without a folder goes where the proposed one was.
  const QDir folder = QFileInfo(request.path).absoluteDir();
  request.browse.title = tr("Norm file to make");
  request.browse.filter = tr("Norm files (*.json)");
  request.browse.defaultSuffix = QStringLiteral("json");
  for (;;) {
    const NormMakingChoice choice = dialogs_->askNormMaking(window_, request);
    if (choice.path.isEmpty()) return;
    request.name = choice.name;
    // An absolute path stays as it is; a bare name lands in the folder fixed before the loop,
    // whatever path an earlier round left in the request.
    request.path = folder.absoluteFilePath(choice.path);
    // Done before the check below, so that it looks at the final name: "Pilot" is tested as
    // "Pilot.json".
    if (QFileInfo(request.path).suffix().isEmpty()) request.path += QStringLiteral(".json");
    if (Exists(request.path)) {
      // A retest read later must find the very norms of its first test.
      dialogs_->showError(window_, tr("%1 exists: a norm set is never changed in place; name a new file.")
                                       .arg(QDir::toNativeSeparators(request.path)));
      continue;
    }
    std::vector<std::string> groupBy;
    for (const QString& label : choice.groupBy) groupBy.push_back(label.toStdString());
    // A fresh builder each round, since the labels to group by may have changed and the last one
    // already holds the subjects.
    polvec::NormBuilder builder(groupBy);
    for (const polvec::NormSubject& subject : group.subjects) builder.add(subject);
    polvec::NormSet set;
    // The set is complete before the file is written, so a failed build leaves no file. Either
    // failure brings the question back with the name and path kept.
    failure = polvec::CatchCommandFailure([&] {
      set = builder.build(choice.name.toStdString(), polvec::kProgramVersion, polvec::batch::NormKeyCheck(key));
      polvec::WriteFileAtomically(polvec::FsPath(request.path), polvec::NormSetJson(set));
    });
    if (failure) {
      dialogs_->showError(window_, FailureMessage(*failure));
      continue;
    }
    window_->showFileWritten(request.path);
    break;
  }
  ChoiceRequest question;
  question.title = tr("Make norms from %1").arg(request.groupName);
  question.text =
      tr("The norm set \"%1\" of %2 subjects is in %3.\n\nRead the reports against it from the next Open or Random on?")
          .arg(request.name)
          .arg(request.subjects)
          .arg(QDir::toNativeSeparators(request.path));
  question.answers = {tr("Choose these norms"), tr("Not now")};
  question.defaultAnswer = 0;
  question.escapeAnswer = 1;
  if (dialogs_->askChoice(window_, question) == 0 && choice_) choice_->use(request.path);
}
