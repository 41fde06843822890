/*
 * Estimates the disk space a workbook takes, refuses to start when a folder reports less, and
 * reads the finished zip back against the counts kept while it was written. WorkbookRoomFor()
 * turns the number of subjects into bytes, which CheckWorkbookRoom() compares with the free space.
 * VerifyWorkbook() walks the zip's members: sheets have their rows and cells counted, the XML
 * parts are parsed, and after the walk each expected sheet must have turned up. Failures are
 * thrown as FileError under the target's name, since the temporary file's would mean nothing to
 * the user.
 */
#include "batch/WorkbookCheck.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <unzip.h>

#include <QCoreApplication>
#include <QXmlStreamReader>
#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

#include "batch/SheetReadBack.h"
#include "model/FileError.h"
#include "model/QuestionnaireTables.h"

namespace polvec::batch {
namespace {

// Measured on made-up groups: a subject's row on "Subjects" is about 1 KB of
// XML, its 32 rows on "Concepts" about 28 KB (more with long paths), packed at
// the fastest level about a sixth of that. Rounded up.
constexpr uint64_t kSubjectRowBytes = 1500;
constexpr uint64_t kConceptRowsBytes = 30000;
// The norm's three z cells on each of the 32 rows, about 45 bytes a cell.
constexpr uint64_t kNormColumnsBytes = 5000;
constexpr uint64_t kPackedShare = 5;  // the zip: a fifth of the XML
constexpr uint64_t kFixedBytes = 1 << 20;

// Each text is marked where it stands (QT_TRANSLATE_NOOP), for the catalogue.
QString Tr(const char* text) { return QCoreApplication::translate("SummaryXlsx", text); }

[[noreturn]] void Fail(const std::string& target, const QString& reason) {
  throw FileError(target, reason.toStdString());
}

std::optional<uint64_t> FreeBytes(const std::filesystem::path& folder) {
  struct statvfs fs {};
  if (::statvfs(folder.c_str(), &fs) != 0) return std::nullopt;
  // f_bavail is what an unprivileged process may use, counted in units of f_frsize; the cast comes
  // first so that the product is taken in 64 bits.
  return static_cast<uint64_t>(fs.f_bavail) * fs.f_frsize;
}

// The need is rounded up and the free space down, so the message cannot show two equal numbers:
// 10,000,001 bytes needed with 10,000,000 free reads as 11 MB and 10 MB.
QString Megabytes(uint64_t bytes, bool up) { return QString::number((bytes + (up ? 999999 : 0)) / 1000000); }

struct ZipCloser {
  void operator()(void* zip) const { unzClose(zip); }
};

struct FdCloser {
  // The pointer is to the local descriptor itself, so nothing is deleted; the variable must
  // outlive the unique_ptr that holds its address.
  void operator()(const int* fd) const {
    if (*fd >= 0) ::close(*fd);
  }
};

// Reads a sheet's member in parts from its places, when it has some and is
// deflated; nothing, and nothing read, otherwise.
std::optional<PartsRead> ReadInParts(unzFile zip, const std::filesystem::path& file, const unz_file_info64& info,
                                     const std::vector<ZipRestart>& restarts, SheetTally& tally) {
  if (restarts.empty() || info.compression_method != Z_DEFLATED) return std::nullopt;
  int method = 0;
  int level = 0;
  // Opened raw (the last argument), only to learn where the member's compressed bytes begin: the
  // position is taken before anything is read. The parts are then read through a descriptor of
  // their own, not through the zip handle.
  if (unzOpenCurrentFile2(zip, &method, &level, 1) != UNZ_OK) return PartsRead::Unreadable;
  const ZPOS64_T offset = unzGetCurrentFileZStreamPos64(zip);
  unzCloseCurrentFile(zip);
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return PartsRead::Unreadable;
  const std::unique_ptr<const int, FdCloser> closer(&fd);
  return ReadSheetInParts(fd, offset, info.compressed_size, info.uncompressed_size, info.crc, restarts, tally);
}

}  // namespace

WorkbookRoom WorkbookRoomFor(uint64_t subjects, bool withConcepts, unsigned sheetRows, bool normColumns) {
  const uint64_t conceptRows = kConceptRowsBytes + (normColumns ? kNormColumnsBytes : 0);
  const uint64_t perSubject = kSubjectRowBytes + (withConcepts ? conceptRows : 0);
  // The largest sheet: all the subjects' rows, or one sheet's worth.
  const uint64_t perSheet = std::max<uint64_t>(1, (sheetRows - 1) / (withConcepts ? kConceptCount : 1));
  // The largest sheet is counted once more on top of all the rows. For 1000 subjects with concepts
  // and no norms, a full-size sheet has room for 32,767 subjects, so this is 30,000,000 bytes;
  // temporary becomes 31,500,000 + 30,000,000 + 1,048,576 = 62,548,576 and packed 6,300,000 +
  // 1,048,576 = 7,348,576. The minimum of 1 above keeps this term from vanishing when a sheet has
  // too few rows for one subject.
  const uint64_t largestSheet = std::min(subjects, perSheet) * (withConcepts ? conceptRows : kSubjectRowBytes);
  WorkbookRoom room;
  room.temporary = subjects * perSubject + largestSheet + kFixedBytes;
  room.packed = subjects * perSubject / kPackedShare + kFixedBytes;
  return room;
}

void CheckWorkbookRoom(const std::string& target, const std::filesystem::path& temporaryFolder,
                       const std::filesystem::path& zipFolder, const WorkbookRoom& room) {
  struct stat a {
  }, b{};
  // On one file system both needs draw on the same free bytes, so they are added up: with 62.5 MB
  // and 7.3 MB needed and 65 MB free, two separate checks would both pass. When a stat fails, the
  // folders are checked separately.
  const bool oneFileSystem =
      ::stat(temporaryFolder.c_str(), &a) == 0 && ::stat(zipFolder.c_str(), &b) == 0 && a.st_dev == b.st_dev;
  auto check = [&](const std::filesystem::path& folder, uint64_t needed) {
    const std::optional<uint64_t> free = FreeBytes(folder);
    if (!free || *free >= needed) return;  // a folder that cannot say is not refused here
    Fail(target, Tr(QT_TRANSLATE_NOOP(
                        "SummaryXlsx",
                        "not enough free space to write the workbook: it needs about %1 MB in %2 while it is written, "
                        "%3 MB are free"))
                     .arg(Megabytes(needed, true), QString::fromStdString(folder.string()), Megabytes(*free, false)));
  };
  if (oneFileSystem) {
    check(zipFolder, room.temporary + room.packed);
  } else {
    check(temporaryFolder, room.temporary);
    check(zipFolder, room.packed);
  }
}

void VerifyWorkbook(const std::filesystem::path& file, const std::string& target,
                    const std::vector<WrittenSheet>& sheets) {
  const std::unique_ptr<void, ZipCloser> zip(unzOpen64(file.c_str()));
  if (!zip) {
    Fail(target, Tr(QT_TRANSLATE_NOOP("SummaryXlsx", "the finished workbook cannot be read back as a zip file")));
  }
  std::vector<bool> seen(sheets.size(), false);
  std::vector<char> buffer(256 * 1024);
  int step = unzGoToFirstFile(zip.get());
  for (; step == UNZ_OK; step = unzGoToNextFile(zip.get())) {
    unz_file_info64 info{};
    char name[256];
    if (unzGetCurrentFileInfo64(zip.get(), &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) break;
    const QString part = QString::fromUtf8(name);
    int sheet = -1;
    // sscanf reports a match as soon as the number is read, whatever follows it, and takes
    // "sheet01" for 1; comparing with the rebuilt name rules such members out. Members count from
    // 1 and the vector from 0.
    if (std::sscanf(name, "xl/worksheets/sheet%d.xml", &sheet) == 1 && sheet >= 1 &&
        static_cast<size_t>(sheet) <= sheets.size() && part == QStringLiteral("xl/worksheets/sheet%1.xml").arg(sheet)) {
      --sheet;
    } else {
      sheet = -1;
    }
    // Does not return, as Fail() throws: the code after its calls may rely on the part having been
    // read.
    const auto damaged = [&](bool checksum) {
      Fail(target,
           checksum
               ? Tr(QT_TRANSLATE_NOOP("SummaryXlsx",
                                      "the finished workbook is damaged: its part %1 does not match its checksum"))
                     .arg(part)
               : Tr(QT_TRANSLATE_NOOP("SummaryXlsx", "the finished workbook is damaged: its part %1 cannot be read"))
                     .arg(part));
    };
    SheetTally tally;
    QByteArray xml;  // the other parts are small: read whole and parsed
    // A large sheet is read in parts side by side, from the places left for it.
    const std::optional<PartsRead> parts =
        sheet >= 0 ? ReadInParts(zip.get(), file, info, sheets[static_cast<size_t>(sheet)].restarts, tally)
                   : std::nullopt;
    if (parts) {
      if (*parts != PartsRead::Whole) damaged(*parts == PartsRead::ChecksumDiffers);
    } else {
      if (unzOpenCurrentFile(zip.get()) != UNZ_OK) damaged(false);
      SheetCount count;
      int read;
      while ((read = unzReadCurrentFile(zip.get(), buffer.data(), static_cast<unsigned>(buffer.size()))) > 0) {
        if (sheet >= 0) {
          count.add(buffer.data(), static_cast<size_t>(read));
        } else {
          xml.append(buffer.data(), read);
        }
      }
      // The checksum of a member read to its end is compared on closing, so a loop that ended
      // normally proves nothing until this result is checked too.
      const int closed = unzCloseCurrentFile(zip.get());
      if (read < 0 || closed != UNZ_OK) damaged(closed == UNZ_CRCERROR);
      tally = count.finish();
    }
    if (sheet >= 0) {
      const WrittenSheet& written = sheets[static_cast<size_t>(sheet)];
      const QString sheetName = QString::fromStdString(written.name);
      if (!tally.whole() || tally.rows != written.rows) {
        Fail(target, Tr(QT_TRANSLATE_NOOP(
                            "SummaryXlsx",
                            "the finished workbook is incomplete: the sheet \"%1\" holds %2 of the %3 rows written"))
                         .arg(sheetName)
                         .arg(std::min(tally.rows, written.rows))
                         .arg(written.rows));
      }
      // Rows alone would not show a cell lost inside a row. The writer leaves empty texts out of
      // its count, as they make no cell.
      if (tally.cells != written.cells) {
        Fail(target, Tr(QT_TRANSLATE_NOOP(
                            "SummaryXlsx",
                            "the finished workbook is incomplete: the sheet \"%1\" holds %2 of the %3 cells written"))
                         .arg(sheetName)
                         .arg(tally.cells)
                         .arg(written.cells));
      }
      seen[static_cast<size_t>(sheet)] = true;
    } else if (part.endsWith(QLatin1String(".xml")) || part.endsWith(QLatin1String(".rels")) ||
               part.endsWith(QLatin1String(".vml"))) {
      // Errors come up only as the parser reaches them, so the part is read through to its end;
      // atEnd() is also true after an error, which ends the loop.
      QXmlStreamReader reader(xml);
      while (!reader.atEnd()) reader.readNext();
      if (reader.hasError()) {
        Fail(target, Tr(QT_TRANSLATE_NOOP("SummaryXlsx",
                                          "the finished workbook is damaged: its part %1 is not well-formed XML"))
                         .arg(part));
      }
    }
  }
  // A complete walk ends with UNZ_END_OF_LIST_OF_FILE. The break above leaves step at UNZ_OK, so a
  // member whose header cannot be read fails here as well.
  if (step != UNZ_END_OF_LIST_OF_FILE)
    Fail(target, Tr(QT_TRANSLATE_NOOP("SummaryXlsx", "the finished workbook cannot be read back as a zip file")));
  // The walk sees only the members that exist; a sheet absent from the zip shows up only as an
  // entry never marked.
  for (size_t s = 0; s < sheets.size(); ++s) {
    if (!seen[s]) {
      Fail(target,
           Tr(QT_TRANSLATE_NOOP("SummaryXlsx", "the finished workbook is incomplete: the sheet \"%1\" is missing"))
               .arg(QString::fromStdString(sheets[s].name)));
    }
  }
}

}  // namespace polvec::batch
