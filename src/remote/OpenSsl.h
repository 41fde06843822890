#pragma once
// The few OpenSSL pieces the remote units share: owning handles and the
// library's own error text.

#include <openssl/evp.h>

#include <memory>
#include <string>

namespace polvec::remote {

struct PkeyFree {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
using Pkey = std::unique_ptr<EVP_PKEY, PkeyFree>;

// "what: OpenSSL's reason" for a failure that is the library's, not the input's.
[[noreturn]] void ThrowOpenSslFailure(const char* what);

// `size` bytes from OpenSSL's random generator.
std::string RandomBytes(size_t size);

// The P-256 public key of `key` as an uncompressed point (65 bytes: 0x04, X, Y).
std::string RawPublicKey(EVP_PKEY* key);
// A P-256 public key from its uncompressed point; null when the bytes are not one.
Pkey PublicKeyFromRaw(const std::string& point);

// SHA-256 of the bytes.
std::string Sha256(const std::string& bytes);

}  // namespace polvec::remote
