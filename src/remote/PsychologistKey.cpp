/*
 * Keeps the private key for remote answers as a PEM file in a folder that only its owner can
 * enter. LoadOrCreate prepares the folder, then either loads the key that is there or generates
 * one and stores it before returning it, so a returned key is on disk. A file with content that is
 * not a P-256 key is reported and not replaced.
 */
#include "remote/PsychologistKey.h"

#include <fcntl.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QStandardPaths>

#include <cerrno>

#include "generated/ProgramInfo.h"
#include "model/AtomicFile.h"
#include "model/DataFile.h"
#include "model/FileError.h"
#include "model/SystemError.h"

namespace polvec::remote {
namespace {

struct BioFree {
  void operator()(BIO* bio) const { BIO_free(bio); }
};
using Bio = std::unique_ptr<BIO, BioFree>;

std::string Reason(const char* text) { return QCoreApplication::translate("polvec-remote", text).toStdString(); }

// OpenSSL reports the curve P-256 under the name prime256v1, whichever name the key was made with.
bool IsP256(EVP_PKEY* key) {
  char group[64] = "";
  size_t length = 0;
  return EVP_PKEY_is_a(key, "EC") && EVP_PKEY_get_utf8_string_param(key, "group", group, sizeof group, &length) == 1 &&
         std::string(group) == "prime256v1";
}

// No cipher and no passphrase are given, so the modes of the folder and the file govern who can
// read the key.
std::string PrivateKeyPem(EVP_PKEY* key) {
  Bio bio(BIO_new(BIO_s_mem()));
  if (!bio || PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr) != 1) {
    ThrowOpenSslFailure("PEM_write_bio_PrivateKey");
  }
  char* data = nullptr;
  const long length = BIO_get_mem_data(bio.get(), &data);
  // The data belongs to the BIO and is copied before the BIO is freed on return.
  return std::string(data, static_cast<size_t>(length));
}

}  // namespace

std::filesystem::path DefaultRemoteFolder() {
  return std::filesystem::path(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).toStdString()) /
         kProgramName / "remote";
}

void PrepareRemoteFolder(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) throw FileError(folder.string(), SystemErrorText(error.value()));
  // Set on each call, so a folder that already existed with a wider mode is narrowed too.
  if (::chmod(folder.c_str(), 0700) != 0) throw FileError(folder.string(), SystemErrorText(errno));
}

std::filesystem::path PsychologistKey::FilePath(const std::filesystem::path& folder) {
  return folder / "psychologist-key.pem";
}

PsychologistKey PsychologistKey::LoadOrCreate(const std::filesystem::path& folder) {
  PrepareRemoteFolder(folder);
  const std::filesystem::path path = FilePath(folder);
  struct stat status {};
  // An empty file is one whose first writing was cut off: no answer was ever sealed for it.
  if (::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && status.st_size == 0) ::unlink(path.c_str());
  // lstat looks at the entry itself, so even a link that leads nowhere counts as present and no
  // new key is made in its place.
  if (::lstat(path.c_str(), &status) == 0) {
    const std::string pem = ReadRegularFile(path.string(), 64 * 1024);
    Bio bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
    Pkey key(bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr);
    // Reasons left by a failed parse would otherwise turn up in the next OpenSSL error.
    ERR_clear_error();
    // Throwing instead of making a new key matters: answers sealed for the old key cannot be
    // opened with another.
    if (!key || !IsP256(key.get())) {
      throw FileError(path.string(),
                      Reason(QT_TRANSLATE_NOOP("polvec-remote",
                                               "this is not Polvec's key for remote answers; it is left as it is")));
    }
    return PsychologistKey(std::move(key));
  }
  // errno still comes from the lstat above, so no other call may be put between them.
  if (errno != ENOENT) throw FileError(path.string(), SystemErrorText(errno));
  Pkey key(EVP_EC_gen("P-256"));
  if (!key) ThrowOpenSslFailure("EVP_EC_gen");
  // The atomic writer keeps an earlier file's mode: an empty file made 0600 first
  // gives the key that mode from its first byte on.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) throw FileError(path.string(), SystemErrorText(errno));
  ::close(fd);
  // If writing fails, the empty file is removed and the caller gets the original exception.
  try {
    WriteFileAtomically(path, PrivateKeyPem(key.get()));
  } catch (...) {
    ::unlink(path.c_str());
    throw;
  }
  return PsychologistKey(std::move(key));
}

}  // namespace polvec::remote
