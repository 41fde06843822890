#pragma once
// The three planes of two factors that the chart shows: pair 1 plots F1 against
// F2, pair 2 F1 against F3, pair 3 F2 against F3. The window's Chart items and
// the command line name a pair by its two factor digits, its pictures' file
// names end in " F12.gif" and the like.

#include <string_view>

namespace polvec {

struct FactorPair {
  int XFactor;              // 0..2, bottom axis
  int YFactor;              // 0..2, left axis
  int Tag;                  // 12, 13 or 23: the factor digits
  std::string_view Suffix;  // " F12": the end of a picture's file name before ".gif"
};
inline constexpr int kFactorPairCount = 3;

// Throws std::out_of_range for a pair other than 1..3.
const FactorPair& FactorPairOf(int pair);
// The pair whose Tag is `tag` (12, 13, 23), 0 for any other.
int FactorPairOfTag(int tag);
// The pair named by its digits on the command line ("12", "13", "23"), 0 for any other text.
int FactorPairOfDigits(std::string_view digits);

}  // namespace polvec
