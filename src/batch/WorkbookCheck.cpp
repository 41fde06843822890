#include "batch/WorkbookCheck.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unzip.h>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <QCoreApplication>
#include <QXmlStreamReader>
#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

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
  return static_cast<uint64_t>(fs.f_bavail) * fs.f_frsize;
}

QString Megabytes(uint64_t bytes, bool up) { return QString::number((bytes + (up ? 999999 : 0)) / 1000000); }

// A sheet has a cell every few dozen bytes and a row every thousand: both are
// found sixteen places at a time, not a search per cell.
constexpr char kRow[] = "<row r=\"";
constexpr size_t kRowLength = sizeof kRow - 1;

// The places i < n where "c>" starts; p[n] is read.
size_t CountCellEnds(const char* p, size_t n) {
  size_t count = 0;
  size_t i = 0;
#ifdef __SSE2__
  const __m128i c = _mm_set1_epi8('c');
  const __m128i gt = _mm_set1_epi8('>');
  const __m128i zero = _mm_setzero_si128();
  while (i + 16 <= n) {
    // Each lane counts up to 255 places, then the lanes are summed.
    __m128i lanes = zero;
    for (const size_t stop = i + 255 * 16; i + 16 <= n && i < stop; i += 16) {
      const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
      const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 1));
      lanes = _mm_sub_epi8(lanes, _mm_and_si128(_mm_cmpeq_epi8(here, c), _mm_cmpeq_epi8(next, gt)));
    }
    const __m128i sums = _mm_sad_epu8(lanes, zero);
    count += static_cast<size_t>(_mm_cvtsi128_si32(sums)) + static_cast<size_t>(_mm_extract_epi16(sums, 4));
  }
#endif
  for (; i < n; ++i) count += p[i] == 'c' && p[i + 1] == '>';
  return count;
}

// The first place in [from, end) where a whole "<row r=\"" starts, the text
// being `size` bytes; `end` when there is none.
size_t FindRowStart(const char* p, size_t from, size_t end, size_t size) {
  size_t i = from;
#ifdef __SSE2__
  const __m128i lt = _mm_set1_epi8('<');
  const __m128i r = _mm_set1_epi8('r');
  const __m128i o = _mm_set1_epi8('o');
  const __m128i w = _mm_set1_epi8('w');
  for (; i < end && i + 19 <= size; i += 16) {
    const auto at = [&](size_t k) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + k)); };
    unsigned starts = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_and_si128(_mm_and_si128(_mm_cmpeq_epi8(at(0), lt), _mm_cmpeq_epi8(at(1), r)),
                                        _mm_and_si128(_mm_cmpeq_epi8(at(2), o), _mm_cmpeq_epi8(at(3), w)))));
    for (; starts != 0; starts &= starts - 1) {
      const size_t start = i + static_cast<size_t>(__builtin_ctz(starts));
      if (start >= end) return end;
      if (start + kRowLength <= size && std::memcmp(p + start, kRow, kRowLength) == 0) return start;
    }
  }
#endif
  for (; i < end; ++i) {
    if (i + kRowLength <= size && std::memcmp(p + i, kRow, kRowLength) == 0) return i;
  }
  return end;
}

// Counts a worksheet's rows and cells as its XML streams past, in pieces.
class SheetCount {
 public:
  void add(const char* data, size_t size) {
    pending_.append(data, size);
    scan(pending_.size() > kTail ? pending_.size() - kTail : 0);
  }
  // After the last piece: true when the XML ends as a worksheet does.
  bool finish() {
    const std::string tail = pending_;
    scan(pending_.size());
    std::string_view end(tail);
    while (!end.empty() && (end.back() == '\n' || end.back() == '\r' || end.back() == ' ')) end.remove_suffix(1);
    return end.size() >= 12 && end.substr(end.size() - 12) == "</worksheet>";
  }
  unsigned rows() const { return rows_; }
  uint64_t cells() const { return cells_; }
  bool numbered() const { return numbered_; }

 private:
  // A piece's last bytes wait for the next, so that no tag is cut between them.
  static constexpr size_t kTail = 32;

  // Looks at the tags that start before `end`, and drops what is before it.
  void scan(size_t end) {
    const char* base = pending_.data();
    const size_t size = pending_.size();
    // A cell ends with "</c>", and no other tag ends with "c>" (a text's ">" is "&gt;").
    if (size > 0) cells_ += CountCellEnds(base, std::min(end, size - 1));
    for (size_t at = FindRowStart(base, 0, end, size); at < end; at = FindRowStart(base, at + kRowLength, end, size)) {
      const char* p = base + at + kRowLength;
      unsigned number = 0;
      while (p < base + size && *p >= '0' && *p <= '9') number = number * 10 + static_cast<unsigned>(*p++ - '0');
      // Rows go 1, 2, 3 ...: a lost piece of the sheet shows as a gap.
      if (number != ++rows_) numbered_ = false;
    }
    pending_.erase(0, end);
  }

