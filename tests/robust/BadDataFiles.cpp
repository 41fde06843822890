/*
 * Builds a table of damaged, odd and oversized data files, pairing a function that writes the file
 * with what the report, the distance file and the warning must then say. Helpers produce plain
 * text, scramble it and write it either from memory or in pieces. BadDataFiles() touches no disk
 * itself: an entry's file appears when its make function is called with a path. The same sample
 * subject underlies many of the entries and the two functions for a sound file at the end, so its
 * header lines, the expected report line and the file name P-17 must change together.
 */
#include "BadDataFiles.h"

#include <fstream>
#include <random>
#include <stdexcept>

#include "model/Cp1251.h"
#include "model/DataFile.h"

namespace polvec::testing {
namespace {

namespace fs = std::filesystem;
// Counted in binary units: 100 << 20 is 104,857,600 bytes.
constexpr uint64_t k100MB = 100ull << 20;

// A failed open leaves the stream in a failed state too, so the one check after the write reports
// both cases.
void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

// Streams `head` and then `filler` again and again up to `total` bytes.
void WriteLarge(const fs::path& path, const std::string& head, const std::string& filler, uint64_t total) {
  // Memory use stays at one filler block however large the total is. The last block is cut to fit,
  // so the file ends exactly at total unless head alone is longer, which is written whole. The
  // filler must not be empty, or the count would never advance.
  std::ofstream out(path, std::ios::binary);
  out.write(head.data(), static_cast<std::streamsize>(head.size()));
  for (uint64_t written = head.size(); written < total; written += filler.size()) {
    out.write(filler.data(), static_cast<std::streamsize>(std::min<uint64_t>(filler.size(), total - written)));
  }
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

// The generator's sequence for a given seed is fixed by the C++ standard, and taking its low byte
// avoids a distribution, whose results may differ between libraries. The same seed therefore gives
// the same file on every run.
std::string RandomBytes(size_t n, unsigned seed) {
  std::mt19937 generator(seed);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(generator() & 0xFF);
  return s;
}

// XOR with the key from byte 0: the scrambling of a data file.
std::string Scramble(const std::string& plain, std::string_view key = kDefaultDataFileKey) {
  // XOR undoes itself, so applying this twice with one key gives the plain text back. The key must
  // not be empty, because its length is the divisor.
  std::string s = plain;
  for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<char>(s[i] ^ key[i % key.size()]);
  return s;
}

// Eighteen ratings, each two characters wide, so 36 characters in all and every value within 1..7.
const char* const kRow = " 1 2 3 4 5 6 7 1 2 3 4 5 6 7 1 2 3 4";

// The plain Windows-1251 text of header lines and rating rows, CR LF after each.
std::string PlainText(const std::vector<std::string>& headerUtf8, const std::vector<std::string>& rows) {
  // Headers are converted from UTF-8, while rows are added as they are and so have to be ASCII.
  std::string plain;
  for (const std::string& line : headerUtf8) plain += EncodeCp1251(line) + "\r\n";
  for (const std::string& row : rows) plain += row + "\r\n";
  return plain;
}

// The header may be shorter than the content's own, leaving the later lines at their defaults, but
// must not be longer. Ratings count from 1 and follow 1 + (r + k) % 7, which stays within 1..7:
// concept 1 starts 3 4 5 6 7 1.
DataFileContent Subject(std::vector<std::string> header) {
  DataFileContent content;
  for (size_t i = 0; i < header.size(); ++i) content.Header[i] = header[i];
  for (int r = 1; r <= kConceptCount; ++r) {
    for (int k = 1; k <= kScaleCount; ++k) content.Ratings.set(r, k, static_cast<uint8_t>(1 + (r + k) % 7));
  }
  return content;
}

// Stored order is date, code, name, then three pairs of label and value.
const std::vector<std::string> kRealHeader = {"01.11.2007", "P-17", "Петров Петр", "Пол", "муж",
                                              "Возраст",    "34",   "Отдел",       "ОТК"};
// The report puts code and name before the date, although the file stores the date first.
const char* const kRealHeaderLine = "Код: P-17  ФИО: Петров Петр  Дата теста: 01.11.2007";
const char* const kEmptyHeaderLine = "Код:   ФИО:   Дата теста: ";

// The bytes are captured by value, so the function stays usable after the caller's string is gone.
std::function<void(const fs::path&)> Bytes(std::string bytes) {
  return [bytes](const fs::path& p) { WriteBytes(p, bytes); };
}
// Scrambling with the default key waits until the file is written; only the content is held until
// then.
std::function<void(const fs::path&)> Written(DataFileContent content) {
  return [content](const fs::path& p) { WriteBytes(p, BuildDataFileBytes(content, kDefaultDataFileKey)); };
}

}  // namespace

// Tests refer to an entry by its index and may call this again to fetch it, so the order and the
// contents must come out the same on each call. The fixed random seeds serve that too.
std::vector<BadDataFile> BadDataFiles() {
  std::vector<BadDataFile> files;
  auto add = [&](BadDataFile f) { files.push_back(std::move(f)); };

  // A file that cannot be read ends the command with the system's reason.
  add({.name = "missing data file", .make = [](const fs::path&) {}, .failure = "No such file or directory"});
  add({.name = "data file is a folder",
       .make = [](const fs::path& p) { fs::create_directory(p); },
       .failure = "Is a directory"});
  // 32 concepts by 18 scales make 576 ratings, and with no lines to read all of them count as 0.
  // The empty code gives the file stem "_".
  add({.name = "empty file",
       .make = Bytes(""),
       .header = kEmptyHeaderLine,
       .distanceFile = "_.DNorm.Polvec.txt",
       .warning = "576 of 576 ratings are outside 1..7 (first: concept 1, scale 1 = 0) and the code line is empty"
                  "; is this a Polvec data file, and is the key right?"});
  // "A" ^ "q" is "0": a test date of one character, nothing else.
  add({.name = "one byte",
       .make = Bytes("A"),
       .header = std::string(kEmptyHeaderLine) + "0",
       .distanceFile = "_.DNorm.Polvec.txt",
       .warning = "576 of 576 ratings are outside 1..7"});
  // The subject's code is noise here, so neither the whole header line nor the distance file's
  // name is stated.
  add({.name = "binary garbage",
       .make = Bytes(RandomBytes(64 * 1024, 6)),
       .headerStart = "Код: ",
       .warning = "ratings are outside 1..7"});
  // Every CR or LF becomes a scrambled line break, so all of it lands in line 0.
  add({.name = "only CR",
       .make = Bytes(std::string(10000, '\r')),
       .headerStart = kEmptyHeaderLine,
       .distanceFile = "_.DNorm.Polvec.txt",
       .warning = "576 of 576 ratings are outside 1..7"});
  add({.name = "only LF",
       .make = Bytes(std::string(10000, '\n')),
       .headerStart = kEmptyHeaderLine,
       .distanceFile = "_.DNorm.Polvec.txt",
       .warning = "576 of 576 ratings are outside 1..7"});
  // The header line of the real subject must be absent: finding it would mean that the text had
  // been read with the key it was written with, not the default one.
  add({.name = "scrambled with another key",
       .make = [](const fs::path& p) { WriteBytes(p, BuildDataFileBytes(Subject(kRealHeader), "abcdef")); },
       .headerStart = "Код: ",
       .reportLacks = {kRealHeaderLine},
       .warning = "ratings are outside 1..7"});
  // Unscrambling text that was never scrambled garbles it, so 32 valid rows still end in the
  // warning.
  add({.name = "plain text, not scrambled",
       .make = Bytes(PlainText(kRealHeader, std::vector<std::string>(32, kRow))),
       .headerStart = "Код: ",
       .reportLacks = {kRealHeaderLine},
       .warning = "ratings are outside 1..7"});
  // Two rating rows: concepts 3..32 are all 0.
  add({.name = "fewer than 41 lines",
       .make = Bytes(Scramble(PlainText(kRealHeader, {kRow, kRow}))),
       .header = kRealHeaderLine,
       .reportHolds = {"0.00  0.0  0.0  0.0  0.0  0.0  32. Моя лаборатория (отдел)"},
       .distanceFile = "P-17.DNorm.Polvec.txt",
       .warning = "540 of 576 ratings are outside 1..7 (first: concept 3, scale 1 = 0); is this a Polvec data file, "
                  "and is the key right?"});

  // Large files: only the first 41 lines are read, and a line is capped.
  const std::string realFile = BuildDataFileBytes(Subject(kRealHeader), kDefaultDataFileKey);
  // No warning is expected, which shows that the random tail is not taken for ratings. The data
  // file's bytes are captured by value because the function outlives this scope.
  add({.name = "100 MB: a data file and then random bytes",
       .make = [realFile](const fs::path& p) { WriteLarge(p, realFile, RandomBytes(1 << 20, 7), k100MB); },
       .header = kRealHeaderLine,
       .distanceFile = "P-17.DNorm.Polvec.txt"});
  add({.name = "100 MB without a line break",
       .make = [](const fs::path& p) { WriteLarge(p, "", std::string(1 << 20, 'A'), k100MB); },
       .failure = "longer than"});
  // Lines of the longest length allowed whose scrambled form repeats (a multiple of
  // the key's six bytes), so that the file holds 41 lines of almost 1 MB each.
  add({.name = "100 MB of lines just under the line cap",
       .make =
           [](const fs::path& p) {
             // The head is empty so that the first block starts at key byte 0, and a block length
             // divisible by six brings each later block back there. Otherwise the line ends in
             // later blocks would no longer unscramble to CR LF.
             WriteLarge(p, "", Scramble(std::string(kMaxDataFileLineBytes - 6, 'A') + "\r\n"), k100MB);
           },
       .headerStart = "Код: ",
       .warning = "ratings are outside 1..7"});
  add({.name = "100 MB sparse (zero bytes)",
       .make =
           [](const fs::path& p) {
             // resize_file needs an existing file, so an empty one is created first. The added
             // range reads as zero bytes without being written.
             std::ofstream(p).close();
             fs::resize_file(p, k100MB);
           },
       .header = kEmptyHeaderLine,
       .distanceFile = "_.DNorm.Polvec.txt",
       .warning = "the code line is empty"});

  // Ratings outside 1..7 reach the analysis as they are: 0, 10, and -1 stored as 255.
  {
    // Starts from 32 valid rows and replaces the first three, so 3 * 18 = 54 ratings are out of
    // range. Each value fills its two characters, which is why "10" and "-1" follow one another
    // without a space.
    std::vector<std::string> rows(32, kRow);
    rows[0].clear();
    for (int k = 0; k < 18; ++k) rows[0] += " 0";
    rows[1].clear();
    for (int k = 0; k < 18; ++k) rows[1] += "10";
    rows[2].clear();
    for (int k = 0; k < 18; ++k) rows[2] += "-1";
    // In the expected row for 255 two columns touch, because 255.0 takes up the full column width.
    add({.name = "ratings 0, 10 and 255",
         .make = Bytes(Scramble(PlainText(kRealHeader, rows))),
         .header = kRealHeaderLine,
         .reportHolds = {"255.0  0.0255.0  0.0   3. Общение с людьми", " 10.0  0.0 10.0  0.0   2. Мое прошлое",
                         "  0.0  0.0  0.0  0.0   1. Достижение успеха"},
         .distanceFile = "P-17.DNorm.Polvec.txt",
         .warning = "54 of 576 ratings are outside 1..7 (first: concept 1, scale 1 = 0); is this a Polvec data file, "
                    "and is the key right?"});
  }

  // Subject texts are text: marks, quotes and path separators stay as they are in
  // the report, and the distance file stays in Results.
  add({.name = "marks and quotes in the subject's texts",
       .make = Written(Subject({"#", "#9x$", "\"Иванов\" #051жирный$ $", "#351", "$", "#1", "#9x", "'q'", "\"$\""})),
       .header = "Код: #9x$  ФИО: \"Иванов\" #051жирный$ $  Дата теста: #",
       .reportHolds = {"    #351:        $", " #1:      #9x", "'q':      \"$\""},
       .distanceFile = "#9x$.DNorm.Polvec.txt"});
  // The leading dot and both slashes become underscores while the other dots stay, so ../../x
  // turns into _._.._x, a single name that is neither hidden nor a path.
  add({.name = "code ../../x",
       .make = Written(Subject({"d", "../../x", "n"})),
       .header = "Код: ../../x  ФИО: n  Дата теста: d",
       .distanceFile = "_._.._x.DNorm.Polvec.txt"});
  add({.name = "code a/b",
       .make = Written(Subject({"d", "a/b", "n"})),
       .header = "Код: a/b  ФИО: n  Дата теста: d",
       .distanceFile = "a_b.DNorm.Polvec.txt"});
  {
    // The report keeps all 10,000 characters, but the file name uses the first 200 of the code.
    // With the 17-character ending that makes 217, below the usual Linux limit of 255 bytes. The
    // name is built in a loop because its letter takes two bytes in UTF-8.
    const std::string longCode(10000, 'Z');
    std::string longName;
    for (int i = 0; i < 10000; ++i) longName += "Я";
    add({.name = "10,000-character texts",
         .make = Written(Subject({"d", longCode, longName})),
         .header = "Код: " + longCode + "  ФИО: " + longName + "  Дата теста: d",
         .distanceFile = std::string(200, 'Z') + ".DNorm.Polvec.txt"});
  }
  return files;
}

// The returned name comes from the code in kRealHeader and has to follow it if that changes.
std::string WriteGoodDataFile(const fs::path& path) {
  WriteBytes(path, BuildDataFileBytes(Subject(kRealHeader), kDefaultDataFileKey));
  return "P-17.DNorm.Polvec.txt";
}

// Uses the same Subject() call as the data file, so both describe identical ratings. The text
// stays in UTF-8: the header lines first, then one line of space-separated ratings for each
// concept.
std::string GoodSubjectDescription() {
  const DataFileContent content = Subject(kRealHeader);
  std::string text;
  for (const std::string& line : content.Header) text += line + "\n";
  for (int r = 1; r <= kConceptCount; ++r) {
    for (int k = 1; k <= kScaleCount; ++k) text += std::to_string(content.Ratings.at(r, k)) + " ";
    text += "\n";
  }
  return text;
}

}  // namespace polvec::testing
