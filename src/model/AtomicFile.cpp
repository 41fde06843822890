#include "AtomicFile.h"

#include <QSaveFile>
#include <QString>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "FileError.h"
#include "SystemError.h"

namespace polvec {
namespace {

// The system's reason, in the interface's language, where the failed call left
// one; else Qt's own words (translated by Qt's catalogue).
std::string Reason(const QSaveFile& file, int code) {
  return code != 0 ? SystemErrorText(code) : file.errorString().toStdString();
}

}  // namespace

void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
  const QString name = QString::fromStdString(path.string());
  QSaveFile file(name);
  errno = 0;
  if (!file.open(QIODevice::WriteOnly)) throw FileError(path.string(), Reason(file, errno));
  const auto size = static_cast<qint64>(bytes.size());
  // A small file sits in the device's buffer until commit, and commit does not
  // report a failed flush of it (Qt 6.4): flush here, so that a full disk is an
  // error and not a truncated file under the real name.
  errno = 0;
  if (file.write(bytes.data(), size) != size || !file.flush()) {
    // Qt words a failed write "Unknown error"; the system's reason (a full disk,
    // a file too large) is what the user can act on.
    const std::string reason = Reason(file, errno);
    file.cancelWriting();
    throw FileError(path.string(), reason);
  }
  errno = 0;
  if (!file.commit()) throw FileError(path.string(), Reason(file, errno));
}

namespace {

// mkstemp makes a file for its owner only; the finished file gets the
// permissions the user's umask gives, like every other output.
mode_t OutputFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

}  // namespace

AtomicOutputFile::AtomicOutputFile(std::filesystem::path target) : target_(std::move(target)) {
  // A leading "." hides the temporary from a listing; the random letters keep two
  // writers of the same folder apart.
  std::string name = (target_.parent_path() / ("." + target_.filename().string() + ".XXXXXX")).string();
  fd_ = mkstemp(name.data());
  if (fd_ < 0) throw FileError(target_.string(), SystemErrorText(errno));
  temporary_ = name;
}

AtomicOutputFile::~AtomicOutputFile() {
  if (fd_ >= 0) {
    close(fd_);
    unlink(temporary_.c_str());
  }
}

void AtomicOutputFile::fail(int error) {
  close(fd_);
  fd_ = -1;
  unlink(temporary_.c_str());
  throw FileError(target_.string(), SystemErrorText(error));
}

void AtomicOutputFile::write(std::string_view bytes) {
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) fail(n < 0 ? errno : EIO);
    done += static_cast<size_t>(n);
  }
}

void AtomicOutputFile::commit() {
  if (fchmod(fd_, OutputFileMode()) != 0 || fsync(fd_) != 0) fail(errno);
  if (close(fd_) != 0) {
    fd_ = -1;
    const int error = errno;
    unlink(temporary_.c_str());
    throw FileError(target_.string(), SystemErrorText(error));
  }
  fd_ = -1;
  // rename replaces the name itself: a link planted there is replaced, its
  // target never opened.
  if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
    const int error = errno;
    unlink(temporary_.c_str());
    throw FileError(target_.string(), SystemErrorText(error));
  }
}

}  // namespace polvec
