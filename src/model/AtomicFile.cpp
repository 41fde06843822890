#include "model/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <thread>

#include "model/FileError.h"
#include "model/SystemError.h"
#include "model/TemporaryFileName.h"

namespace polvec {
namespace {

// The process's file mode creation mask, read once at start-up. Linux shows it
// in /proc/self/status; elsewhere umask can be read only by setting it, which is
// safe only here, before main, while no other thread creates a file (a moment's
// 0 would make that thread's file readable and writable by everyone).
mode_t ReadProcessUmask() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8) & 0777);
  }
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}
const mode_t kProcessUmask = ReadProcessUmask();

// The permissions the next contents of `path` get: those of the file it replaces
// (a user who made the results private keeps them private), or what the umask
// gives an ordinary new file. Set on the temporary explicitly, never through the
// process's umask, which is shared by every thread.
mode_t OutputFileMode(const std::filesystem::path& path) {
  struct stat earlier {};
  if (::lstat(path.c_str(), &earlier) == 0 && S_ISREG(earlier.st_mode)) return earlier.st_mode & 0777;
  return 0666 & ~kProcessUmask;
}

[[noreturn]] void Fail(const std::filesystem::path& path, int error) {
  throw FileError(path.string(), SystemErrorText(error));
}

// Writes everything or returns the error number (0 when done).
int WriteAll(int fd, std::string_view bytes) {
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      // A pipe opened without waiting for its reader: wait for room.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      continue;
    }
    if (n <= 0) return n < 0 ? errno : EIO;
    done += static_cast<size_t>(n);
  }
  return 0;
}

// The descriptor a name stands for when it names one of this process's open
// files: "-", /dev/stdout, /dev/stderr, /dev/fd/N, /proc/self/fd/N; else -1.
int OwnDescriptor(const std::string& name) {
  if (name == "-" || name == "/dev/stdout") return STDOUT_FILENO;
  if (name == "/dev/stderr") return STDERR_FILENO;
  for (std::string_view prefix : {std::string_view("/dev/fd/"), std::string_view("/proc/self/fd/")}) {
    if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
        name.size() - prefix.size() <= 6 && name.find_first_not_of("0123456789", prefix.size()) == std::string::npos) {
      return std::stoi(name.substr(prefix.size()));
    }
  }
  return -1;
}

void WriteToDescriptor(const std::filesystem::path& path, int fd, std::string_view bytes) {
  if (const int error = WriteAll(fd, bytes)) Fail(path == "-" ? "standard output" : path, error);
}

// A user-named target that exists and is not a regular file: written in place.
// Returns false when the target is to be replaced atomically.
bool WriteInPlace(const std::filesystem::path& path, std::string_view bytes) {
  const int own = OwnDescriptor(path.string());
  if (own >= 0) {
    WriteToDescriptor(path, own, bytes);
    return true;
  }
  struct stat target {};
  if (::stat(path.c_str(), &target) != 0) return false;  // missing, or a dangling link: replaced
  if (S_ISREG(target.st_mode)) return false;
  if (S_ISDIR(target.st_mode)) Fail(path, EISDIR);
  if (S_ISBLK(target.st_mode)) {
    throw FileError(
        path.string(),
        QCoreApplication::translate("AtomicFile", "a block device; nothing is written to it").toStdString());
  }
  const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) Fail(path, errno);
  const int error = WriteAll(fd, bytes);
  const int closed = ::close(fd) == 0 ? 0 : errno;
  if (error || closed) Fail(path, error ? error : closed);
  return true;
}

std::string RandomLetters() {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  thread_local std::minstd_rand generator(
      static_cast<unsigned>(std::random_device{}() ^ std::hash<std::thread::id>{}(std::this_thread::get_id()) ^
                            static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count())));
  std::string letters(6, 'a');
  for (char& c : letters) c = kLetters[generator() % (sizeof kLetters - 1)];
  return letters;
}

// A new file beside `path` for its next contents, under the one temporary name
// pattern (see IsStaleTemporaryFileName), created with O_EXCL and O_NOFOLLOW: the
// file is new and ours, whatever another user has planted in the folder. Only
// its owner may open it until it gets the target's permissions.
int CreateTemporaryBeside(const std::filesystem::path& path, std::string& temporary) {
  const std::string name = path.filename().string();
  if (name.empty() || name == "." || name == "..") Fail(path, EISDIR);
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  const std::string prefix = TemporaryNamePrefix(name);
  for (int attempt = 0;; ++attempt) {
    temporary = (folder / (prefix + RandomLetters())).string();
    const int fd = ::open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
    if (errno != EEXIST || attempt == 100) Fail(path, errno);
  }
}

// rename replaces the name itself: a link there is replaced, not followed.
void RenameOver(const std::string& temporary, const std::filesystem::path& path) {
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    Fail(path, error);
  }
}

