/*
 * Checks that a header fits a data file and then issues an invitation for it. SendInvitation does
 * not repeat the check, so RequireStorableHeader has to be called first. The page gets the public
 * key, a random id and the concept order, while the list entry keeps the header and the same id in
 * hex.
 */
#include "remote/RemoteInvite.h"

#include <QDateTime>

#include "model/Cp1251.h"
#include "model/DataFileLayout.h"
#include "model/InputError.h"
#include "model/SubjectDraft.h"
#include "remote/InvitationPage.h"
#include "remote/PsychologistKey.h"
#include "remote/SealedAnswer.h"

namespace polvec::remote {

void RequireStorableHeader(const std::array<std::string, kHeaderLineCount>& header, std::string_view key) {
  std::array<std::string, kHeaderLineCount> encoded;
  for (size_t line = 0; line < kHeaderLineCount; ++line) {
    const std::string character = FirstUnstorableCharacter(header[line]);
    if (!character.empty()) throw InputError(UnstorableCharacterMessage(line, character));
    encoded[line] = EncodeCp1251(header[line]);
  }
  // The layout needs all lines encoded, so it is worked out after the loop has ruled out
  // characters that cannot be stored at all.
  const HeaderLayout layout = LayOutHeader(encoded, key);
  if (!layout.holds()) throw InputError(UnstorableLettersMessage(layout, header, key));
}

Invitation SendInvitation(const std::filesystem::path& folder, const std::array<std::string, kHeaderLineCount>& header,
                          bool shuffled, const std::function<void(const std::string& page)>& writePage) {
  // Key and list are loaded first, so an exception from either leaves no page written.
  const PsychologistKey key = PsychologistKey::LoadOrCreate(folder);
  InvitationList list = InvitationList::Load(folder);
  Invitation invitation;
  invitation.Header = header;
  invitation.Shuffled = shuffled;
  invitation.Created = QDateTime::currentDateTime().toString(Qt::ISODate).toStdString();
  PageContent page;
  page.Code = invitation.code();
  page.InvitationId = RandomBytes(kInvitationIdBytes);
  page.PublicKey = key.publicKey();
  page.Order = shuffled ? ShuffledConceptOrder() : FixedConceptOrder();
  // ReceiveAnswer applies the same HexId to the raw id in an answer, which is how it finds this
  // entry.
  invitation.Id = HexId(page.InvitationId);
  writePage(MakeInvitationPage(page));
  list.add(invitation);
  list.save();
  return invitation;
}

}  // namespace polvec::remote
