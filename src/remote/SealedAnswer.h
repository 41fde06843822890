#pragma once
// A subject's answers as the invitation page seals them (Web Crypto) and Polvec
// opens them (OpenSSL). Version 1, all numbers big-endian:
//
//   offset  size  field
//   0       1     version, 1
//   1       16    invitation id
//   17      65    the page's ephemeral P-256 public key, uncompressed (0x04, X, Y)
//   82      12    AES-GCM nonce
//   94      304   AES-256-GCM ciphertext of the 288-byte plaintext, then the 16-byte tag
//
// Key: ECDH(ephemeral, psychologist's key) gives the 32-byte X coordinate;
// HKDF-SHA-256 with salt = the invitation id and info = "Polvec answer 1" followed
// by the ephemeral and then the psychologist's public key (65 bytes each) gives
// the 32-byte AES key. The associated data is bytes 0..16 (version and id), so an
// answer moved to another invitation does not open.
//
// Plaintext: 216 bytes of ratings, 3 bits each (1..7), concept 1 scale 1 first,
// concept by concept, eight ratings to three bytes, the first in the top bits;
// the start and the end of the test in seconds since 1970 (4 bytes each); the
// seconds spent on each concept's page, concepts 1..32 (2 bytes each).

#include <array>
#include <cstdint>
#include <string>

#include "model/Subject.h"
#include "remote/OpenSsl.h"

namespace polvec::remote {

inline constexpr uint8_t kAnswerVersion = 1;
inline constexpr size_t kRatingCount = static_cast<size_t>(kConceptCount * kScaleCount);
inline constexpr size_t kInvitationIdBytes = 16;
inline constexpr size_t kSealedAnswerBytes = 1 + kInvitationIdBytes + 65 + 12 + 288 + 16;
inline constexpr char kHkdfInfoLabel[] = "Polvec answer 1";

struct AnswerContent {
  RatingMatrix Ratings;  // stored (keyed) ratings, each 1..7
  uint32_t Started = 0;
  uint32_t Finished = 0;
  std::array<uint16_t, kConceptCount> PageSeconds{};
};

// The invitation id of a sealed answer (bytes 1..16), read before it is opened
// to find the invitation; InputError when the bytes are no version 1 answer.
std::string SealedInvitationId(const std::string& sealed);

// Decrypts and checks the answer for `invitationId` with the psychologist's key;
// InputError with one sentence when it does not open or what it holds is no
// complete test.
AnswerContent OpenSealedAnswer(const std::string& sealed, EVP_PKEY* psychologistKey, const std::string& invitationId);

// The plaintext and its reading back, exposed for the tests and the fuzzer.
std::string PackAnswer(const AnswerContent& answer);
AnswerContent UnpackAnswer(const std::string& plaintext);

// The 32-byte AES key of an answer: ECDH of `own` with `peer`, then HKDF as above
// (`ephemeral` and `recipient` are the two public points in that order).
std::string AnswerKey(EVP_PKEY* own, EVP_PKEY* peer, const std::string& invitationId, const std::string& ephemeral,
                      const std::string& recipient);

}  // namespace polvec::remote
