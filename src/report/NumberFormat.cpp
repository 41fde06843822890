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

// "%*.*f" from the rounded integer scaled = |value| x 10^precision: blanks, the
// sign, the integer digits (a lone 0 below one unit), the separator and the
// decimals with their leading zeros (0.05). Every report number comes through
// here, so it is inlined into its callers.
[[gnu::always_inline]] inline void AppendScaledField(std::string& out, uint64_t scaled, bool negative, int width,
                                                     int precision, std::string_view separator) {
  char digitBuffer[24];
  char* const digitsEnd = digitBuffer + sizeof digitBuffer;
  char* digits = digitsEnd;
  do {
    *--digits = static_cast<char>('0' + scaled % 10);
    scaled /= 10;
  } while (scaled != 0);
  const auto length = static_cast<size_t>(digitsEnd - digits);
  const auto p = static_cast<size_t>(precision);
  const size_t integerDigits = length > p ? length - p : 1;
  const size_t leadingZeros = length < p ? p - length : 0;  // among the decimals
  const size_t separatorBytes = p > 0 ? separator.size() : 0;
  const size_t signBytes = negative ? 1 : 0;
  const size_t chars = signBytes + integerDigits + p + (p > 0 ? CharCount(separator) : 0);
  const size_t padding = width > 0 && chars < static_cast<size_t>(width) ? static_cast<size_t>(width) - chars : 0;
  const size_t bytes = padding + signBytes + integerDigits + separatorBytes + p;

  // The field is put together on the stack and appended at once; a very wide
  // field or a long separator is written straight into `out` instead.
  char stackField[128];
  char* field = stackField;
  if (bytes > sizeof stackField) {
    out.resize(out.size() + bytes);
    field = out.data() + out.size() - bytes;
  }
  char* f = field;
  std::memset(f, ' ', padding);
  f += padding;
  if (negative) *f++ = '-';
  if (length > p) {
    std::memcpy(f, digits, integerDigits);
  } else {
    *f = '0';
  }
  f += integerDigits;
  if (p > 0) {
    std::memcpy(f, separator.data(), separatorBytes);
    f += separatorBytes;
    std::memset(f, '0', leadingZeros);
    f += leadingZeros;
    std::memcpy(f, digits + (length > p ? integerDigits : 0), std::min(length, p));
  }
  if (field == stackField) out.append(stackField, bytes);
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
  char buffer[32];
  const auto length = static_cast<size_t>(std::to_chars(buffer, buffer + sizeof buffer, value).ptr - buffer);
  // Digits and a sign: one byte, one character.
  if (width > 0 && length < static_cast<size_t>(width)) out.append(static_cast<size_t>(width) - length, ' ');
  out.append(buffer, length);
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
