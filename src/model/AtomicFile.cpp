#include "AtomicFile.h"

#include <QSaveFile>
#include <QString>
#include <cerrno>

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

}  // namespace polvec
