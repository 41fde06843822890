#pragma once
// The invitation page: one self-contained HTML file (page/invitation.html, the
// page's own texts in Russian) filled in with what the subject's test needs and
// nothing more: the concepts in the order to show them, the scales with their
// poles and keying, the code, the invitation id and the psychologist's public key.
// Its Content-Security-Policy allows no request of any kind and only its own
// script, named by its SHA-256.

#include <array>
#include <string>

#include "model/QuestionnaireTables.h"

namespace polvec::remote {

struct PageContent {
  std::string Code;
  std::string InvitationId;  // 16 bytes
  std::string PublicKey;     // 65 bytes, uncompressed P-256 point
  std::array<int, kConceptCount> Order{};
};

std::string MakeInvitationPage(const PageContent& content);

}  // namespace polvec::remote
