/*
 * Builds a sealed answer from a fresh P-256 key pair, the recipient's public point and the
 * invitation id. The derived key encrypts the packed answer with AES-256-GCM; the version byte and
 * the id stay readable but are authenticated with it. A failed encryption step ends in a
 * runtime_error, after the cipher context is freed.
 */
#include "AnswerSealer.h"

#include <openssl/ec.h>

#include <stdexcept>

namespace polvec::remote::test {

std::string SealAnswer(const AnswerContent& answer, const std::string& recipientPoint,
                       const std::string& invitationId) {
  Pkey own(EVP_EC_gen("P-256"));
  Pkey recipient = PublicKeyFromRaw(recipientPoint);
  if (!own || !recipient) throw std::runtime_error("test key");
  const std::string ownPoint = RawPublicKey(own.get());
  const std::string key = AnswerKey(own.get(), recipient.get(), invitationId, ownPoint, recipientPoint);
  const std::string nonce = RandomBytes(12);
  std::string header(1, static_cast<char>(kAnswerVersion));
  header += invitationId;
  const std::string plaintext = PackAnswer(answer);
  std::string cipher(plaintext.size(), '\0');
  unsigned char tag[16];
  int length = 0;
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  const auto* u = reinterpret_cast<const unsigned char*>(key.data());
  // The null output buffer makes the first update take the header as associated data, which must
  // come before the plaintext. GCM's final step writes no bytes, so tag can serve as its buffer
  // until the real tag is fetched.
  bool ok = EVP_EncryptInit_ex2(ctx, EVP_aes_256_gcm(), u, reinterpret_cast<const unsigned char*>(nonce.data()),
                                nullptr) == 1 &&
            EVP_EncryptUpdate(ctx, nullptr, &length, reinterpret_cast<const unsigned char*>(header.data()),
                              static_cast<int>(header.size())) == 1 &&
            EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char*>(cipher.data()), &length,
                              reinterpret_cast<const unsigned char*>(plaintext.data()),
                              static_cast<int>(plaintext.size())) == 1 &&
            EVP_EncryptFinal_ex(ctx, tag, &length) == 1 &&
            EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, sizeof tag, tag) == 1;
  EVP_CIPHER_CTX_free(ctx);
  if (!ok) throw std::runtime_error("test seal");
  return header + ownPoint + nonce + cipher + std::string(reinterpret_cast<const char*>(tag), sizeof tag);
}

}  // namespace polvec::remote::test
