// Remote testing from the New menu: an invitation page for a subject who is not
// in the room, and the sealed answer taken back as an ordinary data file. The
// steps are those of polvec-cli invite and import (src/remote).

#include <QDir>
#include <QFile>
#include <QMenu>

#include "AnswerText.h"
#include "AtomicFile.h"
#include "DataFile.h"
#include "DialogProvider.h"
#include "FileError.h"
#include "InputError.h"
#include "MainWindow.h"
#include "OutputFileNames.h"
#include "PsychologistKey.h"
#include "RemoteImport.h"
#include "RemoteInvite.h"
#include "SubjectCollection.h"

namespace {

std::filesystem::path FsPath(const QString& path) { return std::filesystem::path(QFile::encodeName(path).toStdString()); }

// Runs a step, showing its failure in one box; false when it failed.
template <typename Step>
bool Shown(DialogProvider* dialogs, QWidget* parent, Step step) {
  try {
    step();
    return true;
  } catch (const polvec::FileError& e) {
    dialogs->showError(parent, FailureMessage({e.path(), e.reason()}));
  } catch (const std::exception& e) {
    dialogs->showError(parent, QString::fromStdString(e.what()));
  }
  return false;
}

}  // namespace

void SubjectCollection::createRemoteMenu() {
  mmNew->addSeparator();
  mmInviteRemotely = mmNew->addAction(tr("Invite to test remotely..."), this, &SubjectCollection::inviteRemotely);
  mmInviteRemotely->setObjectName(QStringLiteral("mmInviteRemotely"));
  mmOpenAnswers = mmNew->addAction(tr("Open answers..."), this, &SubjectCollection::openAnswers);
  mmOpenAnswers->setObjectName(QStringLiteral("mmOpenAnswers"));
}

void SubjectCollection::inviteRemotely() {
  askHeader(SubjectHeaderForm::Purpose::Test, SubjectHeaderForm::NewSubjectHeader(), [this](SubjectHeaderForm& form) {
    const auto header = form.header();
    FileDialogRequest request;
    request.title = tr("Save the invitation page");
    request.folder = QDir::homePath();
    request.proposedName = QString::fromStdString(polvec::SafeFileStem(header[1])) + QStringLiteral(".html");
    request.filter = QStringLiteral("HTML files (*.html)");
    request.defaultSuffix = QStringLiteral("html");
    const QString path = dialogs_->getSaveFileName(window_, request);
    if (path.isEmpty()) return;
    Shown(dialogs_, window_, [&] {
      polvec::remote::SendInvitation(polvec::remote::DefaultRemoteFolder(), header, form.shuffled(),
                                     [&](const std::string& page) {
                                       polvec::WriteFileAtomically(FsPath(path), page, polvec::kUserNamedOutput);
                                     });
    });
  });
}

void SubjectCollection::openAnswers() {
  FileDialogRequest request;
  request.title = tr("Open the subject's answers");
  request.folder = QDir::homePath();
  request.filter = QStringLiteral("Polvec answers (*.answers);;All files (*)");
  const QString path = dialogs_->getOpenFileName(window_, request);
  if (!path.isEmpty()) openAnswerFile(path);
}

bool SubjectCollection::openAnswerFile(const QString& path) {
  const std::filesystem::path folder = polvec::remote::DefaultRemoteFolder();
  polvec::remote::InvitationList list;
  polvec::remote::ReceivedAnswer received;
  const bool read = Shown(dialogs_, window_, [&] {
    const std::string text = polvec::ReadRegularFile(FsPath(path).string(), polvec::remote::kMaxAnswerTextBytes + 1);
    list = polvec::remote::InvitationList::Load(folder);
    received = polvec::remote::ReceiveAnswer(text, folder, list);
  });
  if (!read) return false;
  QString saved;
  if (!saveSubject(window_, received.Content, {}, &saved)) return false;
  return Shown(dialogs_, window_, [&] { polvec::remote::MarkImported(list, received.InvitationSent.Id, FsPath(saved)); });
}
