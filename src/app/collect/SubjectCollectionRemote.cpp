// Remote testing from the New menu: an invitation page for a subject who is not
// in the room, and the sealed answer taken back as an ordinary data file. The
// steps are those of polvec-cli invite and import (src/remote).

#include <QDir>
#include <QFile>
#include <QMenu>

#include "app/collect/SubjectCollection.h"
#include "app/dialogs/DialogProvider.h"
#include "app/dialogs/FailureWording.h"
#include "app/window/MainWindow.h"
#include "model/AtomicFile.h"
#include "model/DataFile.h"
#include "model/FileError.h"
#include "model/InputError.h"
#include "model/OutputFileNames.h"
#include "remote/AnswerText.h"
#include "remote/PsychologistKey.h"
#include "remote/RemoteImport.h"
#include "remote/RemoteInvite.h"

namespace {

// Converts through the bytes Qt itself uses for file names. openAnswerText goes the opposite way
// with decodeName when it shows an earlier data file's path.
std::filesystem::path FsPath(const QString& path) {
  return std::filesystem::path(QFile::encodeName(path).toStdString());
}

}  // namespace

// Appends to mmNew, which must exist by now.
void SubjectCollection::createRemoteMenu() {
  mmNew->addSeparator();
  mmInviteRemotely = mmNew->addAction(tr("Invite to test remotely..."), this,
                                      CommandSlot(dialogs_, window_, this, &SubjectCollection::inviteRemotely));
  mmInviteRemotely->setObjectName(QStringLiteral("mmInviteRemotely"));
  mmOpenAnswers = mmNew->addAction(tr("Open answers..."), this,
                                   CommandSlot(dialogs_, window_, this, &SubjectCollection::openAnswers));
  mmOpenAnswers->setObjectName(QStringLiteral("mmOpenAnswers"));
  mmInvitations = mmNew->addAction(tr("Invitations..."), this,
                                   CommandSlot(dialogs_, window_, this, &SubjectCollection::showInvitations));
  mmInvitations->setObjectName(QStringLiteral("mmInvitations"));
  // Lets the main window hand over an answer file by its path, taking the same way as a file
  // chosen in openAnswers. The lambda holds this, so the window must not call it after the
  // collection is gone.
  window_->setAnswerOpener([this](const QString& path) { openAnswerFile(path); });
}

// The work is done in the callback, which askHeader gives the filled form. The header and the
// shuffle choice are both taken from that form.
void SubjectCollection::inviteRemotely() {
  askHeader(SubjectHeaderForm::Purpose::Test, SubjectHeaderForm::NewSubjectHeader(), [this](SubjectHeaderForm& form) {
    const auto header = form.header();
    FileDialogRequest request;
    request.title = tr("Save the invitation page");
    request.folder = QDir::homePath();
    // Built from the subject's code as a data file's name is, with "_" for characters that
    // SafeFileStem does not keep.
    request.proposedName =
        QString::fromStdString(polvec::SafeFileStem(polvec::HeaderCode(header))) + QStringLiteral(".html");
    request.filter = QStringLiteral("HTML files (*.html)");
    request.defaultSuffix = QStringLiteral("html");
    const QString path = dialogs_->getSaveFileName(window_, request);
    // Cancelling here comes before SendInvitation, so no invitation is made without a place for
    // its page.
    if (path.isEmpty()) return;
    RunShowingFailure(dialogs_, window_, [&] {
      // SendInvitation makes the page and passes it to the lambda to be written. A write error
      // therefore passes through SendInvitation before RunShowingFailure shows it.
      polvec::remote::SendInvitation(
          polvec::remote::DefaultRemoteFolder(), header, form.shuffled(),
          [&](const std::string& page) { polvec::WriteFileAtomically(FsPath(path), page, polvec::kUserNamedOutput); });
    });
  });
}

