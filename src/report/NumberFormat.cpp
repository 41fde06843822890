#include "NumberFormat.h"

#include <charconv>
#include <cmath>
#include <cstdint>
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

template <typename Float>
void AppendFixedImpl(std::string& out, Float value, int width, int precision, std::string_view separator) {
  if (std::isnan(value) || std::isinf(value)) {
    // Never produced by the analysis; kept readable rather than undefined.
    AppendPadLeft(out, std::isnan(value) ? "NAN" : (value < 0 ? "-INF" : "INF"), width);
    return;
  }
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

}  // namespace

size_t CharCount(std::string_view utf8) {
  size_t n = 0;
  for (char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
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
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  AppendPadLeft(out, std::string_view(buffer, static_cast<size_t>(result.ptr - buffer)), width);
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
