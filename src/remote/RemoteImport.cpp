/*
 * Turns the text of a returned answer into data file content and keeps the invitation list in step
 * with what became of it. ReceiveAnswer finds the invitation by the id that stands unencrypted in
 * the answer, then decrypts the rest and fills in header and ratings, leaving the list as it was.
 * The outcome is recorded separately, by MarkAnswered or MarkImported, which look the invitation
 * up by its hex id. Refusals are thrown as InputError with a translated sentence.
 */
#include "remote/RemoteImport.h"

#include <QCoreApplication>
#include <QDateTime>

#include "model/InputError.h"
#include "remote/AnswerText.h"
#include "remote/PsychologistKey.h"

namespace polvec::remote {
namespace {

// QString::arg fills the lowest numbered marker still left, so the id takes %1 and the code then
// takes %2. A null invitation goes with a text that has %1 alone.
std::string Said(const char* text, const Invitation* invitation, const std::string& id) {
  QString message = QCoreApplication::translate("polvec-remote", text).arg(QString::fromStdString(id));
  if (invitation) message = message.arg(QString::fromStdString(invitation->code()));
  return message.toStdString();
}

}  // namespace

std::string TestDate(uint32_t seconds) {
  return QDateTime::fromSecsSinceEpoch(seconds).toString(QStringLiteral("dd.MM.yyyy")).toStdString();
}

ReceivedAnswer ReceiveAnswer(std::string_view text, const std::filesystem::path& folder, InvitationList& list,
                             bool again) {
  const std::string sealed = AnswerFromText(text);
  const std::string rawId = SealedInvitationId(sealed);
  const std::string id = HexId(rawId);
  const Invitation* invitation = list.find(id);
  if (!invitation) {
    throw InputError(
        Said(QT_TRANSLATE_NOOP("polvec-remote", "The answer is for invitation %1, which this Polvec never sent."),
             nullptr, id));
  }
  if (invitation->InvitationState == Invitation::State::Withdrawn) {
    throw InputError(
        Said(QT_TRANSLATE_NOOP("polvec-remote", "The answer is for invitation %1 (code %2), which was withdrawn."),
             invitation, id));
  }
  const PsychologistKey key = PsychologistKey::LoadOrCreate(folder);
  ReceivedAnswer received;
  received.InvitationSent = *invitation;
  // rawId was read from this same answer, so comparing the two proves nothing here; a changed id
  // is caught because both the key and the authentication tag depend on it.
  received.Answer = OpenSealedAnswer(sealed, key.key(), rawId);
  if (invitation->InvitationState == Invitation::State::Imported && !again) {
    // One arg call with all four values fills the markers in a single pass, so a percent sign and
    // digit inside the file name is not taken for a marker.
    throw AlreadyImported(
        QCoreApplication::translate("polvec-remote",
                                    "The answer for invitation %1 (code %2) was already imported on %3 as %4.")
            .arg(QString::fromStdString(id), QString::fromStdString(invitation->code()),
                 QString::fromStdString(invitation->Imported), QString::fromStdString(invitation->DataFile))
            .toStdString(),
        *invitation);
  }
  received.Content.Header = invitation->Header;
  // This header is a copy: the day the test ended replaces its date, and the invitation keeps its
  // own.
  HeaderDate(received.Content.Header) = TestDate(received.Answer.Finished);
  received.Content.Ratings = received.Answer.Ratings;
  return received;
}

void MarkAnswered(InvitationList& list, const std::string& id) {
  Invitation* invitation = list.find(id);
  // Only Sent moves on to Answered; in every other state, or for an unknown id, the list is
  // neither changed nor saved.
  if (!invitation || invitation->InvitationState != Invitation::State::Sent) return;
  invitation->InvitationState = Invitation::State::Answered;
  list.save();
}

void WithdrawInvitation(InvitationList& list, const std::string& id) {
  Invitation* invitation = list.find(id);
  if (!invitation) {
    throw InputError(Said(QT_TRANSLATE_NOOP("polvec-remote", "There is no invitation %1."), nullptr, id));
  }
  if (invitation->InvitationState == Invitation::State::Imported) {
    throw InputError(QCoreApplication::translate("polvec-remote", "Invitation %1 (code %2) was already imported as %3.")
                         .arg(QString::fromStdString(id), QString::fromStdString(invitation->code()),
                              QString::fromStdString(invitation->DataFile))
                         .toStdString());
  }
  invitation->InvitationState = Invitation::State::Withdrawn;
  list.save();
}

// Importing again overwrites the earlier time and file name, so the list names the latest file. An
// unknown id is ignored.
void MarkImported(InvitationList& list, const std::string& id, const std::filesystem::path& dataFile) {
  Invitation* invitation = list.find(id);
  if (!invitation) return;
  invitation->InvitationState = Invitation::State::Imported;
  invitation->Imported = QDateTime::currentDateTime().toString(Qt::ISODate).toStdString();
  invitation->DataFile = dataFile.string();
  list.save();
}

}  // namespace polvec::remote
