#include "NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace polvec {
namespace {

// True when x * 10^digits is an integer, i.e. the decimal expansion of x ends
// within `digits` places. x = m * 2^e with integer m; with e < 0 the product is
// m * 5^digits * 2^(digits + e), an integer exactly when m's trailing zero bits
// make up for the missing powers of two.
template <typename Float>
bool TerminatesWithin(Float x, int digits) {
  int exponent = 0;
  const Float fraction = std::frexp(x, &exponent);  // x = fraction * 2^exponent, fraction in [0.5, 1)
  constexpr int kBits = std::numeric_limits<Float>::digits;
  const auto mantissa = static_cast<uint64_t>(std::ldexp(fraction, kBits));
  if (mantissa == 0) return true;
  const int e = exponent - kBits;  // x = mantissa * 2^e
  if (e >= 0) return true;
  return __builtin_ctzll(mantissa) + digits >= -e;
}

// Adds one unit in the last place of a decimal string of digits and at most one
// separator-free full stop, carrying as far as needed ("9.99" -> "10.00").
void IncrementLastDigit(std::string& digits) {
  for (size_t i = digits.size(); i-- > 0;) {
    if (digits[i] == '.') continue;
    if (digits[i] != '9') {
      ++digits[i];
      return;
    }
    digits[i] = '0';
  }
  digits.insert(digits.begin(), '1');
}

// The general road: the library's exact digits, with its ties to even turned
// into ties away from zero.
template <typename Float>
void AppendFixedGeneral(std::string& out, Float value, int width, int precision, std::string_view separator) {
  const bool negative = std::signbit(value);
  const Float magnitude = std::fabs(value);
  char buffer[512];
  std::string digits;
  // The library rounds an exact tie to even; our reports round it away from zero.
  const auto longer = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::fixed, precision + 1);
  if (longer.ec == std::errc() && longer.ptr[-1] == '5' && TerminatesWithin(magnitude, precision + 1)) {
    digits.assign(buffer, longer.ptr - 1);
    if (!digits.empty() && digits.back() == '.') digits.pop_back();
    IncrementLastDigit(digits);
  } else {
    const auto plain = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::fixed, precision);
    digits.assign(buffer, plain.ptr);
  }
  std::string text;
  if (negative) text += '-';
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

// The report's numbers are small and have few decimals: then the magnitude
// times 10^precision, rounded half away from zero, is worked out exactly in
// integers (magnitude = mantissa * 2^e, so the product is mantissa * 10^p
// shifted right by -e, the bits shifted out deciding the rounding). This is the
// same number the general road prints, at a fraction of its cost. Returns false
// when the value is out of this road's range.
// magnitude = mantissa * 2^e with an integer mantissa.
void SplitBinary(double magnitude, uint64_t& mantissa, int& e) {
  uint64_t bits;
  std::memcpy(&bits, &magnitude, sizeof bits);
  const int biased = static_cast<int>(bits >> 52) & 0x7FF;
  mantissa = bits & ((uint64_t{1} << 52) - 1);
  if (biased == 0) {
    e = -1074;  // subnormal
  } else {
    mantissa |= uint64_t{1} << 52;
    e = biased - 1075;
  }
}
void SplitBinary(long double magnitude, uint64_t& mantissa, int& e) {
  int exponent = 0;
  const long double fraction = std::frexp(magnitude, &exponent);
  constexpr int kBits = std::numeric_limits<long double>::digits;
  mantissa = static_cast<uint64_t>(std::ldexp(fraction, kBits));
  e = exponent - kBits;
}

