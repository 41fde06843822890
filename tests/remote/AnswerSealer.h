#pragma once
// Seals an answer as the invitation page does, with OpenSSL instead of Web
// Crypto: the tests' second implementation of the sealing side.

#include <string>

#include "remote/SealedAnswer.h"

namespace polvec::remote::test {

std::string SealAnswer(const AnswerContent& answer, const std::string& recipientPoint, const std::string& invitationId);

}  // namespace polvec::remote::test
