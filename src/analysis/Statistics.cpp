/*
 * Rank and correlation helpers for lists paired by position. Spearman's coefficient is Pearson's
 * applied to the ranks of AverageRanks, so both share one rule for lists without spread. Sums run
 * in long double and are rounded to double only on return.
 */
#include "analysis/Statistics.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <stdexcept>

namespace polvec {
namespace {

// Compares exactly, without a tolerance; an empty list counts as equal.
bool AllEqual(std::span<const double> values) {
  return std::adjacent_find(values.begin(), values.end(), std::not_equal_to<>()) == values.end();
}

void RequireSameLength(std::span<const double> x, std::span<const double> y) {
  if (x.size() != y.size()) throw std::invalid_argument("lists of different lengths");
}

}  // namespace

// Ranks count from 1 for the smallest value, and equal values share the average of their
// positions: {3, 1, 3} gives {2.5, 1, 2.5}.
std::vector<double> AverageRanks(std::span<const double> values) {
  std::vector<size_t> order(values.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return values[a] < values[b]; });
  std::vector<double> ranks(values.size());
  for (size_t first = 0; first < order.size();) {
    size_t end = first + 1;
    while (end < order.size() && values[order[end]] == values[order[first]]) ++end;
    // Positions first..end-1 hold ranks first+1..end; their average is exact in binary.
    const double rank = static_cast<double>(first + 1 + end) / 2.0;
    for (size_t i = first; i < end; ++i) ranks[order[i]] = rank;
    // Continues after the whole group of ties, so each group is ranked once.
    first = end;
  }
  return ranks;
}

std::optional<double> PearsonCorrelation(std::span<const double> x, std::span<const double> y) {
  RequireSameLength(x, y);
  // A list without spread has no correlation; testing the values themselves
  // keeps rounding in the mean from inventing one.
  if (x.size() < 2 || AllEqual(x) || AllEqual(y)) return std::nullopt;
  const auto n = static_cast<long double>(x.size());
  long double sumX = 0, sumY = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    sumX += x[i];
    sumY += y[i];
  }
  const long double meanX = sumX / n, meanY = sumY / n;
  long double sxx = 0, syy = 0, sxy = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    const long double dx = x[i] - meanX, dy = y[i] - meanY;
    sxx += dx * dx;
    syy += dy * dy;
    sxy += dx * dy;
  }
  const long double r = sxy / std::sqrt(sxx * syy);
  // Rounding can carry r slightly past 1 for perfectly related lists, so it is held within the
  // range.
  return static_cast<double>(std::clamp(r, -1.0L, 1.0L));
}

std::optional<double> SpearmanCorrelation(std::span<const double> x, std::span<const double> y) {
  RequireSameLength(x, y);
  // Equal values get equal ranks, so a list without spread still ends as an empty result.
  const std::vector<double> rx = AverageRanks(x), ry = AverageRanks(y);
  return PearsonCorrelation(rx, ry);
}

double MeanAbsoluteDifference(std::span<const double> x, std::span<const double> y) {
  RequireSameLength(x, y);
  // Without this an empty list would divide by zero.
  if (x.empty()) return 0;
  long double sum = 0;
  // Widening x[i] makes the subtraction itself run in long double.
  for (size_t i = 0; i < x.size(); ++i) sum += std::fabs(static_cast<long double>(x[i]) - y[i]);
  return static_cast<double>(sum / static_cast<long double>(x.size()));
}

}  // namespace polvec
