#include "RemoteInvite.h"

#include <QDateTime>

#include "InvitationPage.h"
#include "PsychologistKey.h"
#include "SealedAnswer.h"
#include "SubjectDraft.h"

namespace polvec::remote {

Invitation SendInvitation(const std::filesystem::path& folder, const std::array<std::string, kHeaderLineCount>& header,
                          bool shuffled, const std::function<void(const std::string& page)>& writePage) {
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
  invitation.Id = HexId(page.InvitationId);
  writePage(MakeInvitationPage(page));
  list.add(invitation);
  list.save();
  return invitation;
}

}  // namespace polvec::remote
