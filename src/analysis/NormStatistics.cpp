#include "analysis/NormStatistics.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace polvec {

double Quantile(const std::vector<double>& sorted, double p) {
  const double position = static_cast<double>(sorted.size() - 1) * p;
  const double lower = std::floor(position);
  const auto i = static_cast<size_t>(lower);
  if (i + 1 >= sorted.size()) return sorted.back();
  const double fraction = position - lower;
  // At a whole position the order statistic itself, with no rounding of a product.
  if (fraction == 0) return sorted[i];
  return sorted[i] + fraction * (sorted[i + 1] - sorted[i]);
}

NormFigures DescribeNormValues(std::vector<double>& values) {
  std::sort(values.begin(), values.end());
  NormFigures figures;
  figures.N = values.size();
  const auto n = static_cast<long double>(values.size());
  long double sum = 0;
  for (double v : values) sum += v;
  const long double mean = sum / n;
  figures.Mean = static_cast<double>(mean);
  if (values.size() >= 2) {
    // Two passes: the deviations from the mean, so that equal values give exactly 0.
    long double squares = 0;
    for (double v : values) squares += (v - mean) * (v - mean);
    figures.SD = static_cast<double>(std::sqrt(squares / (n - 1)));
  }
  for (size_t k = 0; k < kNormPercentiles.size(); ++k) {
    figures.Percentiles[k] = Quantile(values, kNormPercentiles[k] / 100.0);
  }
  return figures;
}

namespace {

// Where the value stands among the stored percentiles; a value equal to a run of
// equal percentiles stands at the middle of their levels.
std::optional<double> InterpolatedRank(double value, const NormFigures& norm, bool& below, bool& above) {
  const auto& q = norm.Percentiles;
  const size_t last = q.size() - 1;
  if (value < q[0]) {
    below = true;
    return std::nullopt;
  }
  if (value > q[last]) {
    above = true;
    return std::nullopt;
  }
  size_t first = 0;
  while (first <= last && q[first] < value) ++first;
  if (first <= last && q[first] == value) {
    size_t end = first;
    while (end + 1 <= last && q[end + 1] == value) ++end;
    return (kNormPercentiles[first] + kNormPercentiles[end]) / 2.0;
  }
  // q[first - 1] < value < q[first]
  const double lowLevel = kNormPercentiles[first - 1];
  const double highLevel = kNormPercentiles[first];
  return lowLevel + (value - q[first - 1]) / (q[first] - q[first - 1]) * (highLevel - lowLevel);
}

}  // namespace

NormStanding StandingAgainst(double value, const NormFigures& norm) {
  NormStanding standing;
  if (norm.SD && *norm.SD > 0) {
    const double z = (value - norm.Mean) / *norm.SD;
    standing.Z = z;
    standing.T = 50 + 10 * z;
    const double sten = 6 + std::floor(2 * z);
    standing.Sten = static_cast<int>(std::clamp(sten, 1.0, 10.0));
  }
  if (norm.N > 0) standing.PercentileRank = InterpolatedRank(value, norm, standing.Below5, standing.Above95);
  return standing;
}

}  // namespace polvec