// Pasted text goes straight to openAnswerText; a file is read first and then joins the same path.
// Any other source means that nothing was entered.
void SubjectCollection::openAnswers() {
  const AnswerEntry entry = dialogs_->askAnswerEntry(window_);
  if (entry.source == AnswerEntry::Source::Pasted) {
    openAnswerText(entry.text.toStdString());
    return;
  }
  if (entry.source != AnswerEntry::Source::File) return;
  FileDialogRequest request;
  request.title = tr("Open the subject's answers");
  request.folder = QDir::homePath();
  request.filter = QStringLiteral("Polvec answers (*.answers);;All files (*)");
  const QString path = dialogs_->getOpenFileName(window_, request);
  if (!path.isEmpty()) openAnswerFile(path);
}

bool SubjectCollection::openAnswerFile(const QString& path) {
  std::string text;
  const bool read = RunShowingFailure(dialogs_, window_, [&] {
    // The limit is one byte above the longest answer, so a text of exactly kMaxAnswerTextBytes is
    // within it.
    text = polvec::ReadRegularFile(FsPath(path).string(), polvec::remote::kMaxAnswerTextBytes + 1);
  });
  // A failed read stops here, so that empty text is not reported as a bad answer on top of the
  // read error.
  return read && openAnswerText(text);
}

// The order matters: load the list, open the answer, mark it as answered, save the data file, mark
// it as imported. Returns true only when every step succeeded; a step that fails or is cancelled
// ends the chain, and what was recorded before it stays.
bool SubjectCollection::openAnswerText(const std::string& text) {
  const std::filesystem::path folder = polvec::remote::DefaultRemoteFolder();
  polvec::remote::InvitationList list;
  polvec::remote::ReceivedAnswer received;
  std::string alreadyImported;
  QString earlier;
  const bool read = RunShowingFailure(dialogs_, window_, [&] {
    list = polvec::remote::InvitationList::Load(folder);
    // An answer imported before is a question for the user, not an error. Caught inside the
    // lambda, it leaves read true; other exceptions go on to RunShowingFailure.
    try {
      received = polvec::remote::ReceiveAnswer(text, folder, list);
    } catch (const polvec::remote::AlreadyImported& e) {
      alreadyImported = e.what();
      earlier = QFile::decodeName(QByteArray::fromStdString(e.Earlier.DataFile));
    }
  });
  if (!read) return false;
  // The text is set only in the catch above, so it also serves as the sign that the answer was
  // imported before.
  if (!alreadyImported.empty()) {
    // The same answer again is a new data file, and only when the user says so.
    ChoiceRequest question;
    question.title = tr("Open answers");
    question.text = QString::fromStdString(alreadyImported) + QStringLiteral("\n\n") +
                    tr("Import it again as a new data file? The earlier data file stays as it is.");
    question.answers = {tr("Import again"), tr("Cancel")};
    question.defaultAnswer = 1;
    question.escapeAnswer = 1;
    // Cancelling returns before MarkAnswered, so this attempt marks nothing in the list.
    if (dialogs_->askChoice(window_, question) != 0) return false;
    // The first call threw before received was assigned, so the answer is opened again, this time
    // with the repeat allowed.
    if (!RunShowingFailure(dialogs_, window_,
                           [&] { received = polvec::remote::ReceiveAnswer(text, folder, list, true); })) {
      return false;
    }
  }
  // Checked: until it is saved, the list says the answer came.
  if (!RunShowingFailure(dialogs_, window_, [&] { polvec::remote::MarkAnswered(list, received.InvitationSent.Id); }))
    return false;
  QString saved;
  // The empty braces say that this is no correction of an existing file. earlier names the data
  // file of the previous import and is empty for a first one. If the user cancels, a first answer
  // stays listed as answered, not saved.
  if (!saveSubject(window_, received.Content, {}, &saved, earlier)) return false;
  // Comes last because it records the data file's path, which is known only once saveSubject has
  // filled saved.
  return RunShowingFailure(dialogs_, window_,
                           [&] { polvec::remote::MarkImported(list, received.InvitationSent.Id, FsPath(saved)); });
}
