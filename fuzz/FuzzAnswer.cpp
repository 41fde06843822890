// The answer decoder on arbitrary bytes: the text form (armour, base64url, the
// check), the sealed layout and the seal, and the plaintext's reading. Every
// refusal must be an InputError with a sentence; what is taken must read back
// to the same bytes.

#include <cstdint>
#include <string>

#include "FuzzChecks.h"
#include "model/InputError.h"
#include "remote/AnswerText.h"
#include "remote/OpenSsl.h"
#include "remote/SealedAnswer.h"

#include <openssl/ec.h>

using namespace polvec;
using namespace polvec::remote;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const Pkey key(EVP_EC_gen("P-256"));
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  // The plaintext alone: whatever is taken packs back to the same bytes.
  try {
    const AnswerContent answer = UnpackAnswer(bytes);
    POLVEC_FUZZ_CHECK(PackAnswer(answer) == bytes, "a plaintext taken reads back the same");
  } catch (const InputError& e) {
    POLVEC_FUZZ_CHECK(*e.what() != '\0', "a refusal says why");
  }
  // The text form and the seal.
  try {
    const std::string sealed = AnswerFromText(bytes);
    POLVEC_FUZZ_CHECK(AnswerFromText(AnswerToText(sealed)) == sealed, "the text form reads back the same");
    const std::string id = SealedInvitationId(sealed);
    OpenSealedAnswer(sealed, key.get(), id);
    POLVEC_FUZZ_CHECK(false, "no answer opens without the key it was sealed for");
  } catch (const InputError& e) {
    POLVEC_FUZZ_CHECK(*e.what() != '\0', "a refusal says why");
  }
  return 0;
}
