#pragma once
// The statistics of a norm set and of a subject read against it: the figures of
// a reference group, and a subject's z, T, sten and percentile rank.

#include <optional>
#include <vector>

#include "analysis/NormSet.h"

namespace polvec {

// The p-th quantile (0 <= p <= 1) of sorted values: linear interpolation between
// the order statistics at position (N - 1) p, the common default of statistics
// packages. `sorted` must not be empty.
double Quantile(const std::vector<double>& sorted, double p);

// N, mean, sample SD and the percentiles of kNormPercentiles. `values` is
// sorted in place; it must not be empty.
NormFigures DescribeNormValues(std::vector<double>& values);

// A subject's value read against a norm's figures.
struct NormStanding {
  std::optional<double> Z;  // none where the norm has no spread (SD 0 or N < 2)
  std::optional<double> T;  // 50 + 10 z
  std::optional<int> Sten;  // 1..10: 6 + floor(2 z), bounded
  // The percentile rank, 5..95, interpolated between the stored percentiles;
  // none below the 5th or above the 95th (Below / Above say which).
  std::optional<double> PercentileRank;
  bool Below5 = false;
  bool Above95 = false;
};

NormStanding StandingAgainst(double value, const NormFigures& norm);

}  // namespace polvec
