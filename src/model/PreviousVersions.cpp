/*
 * Keeps copies of replaced data files in one folder, each as a .cry file with a .json note of the
 * same stem. The object holds only the folder's path: keep writes such a pair, remove deletes it,
 * and list builds its entries anew from what lies in the folder. KeptAt ties them together, as
 * keep writes it to the note and list sorts by it.
 */
#include "model/PreviousVersions.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <chrono>
#include <system_error>
#include <tuple>

#include "model/AtomicFile.h"
#include "model/FileError.h"
#include "model/FsPath.h"
#include "model/SystemError.h"

namespace polvec {
namespace {

constexpr int kNoteFormat = 1;
constexpr qint64 kNoteLimit = 1 << 16;

// Only the last extension is replaced, so dots in the data file's own stem survive and each
// version has its own note.
std::filesystem::path NoteOf(std::filesystem::path version) { return version.replace_extension(".json"); }

}  // namespace

VersionFolder::Entry VersionFolder::keep(const std::filesystem::path& source, std::string_view bytes) const {
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  if (ec) throw FileError(folder_.string(), SystemErrorText(ec.value()));
  const QDateTime now = QDateTime::currentDateTime();
  // The date and time sort the versions of one file; no colon, which some file systems refuse.
  const std::string base =
      source.stem().string() + '-' + now.toString(QStringLiteral("yyyy-MM-dd HH-mm-ss")).toStdString();
  Entry entry;
  // The note outlives this run, and a relative name would mean another file under another working
  // directory.
  entry.Source = std::filesystem::absolute(source, ec);
  entry.KeptAt = now.toString(Qt::ISODate).toStdString();
  entry.File = folder_ / (base + ".cry");
  // Versions of one stem kept within the same second would share a name, so the second gets " (2)"
  // and the next " (3)". The note's name must be free too, or a note left alone would be
  // overwritten.
  for (int n = 2; std::filesystem::exists(entry.File, ec) || std::filesystem::exists(NoteOf(entry.File), ec); ++n)
    entry.File = folder_ / (base + " (" + std::to_string(n) + ").cry");

  QJsonObject note;
  note.insert(QStringLiteral("format"), kNoteFormat);
  note.insert(QStringLiteral("source"), QtPath(entry.Source));
  note.insert(QStringLiteral("keptAt"), QString::fromStdString(entry.KeptAt));
  // The note first: a version is never listed without the file it belongs to.
  WriteFileAtomically(NoteOf(entry.File), QJsonDocument(note).toJson().toStdString());
  try {
    WriteFileAtomically(entry.File, bytes);
  } catch (const FileError&) {
    // The removal reports into ec instead of throwing, so the caller gets the error of the failed
    // write.
    std::filesystem::remove(NoteOf(entry.File), ec);
    throw;
  }
  return entry;
}

void VersionFolder::remove(const Entry& version) const {
  std::error_code ec;
  std::filesystem::remove(version.File, ec);
  std::filesystem::remove(NoteOf(version.File), ec);
}

std::vector<VersionFolder::Entry> VersionFolder::list() const {
  std::vector<Entry> versions;
  std::error_code ec;
  for (const auto& item : std::filesystem::directory_iterator(folder_, ec)) {
    if (!item.is_regular_file(ec) || item.path().extension() != ".cry") continue;
    Entry entry;
    entry.File = item.path();
    QFile note(QtPath(NoteOf(item.path())));
    // A note over 65536 bytes, one that is not JSON or one of another format counts as missing.
    if (note.open(QIODevice::ReadOnly) && note.size() <= kNoteLimit) {
      const QJsonObject object = QJsonDocument::fromJson(note.readAll()).object();
      if (object.value(QStringLiteral("format")).toInt() == kNoteFormat) {
        entry.Source = FsPath(object.value(QStringLiteral("source")).toString());
        entry.KeptAt = object.value(QStringLiteral("keptAt")).toString().toStdString();
      }
    }
    // A version without its note is still listed, by its own date.
    if (entry.KeptAt.empty()) {
      // If the file's time cannot be read either, KeptAt stays empty and the version sorts last.
      const auto written = std::filesystem::last_write_time(item.path(), ec);
      if (!ec) {
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
            std::chrono::file_clock::to_sys(written).time_since_epoch());
        entry.KeptAt = QDateTime::fromSecsSinceEpoch(seconds.count()).toString(Qt::ISODate).toStdString();
      }
    }
    versions.push_back(std::move(entry));
  }
  // The swapped operands put the largest KeptAt first. ISO dates begin with the year, so comparing
  // them as text compares them as dates; File settles equal times.
  std::sort(versions.begin(), versions.end(),
            [](const Entry& a, const Entry& b) { return std::tie(b.KeptAt, b.File) < std::tie(a.KeptAt, a.File); });
  return versions;
}

}  // namespace polvec
