#pragma once
// The scrambled ".cry" data file: Windows-1251 text, CR LF line ends, every byte
// XORed with the six-letter key, the key running on from byte 0.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "model/Subject.h"

namespace polvec {

inline constexpr std::string_view kDefaultDataFileKey = "quibog";
// Lines 0..8 are the header, 9..40 the rating rows; nothing later is read.
inline constexpr int kDataFileLineCount = 41;
// A real data file has lines of a few dozen bytes; a longer line means the file
// is something else, and reading on would only eat memory.
inline constexpr size_t kMaxDataFileLineBytes = 1 << 20;

// The unscrambled text split at CR LF, each line as raw Windows-1251 bytes.
struct DataFileText {
  std::vector<std::string> Lines;
  // A line beyond the last reads as empty.
  const std::string& line(size_t index) const;
};

bool IsValidDataFileKey(std::string_view key);
// Throws InputError saying what a key must be unless `key` is one; `where` (the
// settings file, say) opens the message when given.
void RequireValidDataFileKey(std::string_view key, std::string_view where = {});

// Throws FileError when the file cannot be opened or read, or a line runs past
// kMaxDataFileLineBytes; throws InputError for a malformed key.
DataFileText LoadDataFile(const std::string& path, std::string_view key);
// The whole of a small regular file (a description, say): FileError for anything
// else (a FIFO or a device is never waited for) or for more than maxBytes.
std::string ReadRegularFile(const std::string& path, size_t maxBytes);
// The same steps on bytes already in memory (used by the file loader and the fuzzer).
DataFileText UnscrambleDataFile(std::string_view bytes, std::string_view key);

// A two-character rating field: leading blanks skipped, then an optional sign and
// decimal digits, or a hexadecimal number after "$" or "x"; anything else is 0.
int ConvertRatingField(std::string_view field);

// Fills the subject's texts, HeaderLines and all 576 ratings from a loaded file;
// the date as shown (ShownHeaderText), HeaderLines as the bytes stand.
void ApplyDataFile(const DataFileText& text, SubjectInfo& subject, RatingMatrix& ratings);

// What a writer of compatible data files takes: the nine header texts (UTF-8:
// date, code, full name, three label and value pairs) and the ratings.
struct DataFileContent {
  HeaderTexts Header;
  RatingMatrix Ratings;
};

// The scrambled bytes of a data file, laid out by LayOutHeader: blanks after the
// date, a label or a value where the key would otherwise spoil a later text.
// Throws InputError, naming the field and the character, when a text cannot be
// written so that it reads back (a control character or one outside
// Windows-1251, letters that no layout holds, a rating outside 0..99).
std::string BuildDataFileBytes(const DataFileContent& content, std::string_view key);

}  // namespace polvec