// The new name reaches the disk too; a file system that cannot flush a folder
// still has the file, so a failure here is no error.
void FlushFolderOf(const std::filesystem::path& path) {
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

// A file the program names in a folder where that name is still free (a
// batch's thousands of files): the bytes go to an unnamed file of the folder
// (O_TMPFILE), which takes the name in one step once it is complete. That is
// one change of the folder a file instead of two (the temporary created, then
// renamed), which the batch's threads would otherwise queue for, and a crash
// leaves nothing behind. Returns false, having written nothing under any name,
// where the name is taken (the rename keeps an earlier file's permissions and
// replaces a link) or the file system has no unnamed files.
bool WriteUnderFreeName(const std::filesystem::path& path, std::string_view bytes) {
  struct stat earlier {};
  if (::lstat(path.c_str(), &earlier) == 0) return false;
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  auto fail = [&](int error) {
    ::close(fd);
    Fail(path, error);
  };
  if (::fchmod(fd, 0666 & ~kProcessUmask) != 0) fail(errno);
  if (const int error = WriteAll(fd, bytes)) fail(error);
  char self[32];
  std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
  if (::linkat(AT_FDCWD, self, AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) != 0) {
    const int error = errno;
    ::close(fd);
    // The name was taken meanwhile, or /proc is not there to name the file by.
    if (error == EEXIST || error == ENOENT) return false;
    Fail(path, error);
  }
  if (::close(fd) != 0) {
    const int error = errno;
    ::unlink(path.c_str());
    Fail(path, error);
  }
  return true;
}

}  // namespace

bool IsWrittenInPlace(const std::filesystem::path& path) {
  if (OwnDescriptor(path.string()) >= 0) return true;
  struct stat target {};
  return ::stat(path.c_str(), &target) == 0 && !S_ISREG(target.st_mode);
}

void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, const WriteOptions& options) {
  if (options.userNamed && WriteInPlace(path, bytes)) return;
  if (!options.flush && !options.userNamed && WriteUnderFreeName(path, bytes)) return;
  std::string temporary;
  const int fd = CreateTemporaryBeside(path, temporary);
  auto abandon = [&](int error) {
    ::close(fd);
    ::unlink(temporary.c_str());
    Fail(path, error);
  };
  if (::fchmod(fd, OutputFileMode(path)) != 0) abandon(errno);
  if (const int error = WriteAll(fd, bytes)) abandon(error);
  if (options.flush && ::fsync(fd) != 0) abandon(errno);
  if (::close(fd) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    Fail(path, error);
  }
  RenameOver(temporary, path);
  if (options.flush) FlushFolderOf(path);
}

AtomicOutputFile::AtomicOutputFile(std::filesystem::path target, const WriteOptions& options)
    : target_(std::move(target)), options_(options) {
  std::string temporary;
  // A device, FIFO or standard output gets the bytes at commit; until then they
  // wait in the temporary folder, not beside the device (in /dev, say).
  const bool inPlace = options_.userNamed && IsWrittenInPlace(target_);
  if (!inPlace) {
    fd_ = CreateTemporaryBeside(target_, temporary);
  } else {
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::temp_directory_path(ec);
    if (ec) folder = "/tmp";
    try {
      fd_ = CreateTemporaryBeside(folder / "polvec-output", temporary);
    } catch (const FileError& e) {
      throw FileError(target_.string(), e.reason());
    }
  }
  temporary_ = temporary;
}

AtomicOutputFile::~AtomicOutputFile() {
  if (fd_ >= 0) {
    ::close(fd_);
    ::unlink(temporary_.c_str());
  }
}

void AtomicOutputFile::fail(int error) {
  ::close(fd_);
  fd_ = -1;
  ::unlink(temporary_.c_str());
  Fail(target_, error);
}

void AtomicOutputFile::write(std::string_view bytes) {
  if (const int error = WriteAll(fd_, bytes)) fail(error);
}

void AtomicOutputFile::commit() {
  if (options_.userNamed && IsWrittenInPlace(target_)) {
    // The library wrote the whole file under the temporary name: its bytes go to
    // the device, FIFO or standard output the user named.
    std::string bytes;
    char chunk[65536];
    if (::lseek(fd_, 0, SEEK_SET) != 0) fail(errno);
    for (;;) {
      const ssize_t n = ::read(fd_, chunk, sizeof chunk);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) fail(errno);
      if (n == 0) break;
      bytes.append(chunk, static_cast<size_t>(n));
    }
    ::close(fd_);
    fd_ = -1;
    ::unlink(temporary_.c_str());
    if (!WriteInPlace(target_, bytes)) WriteFileAtomically(target_, bytes, options_);
    return;
  }
  if (::fchmod(fd_, OutputFileMode(target_)) != 0 || (options_.flush && ::fsync(fd_) != 0)) fail(errno);
  if (::close(fd_) != 0) {
    fd_ = -1;
    const int error = errno;
    ::unlink(temporary_.c_str());
    Fail(target_, error);
  }
  fd_ = -1;
  RenameOver(temporary_.string(), target_);
  if (options_.flush) FlushFolderOf(target_);
}

}  // namespace polvec
