// New > Invitations...: the psychologist's list of invitations sent for remote
// testing, each with its state, and the withdrawal of one whose answer should
// no longer be taken (the same list and steps as polvec-cli invitations).

#include <QDateTime>
#include <QLocale>

#include "app/collect/SubjectCollection.h"
#include "app/dialogs/DialogProvider.h"
#include "app/dialogs/FailureWording.h"
#include "app/window/MainWindow.h"
#include "model/FileError.h"
#include "remote/InvitationList.h"
#include "remote/PsychologistKey.h"
#include "remote/RemoteImport.h"

namespace {

QString StateText(polvec::remote::Invitation::State state) {
  using State = polvec::remote::Invitation::State;
  switch (state) {
    case State::Sent: return SubjectCollection::tr("sent");
    case State::Answered: return SubjectCollection::tr("answered, not saved");
    case State::Imported: return SubjectCollection::tr("imported");
    case State::Withdrawn: return SubjectCollection::tr("withdrawn");
  }
  return {};
}

// Shows a stored ISO time in the short form of the user's locale. Text that does not parse is
// shown unchanged, so the cell still tells what the list holds.
QString ShownDate(const std::string& iso) {
  const QDateTime when = QDateTime::fromString(QString::fromStdString(iso), Qt::ISODate);
  return when.isValid() ? QLocale().toString(when, QLocale::ShortFormat) : QString::fromStdString(iso);
}

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// Each round loads the list from disk, shows it and handles at most one withdrawal, so the next
// round shows the state as it was stored.
void SubjectCollection::showInvitations() {
  const std::filesystem::path folder = polvec::remote::DefaultRemoteFolder();
  enum Answer { Withdraw, Close };
  for (;;) {
    polvec::remote::InvitationList list;
    // The failure has been shown by then; returning avoids showing the same one again in an
    // endless loop.
    if (!RunShowingFailure(dialogs_, window_, [&] { list = polvec::remote::InvitationList::Load(folder); })) return;
    ListChoiceRequest request;
    request.title = tr("Invitations");
    request.text = list.invitations().empty()
                       ? tr("No invitation to test remotely has been sent yet.")
                       : tr("The invitations sent to test remotely. The answer to a withdrawn invitation is refused.");
    request.columns = {tr("Code"), tr("Full name"), tr("Sent"), tr("State"), tr("Invitation")};
    for (const polvec::remote::Invitation& invitation : list.invitations()) {
      QString state = StateText(invitation.InvitationState);
      // Only this state carries its own date, placed after the word: "imported" and then the time
      // of the import.
      if (invitation.InvitationState == polvec::remote::Invitation::State::Imported) {
        state += QStringLiteral(" ") + ShownDate(invitation.Imported);
      }
      request.rows << QStringList{Q(invitation.code()), Q(polvec::HeaderName(invitation.Header)),
                                  ShownDate(invitation.Created), state, Q(invitation.Id)};
      // An answer that came but was not saved can still be withdrawn. For imported and withdrawn
      // invitations the Withdraw answer is off.
      const bool open = invitation.InvitationState == polvec::remote::Invitation::State::Sent ||
                        invitation.InvitationState == polvec::remote::Invitation::State::Answered;
      request.offAnswers << (open ? QList<int>{} : QList<int>{Withdraw});
    }
    request.answers = {tr("Withdraw..."), tr("Close")};
    request.answerNeedsRow = {true, false};
    // Close is the default, so pressing Enter in the list starts no withdrawal.
    request.defaultAnswer = Close;
    request.escapeAnswer = Close;
    const ListChoice choice = dialogs_->askListChoice(window_, request);
    // The row is checked against this round's list, which makes the index below valid; with an
    // empty list no row passes.
    if (choice.answer != Withdraw || choice.row < 0 || choice.row >= static_cast<int>(list.invitations().size()))
      return;

    // Refers into list, which stays alive and is not reloaded until the next round.
    const polvec::remote::Invitation& chosen = list.invitations()[static_cast<size_t>(choice.row)];
    const std::string& name = polvec::HeaderName(chosen.Header);
    ChoiceRequest question;
    question.title = tr("Withdraw the invitation");
    // The brackets hold the full name, or the invitation's id when the header has no name, so they
    // are not left empty.
    question.text = tr("Withdraw the invitation of %1 (%2)? An answer to it will be refused from now on; this "
                       "cannot be undone.")
                        .arg(Q(chosen.code()), name.empty() ? Q(chosen.Id) : Q(name));
    question.answers = {tr("Withdraw"), tr("Cancel")};
    question.defaultAnswer = 1;
    question.escapeAnswer = 1;
    question.warning = true;
    // Anything but the first answer, Escape included, goes back to the list with nothing changed.
    if (dialogs_->askChoice(window_, question) != 0) continue;
    // The result is not needed: a failure is shown, and either way the next round reads from disk
    // what is true now.
    RunShowingFailure(dialogs_, window_, [&] { polvec::remote::WithdrawInvitation(list, chosen.Id); });
  }
}
