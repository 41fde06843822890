#pragma once
// A file name as Qt holds it (QString) and as the file system and the core take
// it (std::filesystem::path): the bytes of the locale's file-name encoding, so
// that a name that is not valid UTF-8 comes back as it went.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <filesystem>

namespace polvec {

inline std::filesystem::path FsPath(const QString& path) {
  return std::filesystem::path(QFile::encodeName(path).toStdString());
}

inline QString QtPath(const std::filesystem::path& path) {
  return QFile::decodeName(QByteArray::fromStdString(path.string()));
}

}  // namespace polvec
