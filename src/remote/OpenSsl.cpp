/*
 * Wraps the OpenSSL calls for random bytes, P-256 public keys and SHA-256 so that callers deal in
 * std::string and owning handles. Failures of the library become exceptions carrying its reason,
 * while bytes that are no valid public key give a null handle, since they may come from input.
 * Both ways clear the error queue.
 */
#include "remote/OpenSsl.h"

#include <openssl/core_names.h>
#include <openssl/err.h>
#include <openssl/param_build.h>
#include <openssl/rand.h>

#include <stdexcept>

namespace polvec::remote {

void ThrowOpenSslFailure(const char* what) {
  char reason[256] = "";
  // ERR_get_error takes the oldest entry; the rest are cleared so that a later failure does not
  // report them as its own.
  ERR_error_string_n(ERR_get_error(), reason, sizeof reason);
  ERR_clear_error();
  throw std::runtime_error(std::string(what) + ": " + reason);
}

std::string RandomBytes(size_t size) {
  std::string bytes(size, '\0');
  // Any result but 1 throws, so the zeros the string was filled with are not returned as random
  // bytes.
  if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(size)) != 1) {
    ThrowOpenSslFailure("RAND_bytes");
  }
  return bytes;
}

std::string RawPublicKey(EVP_PKEY* key) {
  // One byte 0x04 and two coordinates of 32 bytes make 65; a compressed point, 33 bytes long, is
  // refused below.
  unsigned char point[65];
  size_t length = 0;
  if (EVP_PKEY_get_octet_string_param(key, OSSL_PKEY_PARAM_PUB_KEY, point, sizeof point, &length) != 1 ||
      length != sizeof point || point[0] != 0x04) {
    ThrowOpenSslFailure("EVP_PKEY_get_octet_string_param");
  }
  return std::string(reinterpret_cast<const char*>(point), length);
}

Pkey PublicKeyFromRaw(const std::string& point) {
  if (point.size() != 65 || point[0] != '\x04') return nullptr;
  // The parameters point into the caller's string and do not copy it. A length of 0 makes OpenSSL
  // measure the group name itself.
  OSSL_PARAM params[] = {
      OSSL_PARAM_construct_utf8_string(OSSL_PKEY_PARAM_GROUP_NAME, const_cast<char*>("prime256v1"), 0),
      OSSL_PARAM_construct_octet_string(OSSL_PKEY_PARAM_PUB_KEY, const_cast<char*>(point.data()), point.size()),
      OSSL_PARAM_construct_end(),
  };
  std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(EVP_PKEY_CTX_new_from_name(nullptr, "EC", nullptr),
                                                                  EVP_PKEY_CTX_free);
  EVP_PKEY* key = nullptr;
  if (!ctx || EVP_PKEY_fromdata_init(ctx.get()) != 1 ||
      EVP_PKEY_fromdata(ctx.get(), &key, EVP_PKEY_PUBLIC_KEY, params) != 1) {
    ERR_clear_error();
    return nullptr;
  }
  // Owned from here on, so the key is freed when the check below fails.
  Pkey owned(key);
  // fromdata takes any octets; a point off the curve must not reach the key agreement.
  std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> check(EVP_PKEY_CTX_new_from_pkey(nullptr, key, nullptr),
                                                                    EVP_PKEY_CTX_free);
  if (!check || EVP_PKEY_public_check(check.get()) != 1) {
    ERR_clear_error();
    return nullptr;
  }
  return owned;
}

std::string Sha256(const std::string& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr) != 1) {
    ThrowOpenSslFailure("EVP_Digest");
  }
  return std::string(reinterpret_cast<const char*>(digest), length);
}

}  // namespace polvec::remote
