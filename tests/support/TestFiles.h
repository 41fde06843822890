#pragma once
// The tests' reading and writing of whole files.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// The file's bytes; empty when it cannot be read (a missing file reads as empty).
inline QByteArray ReadFileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
inline QByteArray ReadFileBytes(const std::filesystem::path& path) {
  return ReadFileBytes(QFile::decodeName(QByteArray::fromStdString(path.string())));
}

// The file's bytes, or a mark naming it when it cannot be read: two missing
// files never compare equal, and a failed comparison shows which was missing.
inline QByteArray ReadFileOrMark(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QByteArray("<missing: ") + path.toUtf8() + ">";
  return file.readAll();
}

// The same as a standard string, for the tests that work in std::filesystem terms.
inline std::string ReadFileString(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes the file whole; false when it could not be written.
inline bool WriteFileBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