template <typename Float>
bool ScaledAndRounded(Float magnitude, int precision, uint64_t& scaled) {
  constexpr int kMaxPrecision = 9;  // 10^9 < 2^30: the product stays within 128 bits
  if (precision < 0 || precision > kMaxPrecision) return false;
  uint64_t mantissa = 0;
  int e = 0;  // magnitude = mantissa * 2^e
  SplitBinary(magnitude, mantissa, e);
  if (mantissa == 0) {
    scaled = 0;
    return true;
  }
  if (e > 0) return false;  // 2^53 (2^64 extended) and above: never in a report
  static constexpr uint64_t kPowers[kMaxPrecision + 1] = {1,      10,      100,      1000,      10000,
                                                          100000, 1000000, 10000000, 100000000, 1000000000};
  const int shift = -e;
  if (precision <= 3 && mantissa < (uint64_t{1} << 53)) {
    // A double with at most three decimals: mantissa * 10^p < 2^63, plain 64-bit arithmetic.
    const uint64_t product = mantissa * kPowers[precision];
    if (shift == 0) {
      scaled = product;
    } else if (shift >= 64) {
      scaled = 0;  // product < 2^63: below one half of a unit
    } else {
      const uint64_t rest = product & ((uint64_t{1} << shift) - 1);
      scaled = (product >> shift) + (rest >= (uint64_t{1} << (shift - 1)) ? 1 : 0);
    }
    return true;
  }
  const unsigned __int128 product = static_cast<unsigned __int128>(mantissa) * kPowers[precision];
  unsigned __int128 rounded;
  if (shift == 0) {
    rounded = product;
  } else if (shift > 120) {
    rounded = 0;  // product < 2^94: far below one half of a unit
  } else {
    const unsigned __int128 one = 1;
    const unsigned __int128 rest = product & ((one << shift) - 1);
    rounded = (product >> shift) + (rest >= (one << (shift - 1)) ? 1 : 0);
  }
  if (rounded > std::numeric_limits<uint64_t>::max()) return false;
  scaled = static_cast<uint64_t>(rounded);
  return true;
}

template <typename Float>
void AppendFixedImpl(std::string& out, Float value, int width, int precision, std::string_view separator) {
  if (std::isnan(value) || std::isinf(value)) {
    // Never produced by the analysis; kept readable rather than undefined.
    AppendPadLeft(out, std::isnan(value) ? "NAN" : (value < 0 ? "-INF" : "INF"), width);
    return;
  }
  uint64_t scaled = 0;
  if (!ScaledAndRounded(std::fabs(value), precision, scaled)) {
    AppendFixedGeneral(out, value, width, precision, separator);
    return;
  }
  // The digits, written from the right.
  char digitBuffer[24];
  char* const digitsEnd = digitBuffer + sizeof digitBuffer;
  char* digits = digitsEnd;
  do {
    *--digits = static_cast<char>('0' + scaled % 10);
    scaled /= 10;
  } while (scaled != 0);
  const auto length = static_cast<size_t>(digitsEnd - digits);
  const auto p = static_cast<size_t>(precision);
  // Below one unit the integer part is a lone 0 and the decimals take leading zeros: 0.05.
  const size_t integerDigits = length > p ? length - p : 1;
  const size_t leadingZeros = length < p ? p - length : 0;  // among the decimals
  const bool negative = std::signbit(value);
  const size_t separatorBytes = p > 0 ? separator.size() : 0;
  const size_t chars = negative + integerDigits + p + (p > 0 ? CharCount(separator) : 0);
  const size_t padding = width > 0 && chars < static_cast<size_t>(width) ? static_cast<size_t>(width) - chars : 0;

  // The whole field is put together here and appended at once.
  char field[128];
  const size_t bytes = padding + negative + integerDigits + separatorBytes + p;
  if (bytes > sizeof field) {
    out.append(padding, ' ');
    if (negative) out += '-';
    if (length > p) {
      out.append(digits, integerDigits);
    } else {
      out += '0';
    }
    if (p > 0) {
      out += separator;
      out.append(leadingZeros, '0');
      out.append(digits + (length > p ? integerDigits : 0), std::min(length, p));
    }
    return;
  }
  char* f = field;
  std::memset(f, ' ', padding);
  f += padding;
  if (negative) *f++ = '-';
  if (length > p) {
    std::memcpy(f, digits, integerDigits);
    f += integerDigits;
  } else {
    *f++ = '0';
  }
  if (p > 0) {
    std::memcpy(f, separator.data(), separatorBytes);
    f += separatorBytes;
    std::memset(f, '0', leadingZeros);
    f += leadingZeros;
    const size_t decimals = std::min(length, p);
    std::memcpy(f, digits + (length > p ? integerDigits : 0), decimals);
    f += decimals;
  }
  out.append(field, static_cast<size_t>(f - field));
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

}  // namespace polvec
