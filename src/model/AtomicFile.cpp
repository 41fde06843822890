#include "AtomicFile.h"

#include <QSaveFile>
#include <QString>
#include <cerrno>
#include <cstring>

#include "FileError.h"

namespace polvec {

void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
  const QString name = QString::fromStdString(path.string());
  QSaveFile file(name);
  if (!file.open(QIODevice::WriteOnly)) throw FileError(path.string(), file.errorString().toStdString());
  const auto size = static_cast<qint64>(bytes.size());
  // A small file sits in the device's buffer until commit, and commit does not
  // report a failed flush of it (Qt 6.4): flush here, so that a full disk is an
  // error and not a truncated file under the real name.
  errno = 0;
  if (file.write(bytes.data(), size) != size || !file.flush()) {
    // Qt words a failed write "Unknown error"; the system's reason (a full disk,
    // a file too large) is what the user can act on.
    const int code = errno;
    std::string reason = file.errorString().toStdString();
    if (code != 0 && (reason.empty() || reason == "Unknown error")) reason = std::strerror(code);
    file.cancelWriting();
    throw FileError(path.string(), reason);
  }
  if (!file.commit()) throw FileError(path.string(), file.errorString().toStdString());
}

}  // namespace polvec
