/*
 * Opens the sealed answers that invitation pages produce and converts between their packed
 * plaintext and AnswerContent. OpenSealedAnswer checks the frame through SealedInvitationId, gets
 * the AES key from AnswerKey, decrypts, and hands the plaintext to UnpackAnswer only after the tag
 * has matched. PackAnswer is the inverse of UnpackAnswer. An answer that fails is refused with an
 * InputError, while a failure to set up HKDF or AES goes to ThrowOpenSslFailure instead.
 */
#include "remote/SealedAnswer.h"

#include <openssl/core_names.h>
#include <openssl/err.h>
#include <openssl/kdf.h>
#include <QCoreApplication>

#include "model/InputError.h"

namespace polvec::remote {
namespace {

constexpr size_t kKeyOffset = 1 + kInvitationIdBytes;
constexpr size_t kNonceOffset = kKeyOffset + 65;
constexpr size_t kCipherOffset = kNonceOffset + 12;
constexpr size_t kTagBytes = 16;
constexpr size_t kScales = static_cast<size_t>(kScaleCount);
constexpr size_t kRatingBytes = kRatingCount * 3 / 8;
constexpr size_t kPlaintextBytes = kRatingBytes + 8 + 2 * kConceptCount;

[[noreturn]] void Refuse(const char* text) {
  throw InputError(QCoreApplication::translate("polvec-remote", text).toStdString());
}

[[noreturn]] void RefuseSeal() {
  // OpenSSL keeps its errors in a queue per thread; emptying it keeps this failure from being
  // reported by a later, unrelated call.
  ERR_clear_error();
  Refuse(QT_TRANSLATE_NOOP(
      "polvec-remote",
      "The answer does not open with this Polvec's key: it was sealed for another psychologist or another "
      "invitation, or changed on the way."));
}

uint32_t ReadNumber(const std::string& bytes, size_t at, size_t size) {
  uint32_t value = 0;
  // The cast matters where char is signed: a byte such as 0xC8 would otherwise extend to
  // 0xFFFFFFC8 and overwrite the higher bytes. The bytes 01 02 give 258.
  for (size_t i = 0; i < size; ++i) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
  return value;
}

void AppendNumber(std::string& bytes, uint32_t value, size_t size) {
  for (size_t i = size; i-- > 0;) bytes += static_cast<char>(value >> (8 * i) & 0xff);
}

// Frees an OpenSSL object on every way out, also when a refusal throws. The free functions used
// here accept null, so a failed allocation needs no special case. It must not be copied, since
// both copies would free the same pointer.
template <typename T, void (*Free)(T*)>
struct Owned {
  T* p;
  ~Owned() { Free(p); }
};

}  // namespace

// The version is tested before the length, so an answer of another version is reported as such
// even if its size differs too. Once this returns, the answer has exactly 398 bytes and all fixed
// offsets lie inside it.
std::string SealedInvitationId(const std::string& sealed) {
  if (sealed.empty() || static_cast<uint8_t>(sealed[0]) != kAnswerVersion) {
    Refuse(QT_TRANSLATE_NOOP("polvec-remote",
                             "The answer comes from a page of another version that this Polvec cannot read."));
  }
  if (sealed.size() != kSealedAnswerBytes)
    Refuse(QT_TRANSLATE_NOOP("polvec-remote", "The answer has the wrong length: it is not a complete answer."));
  return sealed.substr(1, kInvitationIdBytes);
}

// Either side gets the same key: its own private key with the other's public key yields the same
// shared secret. The two points must therefore be passed by role, ephemeral first, and not as own
// and peer.
std::string AnswerKey(EVP_PKEY* own, EVP_PKEY* peer, const std::string& invitationId, const std::string& ephemeral,
                      const std::string& recipient) {
  Owned<EVP_PKEY_CTX, EVP_PKEY_CTX_free> derive{EVP_PKEY_CTX_new_from_pkey(nullptr, own, nullptr)};
  unsigned char shared[32];
  // In: the size of the buffer; out: the bytes written, which for P-256 must be 32.
  size_t sharedLength = sizeof shared;
  if (!derive.p || EVP_PKEY_derive_init(derive.p) != 1 || EVP_PKEY_derive_set_peer(derive.p, peer) != 1 ||
      EVP_PKEY_derive(derive.p, shared, &sharedLength) != 1 || sharedLength != sizeof shared) {
    RefuseSeal();
  }
  // The label goes in without its terminating zero: 15 + 65 + 65 = 145 bytes.
  std::string info = kHkdfInfoLabel;
  info += ephemeral;
  info += recipient;
  Owned<EVP_KDF, EVP_KDF_free> kdf{EVP_KDF_fetch(nullptr, "HKDF", nullptr)};
  Owned<EVP_KDF_CTX, EVP_KDF_CTX_free> ctx{kdf.p ? EVP_KDF_CTX_new(kdf.p) : nullptr};
  // The parameters hold pointers, not copies, so shared, info and the id must stay unchanged until
  // EVP_KDF_derive has run. The length 0 for the digest name lets OpenSSL measure the string
  // itself.
  OSSL_PARAM params[] = {
      OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, const_cast<char*>("SHA256"), 0),
      OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_KEY, shared, sizeof shared),
      OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_SALT, const_cast<char*>(invitationId.data()),
                                        invitationId.size()),
      OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_INFO, info.data(), info.size()),
      OSSL_PARAM_construct_end(),
  };
  unsigned char key[32];
  if (!ctx.p || EVP_KDF_derive(ctx.p, key, sizeof key, params) != 1) ThrowOpenSslFailure("HKDF");
  OPENSSL_cleanse(shared, sizeof shared);
  std::string result(reinterpret_cast<const char*>(key), sizeof key);
  OPENSSL_cleanse(key, sizeof key);
  return result;
}

