#pragma once
// The psychologist's own key pair: the invitation pages carry its public half,
// and only this user's Polvec can open the answers sealed for it. Made on first
// use; the private key stays in the user's data folder, readable by the user
// only, and no command ever prints or exports it.

#include <filesystem>
#include <string>

#include "remote/OpenSsl.h"

namespace polvec::remote {

// The folder of the key and the invitation list: "Polvec/remote" in the user's
// data location (~/.local/share/Polvec/remote), beside the drafts, the same for
// the window and polvec-cli.
std::filesystem::path DefaultRemoteFolder();

// Makes `folder` if needed and keeps it private to its owner (0700).
void PrepareRemoteFolder(const std::filesystem::path& folder);

class PsychologistKey {
 public:
  // The key of psychologist-key.pem in `folder`; a new P-256 key pair when there
  // is none yet, written atomically with mode 0600. A file that does not hold a
  // P-256 private key is never replaced (answers still out need it): FileError.
  static PsychologistKey LoadOrCreate(const std::filesystem::path& folder);
  static std::filesystem::path FilePath(const std::filesystem::path& folder);

  // The public key as an uncompressed point, 65 bytes.
  std::string publicKey() const { return RawPublicKey(key_.get()); }
  EVP_PKEY* key() const { return key_.get(); }

 private:
  explicit PsychologistKey(Pkey key) : key_(std::move(key)) {}
  Pkey key_;
};

}  // namespace polvec::remote
