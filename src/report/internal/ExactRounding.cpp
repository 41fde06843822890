#include "report/internal/ExactRounding.h"

#include <charconv>

namespace polvec {
namespace {

// True when x * 10^digits is an integer, i.e. the decimal expansion of x ends
// within `digits` places. x = m * 2^e with integer m; with e < 0 the product is
// m * 5^digits * 2^(digits + e), an integer exactly when m's trailing zero bits
// make up for the missing powers of two.
template <typename Float>
bool TerminatesWithin(Float x, int digits) {
  uint64_t mantissa = 0;
  int e = 0;
  SplitBinary(x, mantissa, e);
  if (mantissa == 0 || e >= 0) return true;
  return __builtin_ctzll(mantissa) + digits >= -e;
}

// Adds one unit in the last place of a string of digits with at most one full
// stop, carrying as far as needed ("9.99" -> "10.00").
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
std::string RoundedDigitsImpl(Float magnitude, int precision) {
  char buffer[512];
  // One more digit than asked for shows an exact tie: a 5 that ends the expansion.
  const auto longer = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::fixed, precision + 1);
  if (longer.ec == std::errc() && longer.ptr[-1] == '5' && TerminatesWithin(magnitude, precision + 1)) {
    std::string digits(buffer, longer.ptr - 1);
    if (!digits.empty() && digits.back() == '.') digits.pop_back();
    IncrementLastDigit(digits);
    return digits;
  }
  const auto plain = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::fixed, precision);
  return std::string(buffer, plain.ptr);
}

}  // namespace

std::string RoundedDigits(double magnitude, int precision) { return RoundedDigitsImpl(magnitude, precision); }
std::string RoundedDigits(long double magnitude, int precision) { return RoundedDigitsImpl(magnitude, precision); }

}  // namespace polvec