// Eight ratings make 24 bits: 1 2 3 4 5 6 7 1 becomes the bytes 29 CB B9.
std::string PackAnswer(const AnswerContent& answer) {
  std::string bytes;
  for (size_t group = 0; group < kRatingCount / 8; ++group) {
    uint32_t bits = 0;
    for (size_t i = 0; i < 8; ++i) {
      // r counts through all ratings, concept by concept: with 18 scales, r = 20 is concept index
      // 1, scale 3.
      const size_t r = group * 8 + i;
      bits = bits << 3 | (answer.Ratings.at(ConceptNumber(r / kScales), static_cast<int>(r % kScales) + 1) & 7u);
    }
    AppendNumber(bytes, bits, 3);
  }
  AppendNumber(bytes, answer.Started, 4);
  AppendNumber(bytes, answer.Finished, 4);
  for (uint16_t seconds : answer.PageSeconds) AppendNumber(bytes, seconds, 2);
  return bytes;
}

AnswerContent UnpackAnswer(const std::string& plaintext) {
  if (plaintext.size() != kPlaintextBytes)
    Refuse(QT_TRANSLATE_NOOP("polvec-remote", "The answer opened but does not hold a whole test."));
  AnswerContent answer;
  for (size_t group = 0; group < kRatingCount / 8; ++group) {
    const uint32_t bits = ReadNumber(plaintext, group * 3, 3);
    for (size_t i = 0; i < 8; ++i) {
      const size_t r = group * 8 + i;
      const auto rating = static_cast<uint8_t>(bits >> (3 * (7 - i)) & 7u);
      // Three bits hold 0 to 7, so zero is the only value outside the rating range.
      if (rating == 0)
        Refuse(QT_TRANSLATE_NOOP("polvec-remote",
                                 "The answer opened but a rating is missing: the test was not finished."));
      answer.Ratings.set(ConceptNumber(r / kScales), static_cast<int>(r % kScales) + 1, rating);
    }
  }
  answer.Started = ReadNumber(plaintext, kRatingBytes, 4);
  answer.Finished = ReadNumber(plaintext, kRatingBytes + 4, 4);
  // Equal times pass; only an end before the start or a start of zero is refused.
  if (answer.Started == 0 || answer.Finished < answer.Started) {
    Refuse(QT_TRANSLATE_NOOP("polvec-remote", "The answer opened but its start and end times are not valid."));
  }
  for (size_t c = 0; c < answer.PageSeconds.size(); ++c) {
    answer.PageSeconds[c] = static_cast<uint16_t>(ReadNumber(plaintext, kRatingBytes + 8 + 2 * c, 2));
  }
  return answer;
}

AnswerContent OpenSealedAnswer(const std::string& sealed, EVP_PKEY* psychologistKey, const std::string& invitationId) {
  // This call also checks version and length, which the substr calls and the subtraction below
  // rely on: 398 - 94 - 16 = 288 ciphertext bytes.
  if (SealedInvitationId(sealed) != invitationId) RefuseSeal();
  const std::string ephemeral = sealed.substr(kKeyOffset, 65);
  const Pkey peer = PublicKeyFromRaw(ephemeral);
  if (!peer) RefuseSeal();
  const std::string key =
      AnswerKey(psychologistKey, peer.get(), invitationId, ephemeral, RawPublicKey(psychologistKey));
  const std::string nonce = sealed.substr(kNonceOffset, 12);
  const size_t cipherBytes = sealed.size() - kCipherOffset - kTagBytes;
  std::string tag = sealed.substr(sealed.size() - kTagBytes);
  Owned<EVP_CIPHER_CTX, EVP_CIPHER_CTX_free> ctx{EVP_CIPHER_CTX_new()};
  std::string plaintext(cipherBytes, '\0');
  int length = 0;
  int finalLength = 0;
  const auto u = [](const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); };
  // The cipher is set first, then the nonce length, and only then key and nonce, because the nonce
  // is read with the length in force at that moment.
  if (!ctx.p || EVP_DecryptInit_ex2(ctx.p, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx.p, EVP_CTRL_GCM_SET_IVLEN, 12, nullptr) != 1 ||
      EVP_DecryptInit_ex2(ctx.p, nullptr, u(key), u(nonce), nullptr) != 1) {
    ThrowOpenSslFailure("AES-GCM");
  }
  // The update without an output buffer feeds in the associated data and must precede the
  // ciphertext. The second update sets length anew, to the plaintext bytes written. GCM hands out
  // plaintext before it is verified, so nothing may use it until the final call has compared the
  // tag.
  if (EVP_DecryptUpdate(ctx.p, nullptr, &length, u(sealed), static_cast<int>(kKeyOffset)) != 1 ||
      EVP_DecryptUpdate(ctx.p, reinterpret_cast<unsigned char*>(plaintext.data()), &length, u(sealed) + kCipherOffset,
                        static_cast<int>(cipherBytes)) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx.p, EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagBytes), tag.data()) != 1 ||
      EVP_DecryptFinal_ex(ctx.p, reinterpret_cast<unsigned char*>(plaintext.data()) + length, &finalLength) != 1) {
    RefuseSeal();
  }
  return UnpackAnswer(plaintext);
}

}  // namespace polvec::remote
