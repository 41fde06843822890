#include "batch/OutFolderLock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <cerrno>

#include "model/FileError.h"
#include "model/SystemError.h"

namespace polvec::batch {
namespace {

[[noreturn]] void Fail(const std::filesystem::path& path, int error) {
  throw FileError(path.string(), SystemErrorText(error));
}

[[noreturn]] void NotALockFile(const std::filesystem::path& path) {
  throw FileError(path.string(), QCoreApplication::translate("OutFolderLock",
                                                             "not a plain file, as a batch's lock file is; "
                                                             "remove it and start the batch again")
                                     .toStdString());
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// True when the name `path` still reaches the file open as `fd`.
bool NameReaches(const std::filesystem::path& path, int fd) {
  struct stat open {
  }, named{};
  return ::fstat(fd, &open) == 0 && ::lstat(path.c_str(), &named) == 0 && SameFile(open, named);
}

struct flock WholeFile(short type) {
  struct flock whole {};
  whole.l_type = type;
  whole.l_whence = SEEK_SET;
  return whole;
}

// True when a batch holds the lock of a file this process may only read.
bool HeldByAnother(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  struct flock probe = WholeFile(F_WRLCK);
  const bool held = ::fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
  ::close(fd);
  return held;
}

}  // namespace

OutFolderLock::OutFolderLock(const std::filesystem::path& folder) : path_(folder / kLockFileName) {
  // A batch that releases the lock removes the file first: one that took the lock
  // of the removed file meanwhile holds nothing and opens the name again.
  for (int attempt = 0; attempt < 100; ++attempt) {
    // Never through a link, and never a FIFO or a device that someone named so.
    struct stat st {};
    if (::lstat(path_.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) NotALockFile(path_);
    const int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0 && errno == ELOOP) NotALockFile(path_);
    if (fd < 0) {
      const int error = errno;
      if (error == EACCES && HeldByAnother(path_)) return;  // another user's batch, whose file we may not open
      // The folder is named: the user knows it, not the hidden file.
      Fail(error == EACCES || error == EROFS || error == ENOENT ? folder : path_, error);
    }
    const bool opened = ::fstat(fd, &st) == 0;
    if (!opened || !S_ISREG(st.st_mode)) {
      const int error = opened ? 0 : errno;
      ::close(fd);
      if (error != 0) Fail(path_, error);
      NotALockFile(path_);
    }
    struct flock whole = WholeFile(F_WRLCK);
    if (::fcntl(fd, F_OFD_SETLK, &whole) != 0) {
      const int error = errno;
      ::close(fd);
      if (error == EAGAIN || error == EACCES) return;  // another batch holds it
      Fail(path_, error);
    }
    if (NameReaches(path_, fd)) {
      fd_ = fd;
      return;
    }
    ::close(fd);
  }
  Fail(path_, EAGAIN);
}

OutFolderLock::~OutFolderLock() {
  if (fd_ < 0) return;
  // Only the lock's holder removes the file, and only the empty file of a lock:
  // never one with a second name or with contents (a data file given that name).
  struct stat st {};
  if (NameReaches(path_, fd_) && ::fstat(fd_, &st) == 0 && st.st_size == 0 && st.st_nlink == 1) {
    ::unlink(path_.c_str());
  }
  ::close(fd_);
}

}  // namespace polvec::batch
