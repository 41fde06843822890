#include "AtomicFile.h"

#include <QSaveFile>
#include <QString>

#include "FileError.h"

namespace polvec {

void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
  const QString name = QString::fromStdString(path.string());
  QSaveFile file(name);
  if (!file.open(QIODevice::WriteOnly)) throw FileError(path.string(), file.errorString().toStdString());
  const auto size = static_cast<qint64>(bytes.size());
  if (file.write(bytes.data(), size) != size) {
    const std::string reason = file.errorString().toStdString();
    file.cancelWriting();
    throw FileError(path.string(), reason);
  }
  if (!file.commit()) throw FileError(path.string(), file.errorString().toStdString());
}

}  // namespace polvec
