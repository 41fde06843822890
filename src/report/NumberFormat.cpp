#include "report/NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "report/internal/ExactRounding.h"

namespace polvec {
namespace {

// Beyond the fast method's range: the exact digits as text, their full stop
// replaced by the separator, padded like any field.
template <typename Float>
void AppendFixedGeneral(std::string& out, Float value, int width, int precision, std::string_view separator) {
  const std::string digits = RoundedDigits(std::fabs(value), precision);
  std::string text;
  if (std::signbit(value)) text += '-';
  const size_t point = digits.find('.');
  if (point == std::string::npos) {
    text += digits;
  } else {
    text.append(digits, 0, point);
    text += separator;
    text.append(digits, point + 1);
  }
  AppendPadLeft(out, text, width);
}

// "%*.*f" from the rounded integer scaled = |value| x 10^precision, put together
// from its end: the decimals with their leading zeros (0.05), the separator, the
// integer digits (a lone 0 below one unit), the sign and the blanks. Every report
// number comes through here, so it is inlined into its callers.
[[gnu::always_inline]] inline void AppendScaledField(std::string& out, uint64_t scaled, bool negative, int width,
                                                     int precision, std::string_view separator) {
  const auto p = static_cast<size_t>(precision);
  const size_t padWidth = width > 0 ? static_cast<size_t>(width) : 0;
  // Twenty digits at most, a sign, the decimals, the separator and the blanks
  // (eight at least): on the stack unless the field is very wide or the
  // separator long.
  constexpr size_t kShortPadding = 8;
  const size_t mostBytes = 21 + p + separator.size() + std::max(padWidth, kShortPadding);
  char stackField[128];
  std::string wideField;
  char* end = stackField + sizeof stackField;
  if (mostBytes > sizeof stackField) {
    wideField.resize(mostBytes);
    end = wideField.data() + mostBytes;
  }
  char* f = end;
  size_t separatorChars = 0;
  if (p > 0) {
    for (size_t d = 0; d < p; ++d) {
      *--f = static_cast<char>('0' + scaled % 10);
      scaled /= 10;
    }
    if (separator.size() == 1) {
      *--f = separator[0];
      separatorChars = (static_cast<unsigned char>(separator[0]) & 0xC0) == 0x80 ? 0 : 1;
    } else {
      f -= separator.size();
      std::memcpy(f, separator.data(), separator.size());
      separatorChars = CharCount(separator);
    }
  }
  do {
    *--f = static_cast<char>('0' + scaled % 10);
    scaled /= 10;
  } while (scaled != 0);
  if (negative) *--f = '-';
  const size_t separatorBytes = p > 0 ? separator.size() : 0;
  const size_t chars = static_cast<size_t>(end - f) - separatorBytes + separatorChars;
  if (chars < padWidth) {
    const size_t padding = padWidth - chars;
    if (padding <= kShortPadding) {
      // Eight blanks in one store: the room before the field allows it.
      std::memcpy(f - kShortPadding, "        ", kShortPadding);
    } else {
      std::memset(f - padding, ' ', padding);
    }
    f -= padding;
  }
  out.append(f, static_cast<size_t>(end - f));
}

template <typename Float>
void AppendFixedImpl(std::string& out, Float value, int width, int precision, std::string_view separator) {
  if (std::isnan(value) || std::isinf(value)) {
    // Never produced by the analysis; kept readable rather than undefined.
    AppendPadLeft(out, std::isnan(value) ? "NAN" : (value < 0 ? "-INF" : "INF"), width);
    return;
  }
  uint64_t scaled = 0;
  if (ScaledAndRounded(std::fabs(value), precision, scaled)) {
    AppendScaledField(out, scaled, std::signbit(value), width, precision, separator);
  } else {
    AppendFixedGeneral(out, value, width, precision, separator);
  }
}

}  // namespace

size_t CharCount(std::string_view utf8) {
  // Every byte but the continuation bytes (10xxxxxx) starts a character; eight
  // bytes at a time, a continuation byte is one whose top bit is set and whose
  // next bit is clear.
  size_t continuations = 0;
  size_t i = 0;
  for (; i + 8 <= utf8.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, utf8.data() + i, sizeof word);
    // One bit per continuation byte, moved to the bottom of its byte; the
    // multiplication adds the eight bytes up into the top one.
    const uint64_t marks = (word & ~(word << 1) & 0x8080808080808080ULL) >> 7;
    continuations += static_cast<size_t>((marks * 0x0101010101010101ULL) >> 56);
  }
  for (; i < utf8.size(); ++i) continuations += (static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80;
  return utf8.size() - continuations;
}

void AppendPadLeft(std::string& out, std::string_view utf8, int width) {
  const size_t count = CharCount(utf8);
  if (width > 0 && count < static_cast<size_t>(width)) out.append(static_cast<size_t>(width) - count, ' ');
  out += utf8;
}

std::string PadLeft(std::string_view utf8, int width) {
  std::string out;
  AppendPadLeft(out, utf8, width);
  return out;
}

void AppendInt(std::string& out, long long value, int width) {
  // Room for up to eight blanks before the digits: the field is appended at once.
  constexpr size_t kShortPadding = 8;
  char buffer[kShortPadding + 24];
  char* const digits = buffer + kShortPadding;
  const auto length = static_cast<size_t>(std::to_chars(digits, buffer + sizeof buffer, value).ptr - digits);
  char* field = digits;
  // Digits and a sign: one byte, one character.
  if (width > 0 && length < static_cast<size_t>(width)) {
    const size_t padding = static_cast<size_t>(width) - length;
    if (padding <= kShortPadding) {
      std::memcpy(buffer, "        ", kShortPadding);
      field -= padding;
    } else {
      out.append(padding, ' ');
    }
  }
  out.append(field, length + static_cast<size_t>(digits - field));
}

std::string FormatInt(long long value, int width) {
  std::string out;
  AppendInt(out, value, width);
  return out;
}

void AppendFixed(std::string& out, double value, int width, int precision, std::string_view separator) {
  AppendFixedImpl(out, value, width, precision, separator);
}
void AppendFixed(std::string& out, long double value, int width, int precision, std::string_view separator) {
  AppendFixedImpl(out, value, width, precision, separator);
}

std::string FormatFixed(double value, int width, int precision, std::string_view separator) {
  std::string out;
  AppendFixed(out, value, width, precision, separator);
  return out;
}
std::string FormatFixed(long double value, int width, int precision, std::string_view separator) {
  std::string out;
  AppendFixed(out, value, width, precision, separator);
  return out;
}

std::string FormatFixedOrDash(const std::optional<double>& value, int width, int precision,
                              std::string_view separator) {
  return value ? FormatFixed(*value, width, precision, separator) : PadLeft("-", width);
}

}  // namespace polvec
