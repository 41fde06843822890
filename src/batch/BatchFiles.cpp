#include "BatchFiles.h"

#include "AtomicFile.h"
#include "FileError.h"
#include "SystemError.h"

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#endif

namespace polvec::batch {

#if defined(__unix__) || defined(__APPLE__)

namespace {

// mkstemp makes a file readable by its owner only; outputs are ordinary files,
// with the permissions the user's umask gives. Read once, before any thread starts.
const mode_t kFileMode = [] {
  const mode_t mask = umask(0);
  umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}();

[[noreturn]] void Fail(const std::filesystem::path& path, int error) {
  throw FileError(path.string(), SystemErrorText(error));
}

}  // namespace

void WriteBatchFile(const std::filesystem::path& path, std::string_view bytes) {
  // The temporary name starts with "." and ends in random letters: a listing of the
  // folder does not show it, and two batches into one folder do not meet.
  std::string temporary = (path.parent_path() / ("." + path.filename().string() + ".XXXXXX")).string();
  const int fd = mkstemp(temporary.data());
  if (fd < 0) Fail(path, errno);
  auto abandon = [&](int error) {
    close(fd);
    unlink(temporary.c_str());
    Fail(path, error);
  };
  if (fchmod(fd, kFileMode) != 0) abandon(errno);
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) abandon(n < 0 ? errno : EIO);
    done += static_cast<size_t>(n);
  }
  if (close(fd) != 0) {
    const int error = errno;
    unlink(temporary.c_str());
    Fail(path, error);
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    const int error = errno;
    unlink(temporary.c_str());
    Fail(path, error);
  }
}

void FlushBatchFolder(const std::filesystem::path& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) Fail(folder, errno);
#if defined(__linux__)
  const int result = syncfs(fd);
#else
  const int result = fsync(fd);
  sync();
#endif
  const int error = errno;
  close(fd);
  if (result != 0) Fail(folder, error);
}

#else

// Elsewhere every file is flushed as it is written.
void WriteBatchFile(const std::filesystem::path& path, std::string_view bytes) { WriteFileAtomically(path, bytes); }
void FlushBatchFolder(const std::filesystem::path&) {}

#endif

}  // namespace polvec::batch
