/*
 * One constant table serves every lookup: the two searches walk the pairs through FactorPairOf and
 * give 0 when nothing matches.
 */
#include "model/FactorPairs.h"

#include <array>
#include <stdexcept>
#include <string>

namespace polvec {
namespace {

constexpr std::array<FactorPair, kFactorPairCount> kFactorPairs{{
    {0, 1, 12, " F12"},
    {0, 2, 13, " F13"},
    {1, 2, 23, " F23"},
}};

}  // namespace

const FactorPair& FactorPairOf(int pair) {
  if (pair < 1 || pair > kFactorPairCount) throw std::out_of_range("factor pair " + std::to_string(pair));
  // Pairs count from 1 and the table from 0: pair 3 reads row 2.
  return kFactorPairs[static_cast<size_t>(pair - 1)];
}

int FactorPairOfTag(int tag) {
  for (int pair = 1; pair <= kFactorPairCount; ++pair) {
    if (FactorPairOf(pair).Tag == tag) return pair;
  }
  return 0;
}

int FactorPairOfDigits(std::string_view digits) {
  for (int pair = 1; pair <= kFactorPairCount; ++pair) {
    // The whole text must match, so "012" gives 0.
    if (digits == std::to_string(FactorPairOf(pair).Tag)) return pair;
  }
  return 0;
}

}  // namespace polvec