  std::string pending_;
  unsigned rows_ = 0;
  uint64_t cells_ = 0;
  bool numbered_ = true;
};

struct ZipCloser {
  void operator()(void* zip) const { unzClose(zip); }
};

}  // namespace

WorkbookRoom WorkbookRoomFor(uint64_t subjects, bool withConcepts, unsigned sheetRows, bool normColumns) {
  const uint64_t conceptRows = kConceptRowsBytes + (normColumns ? kNormColumnsBytes : 0);
  const uint64_t perSubject = kSubjectRowBytes + (withConcepts ? conceptRows : 0);
  // The largest sheet: all the subjects' rows, or one sheet's worth.
  const uint64_t perSheet = std::max<uint64_t>(1, (sheetRows - 1) / (withConcepts ? kConceptCount : 1));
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
    if (std::sscanf(name, "xl/worksheets/sheet%d.xml", &sheet) == 1 && sheet >= 1 &&
        static_cast<size_t>(sheet) <= sheets.size() && part == QStringLiteral("xl/worksheets/sheet%1.xml").arg(sheet)) {
      --sheet;
    } else {
      sheet = -1;
    }
    if (unzOpenCurrentFile(zip.get()) != UNZ_OK) {
      Fail(target, Tr(QT_TRANSLATE_NOOP("SummaryXlsx", "the finished workbook is damaged: its part %1 cannot be read"))
                       .arg(part));
    }
    SheetCount count;
    QByteArray xml;  // the other parts are small: read whole and parsed
    int read;
    while ((read = unzReadCurrentFile(zip.get(), buffer.data(), static_cast<unsigned>(buffer.size()))) > 0) {
      if (sheet >= 0) {
        count.add(buffer.data(), static_cast<size_t>(read));
      } else {
        xml.append(buffer.data(), read);
      }
    }
    const int closed = unzCloseCurrentFile(zip.get());
    if (read < 0 || closed == UNZ_CRCERROR || closed != UNZ_OK) {
      Fail(target,
           closed == UNZ_CRCERROR
               ? Tr(QT_TRANSLATE_NOOP("SummaryXlsx",
                                      "the finished workbook is damaged: its part %1 does not match its checksum"))
                     .arg(part)
               : Tr(QT_TRANSLATE_NOOP("SummaryXlsx", "the finished workbook is damaged: its part %1 cannot be read"))
                     .arg(part));
    }
    if (sheet >= 0) {
      const WrittenSheet& written = sheets[static_cast<size_t>(sheet)];
      const QString sheetName = QString::fromStdString(written.name);
      if (!count.finish() || !count.numbered() || count.rows() != written.rows) {
        Fail(target, Tr(QT_TRANSLATE_NOOP(
                            "SummaryXlsx",
                            "the finished workbook is incomplete: the sheet \"%1\" holds %2 of the %3 rows written"))
                         .arg(sheetName)
                         .arg(std::min(count.rows(), written.rows))
                         .arg(written.rows));
      }
      if (count.cells() != written.cells) {
        Fail(target, Tr(QT_TRANSLATE_NOOP(
                            "SummaryXlsx",
                            "the finished workbook is incomplete: the sheet \"%1\" holds %2 of the %3 cells written"))
                         .arg(sheetName)
                         .arg(count.cells())
                         .arg(written.cells));
      }
      seen[static_cast<size_t>(sheet)] = true;
    } else if (part.endsWith(QLatin1String(".xml")) || part.endsWith(QLatin1String(".rels")) ||
               part.endsWith(QLatin1String(".vml"))) {
      QXmlStreamReader reader(xml);
      while (!reader.atEnd()) reader.readNext();
      if (reader.hasError()) {
        Fail(target, Tr(QT_TRANSLATE_NOOP("SummaryXlsx",
                                          "the finished workbook is damaged: its part %1 is not well-formed XML"))
                         .arg(part));
      }
    }
  }
  if (step != UNZ_END_OF_LIST_OF_FILE)
    Fail(target, Tr(QT_TRANSLATE_NOOP("SummaryXlsx", "the finished workbook cannot be read back as a zip file")));
  for (size_t s = 0; s < sheets.size(); ++s) {
    if (!seen[s]) {
      Fail(target,
           Tr(QT_TRANSLATE_NOOP("SummaryXlsx", "the finished workbook is incomplete: the sheet \"%1\" is missing"))
               .arg(QString::fromStdString(sheets[s].name)));
    }
  }
}

}  // namespace polvec::batch
