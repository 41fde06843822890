/*
 * Turns a data file's scrambled bytes into lines and ratings, and builds such bytes from texts and
 * ratings. Reading takes two steps: LoadDataFile or UnscrambleDataFile pushes the bytes through an
 * Unscrambler, which splits them into lines, and ApplyDataFile then fills the subject and the
 * ratings from those lines. BuildDataFileBytes goes the other way and refuses any text the reader
 * would cut short or split. Both directions check the key first, because the XOR steps index into
 * it.
 */
#include "model/DataFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "model/Cp1251.h"
#include "model/DataFileLayout.h"
#include "model/FileError.h"
#include "model/InputError.h"
#include "model/MessageText.h"
#include "model/SystemError.h"

namespace polvec {
namespace {

// Feeds scrambled bytes through line-break normalisation, the stop at 0x00, the
// XOR and the split at CR LF, one chunk at a time, so that a huge file costs
// only its first 41 lines.
class Unscrambler {
 public:
  // The key is kept as a view, so the caller's characters must outlive this object, and it must
  // not be empty. One empty line is opened at once because put() appends to the last line.
  explicit Unscrambler(std::string_view key) : key_(key) { text_.Lines.emplace_back(); }

  // Returns false once nothing more is needed (a 0x00 seen or 41 lines complete).
  bool feed(std::string_view chunk) {
    for (char c : chunk) {
      if (done_) return false;
      // A CR waits for the byte after it, which may only arrive with the next chunk. CR LF gives
      // one break, a lone CR also one, and CR CR LF two: the second CR falls through and waits in
      // its turn.
      if (pendingCr_) {
        pendingCr_ = false;
        put('\r');
        put('\n');
        if (c == '\n') continue;  // the CR LF pair itself
      }
      if (c == '\0') {
        done_ = true;
      } else if (c == '\r') {
        pendingCr_ = true;
      } else if (c == '\n') {
        put('\r');
        put('\n');
      } else {
        put(c);
      }
    }
    return !done_;
  }

  // A CR at the very end of the input has no next byte to release it, so its break is put here.
  // The text is moved out: call this once, after the last feed().
  DataFileText finish() {
    if (pendingCr_ && !done_) {
      pendingCr_ = false;
      put('\r');
      put('\n');
    }
    return std::move(text_);
  }

  bool lineTooLong() const { return tooLong_; }

 private:
  void put(char scrambled) {
    if (done_) return;
    // The key repeats over the whole text: its letter for this byte, without a division.
    const char plain = static_cast<char>(scrambled ^ key_[keyIndex_]);
    if (++keyIndex_ == key_.size()) keyIndex_ = 0;
    std::string& line = text_.Lines.back();
    // Split at CR LF in the plain text; a lone CR or LF stays part of its line.
    if (plain == '\n' && !line.empty() && line.back() == '\r') {
      // With the key "quibog" an empty first line is stored as 0x7C 0x7F, that is CR ^ 'q' and LF
      // ^ 'u'.
      line.pop_back();
      // The 41st line is complete at its CR LF, so no 42nd is opened. A last line without a line
      // end simply stays in Lines.
      if (static_cast<int>(text_.Lines.size()) == kDataFileLineCount) {
        done_ = true;
        return;
      }
      text_.Lines.emplace_back();
      return;
    }
    if (line.size() >= kMaxDataFileLineBytes) {
      tooLong_ = true;
      done_ = true;
      return;
    }
    line += plain;
  }

