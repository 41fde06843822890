#pragma once
// The digits of a "%.*f" field, rounded half away from zero on the exact binary
// value. The field part (NumberFormat) lays them out.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

namespace polvec {

// magnitude = mantissa * 2^e with an integer mantissa. A double is split by its
// bits; an extended long double through frexp, which is exact.
inline void SplitBinary(double magnitude, uint64_t& mantissa, int& e) {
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

inline void SplitBinary(long double magnitude, uint64_t& mantissa, int& e) {
  int exponent = 0;
  const long double fraction = std::frexp(magnitude, &exponent);
  constexpr int kBits = std::numeric_limits<long double>::digits;
  mantissa = static_cast<uint64_t>(std::ldexp(fraction, kBits));
  e = exponent - kBits;
}

inline constexpr int kMaxPrecision = 9;  // 10^9 < 2^30: the product stays within 128 bits
inline constexpr uint64_t kPowersOfTen[kMaxPrecision + 1] = {1,      10,      100,      1000,      10000,
                                                             100000, 1000000, 10000000, 100000000, 1000000000};

// magnitude x 10^precision rounded half away from zero, worked out exactly in
// integers (the report's numbers are small and have few decimals): the product
// mantissa x 10^p shifted right by -e, the bits shifted out deciding the
// rounding (half or more rounds up). Empty when the value is out of this fast
// method's range (false): precision above 9, 2^53 and more, a result beyond 64 bits.
// Inline, because every report number goes through it.
template <typename Float>
inline bool ScaledAndRounded(Float magnitude, int precision, uint64_t& scaled) {
  if (precision < 0 || precision > kMaxPrecision) return false;
  uint64_t mantissa = 0;
  int e = 0;
  SplitBinary(magnitude, mantissa, e);
  scaled = 0;
  if (mantissa == 0) return true;
  if (e > 0) return false;  // 2^53 (2^64 extended) and above: never in a report
  const auto shift = static_cast<unsigned>(-e);
  const uint64_t power = kPowersOfTen[precision];
  if (precision <= 3 && mantissa < (uint64_t{1} << 53)) {
    // A double with at most three decimals: mantissa * 10^p < 2^63, plain 64-bit arithmetic.
    const uint64_t product = mantissa * power;
    if (shift == 0) {
      scaled = product;
    } else if (shift < 64) {  // from 64 on, product < 2^63 is below one half of a unit
      const uint64_t rest = product & ((uint64_t{1} << shift) - 1);
      scaled = (product >> shift) + (rest >= (uint64_t{1} << (shift - 1)) ? 1 : 0);
    }
    return true;
  }
  const unsigned __int128 product = static_cast<unsigned __int128>(mantissa) * power;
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

// The same digits for any finite magnitude, with a full stop before the
// decimals ("123.45", "7" for precision 0): the standard library's exact digits,
// an exact tie rounded away from zero instead of to even.
std::string RoundedDigits(double magnitude, int precision);
std::string RoundedDigits(long double magnitude, int precision);

}  // namespace polvec