  std::string_view key_;
  DataFileText text_;
  size_t keyIndex_ = 0;  // the byte's place in the text, modulo the key's length
  bool pendingCr_ = false;
  bool done_ = false;
  bool tooLong_ = false;
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

const std::string& DataFileText::line(size_t index) const {
  static const std::string kEmpty;
  return index < Lines.size() ? Lines[index] : kEmpty;
}

namespace {

std::string LineTooLong() {
  return QCoreApplication::translate("DataFile", "a line is longer than %1 bytes: this is not a Polvec data file")
      .arg(kMaxDataFileLineBytes)
      .toStdString();
}

}  // namespace

bool IsValidDataFileKey(std::string_view key) {
  if (key.size() != 6) return false;
  for (char c : key) {
    if (c < 'a' || c > 'z') return false;
  }
  return true;
}

void RequireValidDataFileKey(std::string_view key, std::string_view where) {
  if (IsValidDataFileKey(key)) return;
  std::string message(where);
  if (!message.empty()) message += ": ";
  message +=
      QCoreApplication::translate("DataFile", "the data file key must be six lowercase Latin letters, not \"%1\"")
          .arg(QString::fromStdString(Cut(key)))
          .toStdString();
  throw InputError(message);
}

DataFileText UnscrambleDataFile(std::string_view bytes, std::string_view key) {
  RequireValidDataFileKey(key);
  Unscrambler unscrambler(key);
  unscrambler.feed(bytes);
  if (unscrambler.lineTooLong()) {
    throw InputError(LineTooLong());
  }
  return unscrambler.finish();
}

namespace {

// Opened without waiting, so that a FIFO or a device named like a data file
// cannot hang the command, and kept only when it is a regular file.
std::unique_ptr<std::FILE, int (*)(std::FILE*)> OpenRegularFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) throw FileError(path, SystemErrorText(errno));
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const int error = S_ISDIR(st.st_mode) ? EISDIR : 0;
    ::close(fd);
    throw FileError(path, error ? SystemErrorText(error)
                                : QCoreApplication::translate("DataFile", "not a regular file").toStdString());
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  // Cleared so that a failure of fdopen that sets no errno is reported as EIO, not with a stale
  // reason. After such a failure the descriptor is still ours to close; after success fclose
  // closes it.
  errno = 0;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(::fdopen(fd, "rb"), &std::fclose);
  if (!file) {
    const int error = errno;
    ::close(fd);
    throw FileError(path, SystemErrorText(error ? error : EIO));
  }
  return file;
}

}  // namespace

std::string ReadRegularFile(const std::string& path, size_t maxBytes) {
  const auto file = OpenRegularFile(path);
  std::string bytes;
  char buffer[64 * 1024];
  for (;;) {
    const size_t n = std::fread(buffer, 1, sizeof buffer, file.get());
    if (n == 0) {
      if (std::ferror(file.get())) throw FileError(path, SystemErrorText(errno ? errno : EIO));
      return bytes;
    }
    // Tested before the append, so the string never grows past maxBytes; a file of exactly
    // maxBytes is accepted.
    if (bytes.size() + n > maxBytes) {
      throw FileError(path,
                      QCoreApplication::translate("DataFile", "larger than %1 bytes").arg(maxBytes).toStdString());
    }
    bytes.append(buffer, n);
  }
}

// A malformed key is reported before the file is opened, even if the file does not exist. An
// overlong line is a FileError here because the path is known; UnscrambleDataFile has no path and
// throws InputError.
DataFileText LoadDataFile(const std::string& path, std::string_view key) {
  RequireValidDataFileKey(key);
  const auto file = OpenRegularFile(path);
  Unscrambler unscrambler(key);
  char buffer[64 * 1024];
  for (;;) {
    const size_t n = std::fread(buffer, 1, sizeof buffer, file.get());
    if (n == 0) {
      if (std::ferror(file.get())) throw FileError(path, SystemErrorText(errno ? errno : EIO));
      break;
    }
    if (!unscrambler.feed(std::string_view(buffer, n))) break;
  }
  if (unscrambler.lineTooLong()) {
    throw FileError(path, LineTooLong());
  }
  return unscrambler.finish();
}

// " 5" gives 5, "-3" gives -3 and "$A" gives 10, but "5 " gives 0, since a blank after the digits
// is not skipped.
int ConvertRatingField(std::string_view field) {
  size_t i = 0;
  while (i < field.size() && field[i] == ' ') ++i;
  if (i == field.size()) return 0;
  bool negative = false;
  if (field[i] == '+' || field[i] == '-') {
    negative = field[i] == '-';
    ++i;
  }
  int base = 10;
  if (i < field.size() && (field[i] == '$' || field[i] == 'x' || field[i] == 'X')) {
    base = 16;
    ++i;
  }
  if (i == field.size()) return 0;
  int value = 0;
  for (; i < field.size(); ++i) {
    const int d = HexDigit(field[i]);
    // HexDigit accepts letters whatever the base, so in a decimal field 'A' arrives as 10 and is
    // refused here.
    if (d < 0 || d >= base) return 0;
    value = value * base + d;
  }
  return negative ? -value : value;
}

void ApplyDataFile(const DataFileText& text, SubjectInfo& subject, RatingMatrix& ratings) {
  subject.TestDate = ShownHeaderText(text.line(kHeaderDateLine), kHeaderDateLine);
  subject.Code = DecodeCp1251(text.line(kHeaderCodeLine));
  subject.FullName = DecodeCp1251(text.line(kHeaderNameLine));
  for (size_t i = 0; i < kHeaderLineCount; ++i) subject.HeaderLines[i] = text.line(i);
  for (int r = 1; r <= kConceptCount; ++r) {
    const std::string& row = text.line(static_cast<size_t>(8 + r));
    for (int k = 1; k <= kScaleCount; ++k) {
      const size_t start = static_cast<size_t>(2 * k - 2);
      // Scale k takes columns 2k-2 and 2k-1, so scale 3 takes 4 and 5. A short or absent row gives
      // an empty field, hence 0; substr past the end would throw.
      const std::string_view field = start < row.size() ? std::string_view(row).substr(start, 2) : std::string_view();
      // Kept as one byte: "-1" becomes 255, which still lies outside 1..7 for CheckDataFile to
      // count.
      ratings.set(r, k, static_cast<uint8_t>(ConvertRatingField(field) & 0xFF));
    }
  }
}

std::string BuildDataFileBytes(const DataFileContent& content, std::string_view key) {
  RequireValidDataFileKey(key);
  HeaderTextLines encoded;
  for (size_t i = 0; i < kHeaderLineCount; ++i) {
    // Must come before the encoding, which would turn such a character into '?' without an error.
    const std::string character = FirstUnstorableCharacter(content.Header[i]);
    if (!character.empty()) throw InputError(UnstorableCharacterMessage(i, character));
    encoded[i] = EncodeCp1251(content.Header[i]);
  }
  // Laid out on the encoded bytes, because the key moves on by one letter per byte, not per UTF-8
  // unit.
  const HeaderLayout layout = LayOutHeader(encoded, key);
  if (!layout.holds()) throw InputError(UnstorableLettersMessage(layout, content.Header, key));
  std::string plain;
  for (size_t i = 0; i < kHeaderLineCount; ++i) {
    plain += encoded[i];
    plain.append(layout.TrailingBlanks[i], ' ');
    plain += "\r\n";
  }
  for (int r = 1; r <= kConceptCount; ++r) {
    for (int k = 1; k <= kScaleCount; ++k) {
      const int v = content.Ratings.at(r, k);
      if (v > 99) {
        throw InputError(QCoreApplication::translate("DataFile", "rating %1 does not fit a two-character field")
                             .arg(v)
                             .toStdString());
      }
      // The tens place is a blank below 10: 7 is written " 7", 0 as " 0" and 12 as "12".
      plain += v >= 10 ? static_cast<char>('0' + v / 10) : ' ';
      plain += static_cast<char>('0' + v % 10);
    }
    plain += "\r\n";
  }
  // Digits, blanks and line ends never scramble to a byte the reader stops at,
  // and the layout has placed every text; this is the last word on both.
  std::string scrambled(plain.size(), '\0');
  for (size_t i = 0; i < plain.size(); ++i) {
    // The key runs on across line ends, as in Unscrambler::put. A plain 'q' under the key letter
    // 'q' would give 0x00, where the reader stops.
    const char s = static_cast<char>(plain[i] ^ key[i % key.size()]);
    if (s == '\0' || s == '\r' || s == '\n') {
      throw std::logic_error("a data file byte scrambles to a line break or a zero byte");
    }
    scrambled[i] = s;
  }
  return scrambled;
}

}  // namespace polvec
