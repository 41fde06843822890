/*
 * Collects subjects one at a time and turns the totals into a GroupDescription. `add` keeps only
 * integer sums and the codes of subjects showing a sign; `describe` derives the means, SDs, mean
 * distances and ranking from them. Integer addition is exact, so the figures do not depend on the
 * order in which subjects are added, and `order` restores the sequence of the codes. `describe`
 * changes no state, so more subjects may be added after it.
 */
#include "analysis/GroupSummary.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "analysis/ReliabilityRules.h"

namespace polvec {
namespace {

// Distances are summed as whole multiples of 2^-40, because adding doubles would round differently
// for a different order. A distance of 1.5 is stored as 1649267441664.
constexpr int kDistanceBits = 40;

// The signs the subject's own report shows, with the report's thresholds.
std::array<bool, kGroupSignCount> SignsOf(const RatingMatrix& ratings, const AnalysisResults& results) {
  std::array<bool, kGroupSignCount> signs{};
  signs[static_cast<size_t>(GroupSign::MeanF1Above5)] = IsHighMeanF1(results.FactorMean[0]);
  signs[static_cast<size_t>(GroupSign::MeanF1Below4_4)] = IsLowMeanF1(results.FactorMean[0]);
  // Totals the wide factors over all concepts, since the rule for random choice judges the whole
  // count. A single uniform concept is enough for the validity sign.
  int wide = 0;
  bool uniform = false;
  for (size_t c = 0; c < kConceptCount; ++c) {
    wide += WideFactors(results, c);
    uniform = uniform || UniformRating(ratings, c) != 0;
  }
  signs[static_cast<size_t>(GroupSign::WideSpreadOver50)] = PointsToRandomChoice(wide);
  signs[static_cast<size_t>(GroupSign::ValidityLines)] = uniform;
  signs[static_cast<size_t>(GroupSign::RatingsOutside)] = RatingsOutsideScale(ratings) > 0;
  return signs;
}

}  // namespace

void GroupAccumulator::add(size_t order, const SubjectInfo& subject, const RatingMatrix& ratings,
                           const AnalysisResults& results) {
  for (int n = 1; n <= kConceptCount; ++n) {
    std::array<int64_t, kFactorCount> s{};
    // Sums the ratings of a factor's scales without dividing, which keeps the subject's figure an
    // integer. Six ratings of 5 give 30, standing for a mean of 5, and 900 goes into the squares.
    for (int k = 1; k <= kScaleCount; ++k) s[static_cast<size_t>(FactorOfScale(k))] += ratings.at(n, k);
    for (size_t f = 0; f < kFactorCount; ++f) {
      Sums& sums = sums_[static_cast<size_t>(n - 1)][f];
      sums.sum += s[f];
      sums.squares += s[f] * s[f];
    }
  }
  for (size_t i = 0; i < kConceptCount; ++i) {
    for (size_t j = 0; j < kConceptCount; ++j) {
      distanceSums_[i * kConceptCount + j] +=
          static_cast<__int128>(std::llround(std::ldexp(results.Distances[i][j], kDistanceBits)));
    }
  }
  ++subjects_;
  const std::array<bool, kGroupSignCount> signs = SignsOf(ratings, results);
  for (size_t i = 0; i < signs.size(); ++i) {
    if (signs[i]) signs_[i].emplace_back(order, subject.Code);
  }
}

GroupDescription GroupAccumulator::describe() const {
  GroupDescription d;
  d.Subjects = subjects_;
  d.Failed = failed_;
  for (size_t s = 0; s < kGroupSignCount; ++s) {
    // A copy, because the method is const: the sort and the moves below must not disturb the
    // accumulator's own lists.
    std::vector<std::pair<size_t, std::string>> codes = signs_[s];
    std::stable_sort(codes.begin(), codes.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    for (auto& [order, code] : codes) d.Signs[s].push_back(std::move(code));
  }
  const auto n = static_cast<__int128>(subjects_);
  for (size_t c = 0; c < kConceptCount; ++c) {
    for (size_t f = 0; f < kFactorCount; ++f) {
      // With no subjects the mean and SD stay unset, which the report shows as a dash.
      if (n == 0) continue;
      const Sums& s = sums_[c][f];
      // Each subject's sum covers six ratings, hence the 6. Sums of 30 and 36 from two subjects
      // give 66 / 12 = 5.5.
      d.Concepts[c].Mean[f] =
          static_cast<double>(static_cast<long double>(s.sum) / (6.0L * static_cast<long double>(n)));
      // The sample variance divides by n - 1, which is zero for a single subject.
      if (n < 2) continue;
      // n * sum of squares - sum^2, exact: 36 n (n - 1) times the sample variance of the means.
      const __int128 spread = n * s.squares - static_cast<__int128>(s.sum) * s.sum;
      const long double variance = static_cast<long double>(spread) / (36.0L * static_cast<long double>(n * (n - 1)));
      d.Concepts[c].SD[f] = static_cast<double>(std::sqrt(variance));
    }
  }
  if (subjects_ > 0) {
    for (size_t i = 0; i < kConceptCount; ++i) {
      for (size_t j = 0; j < kConceptCount; ++j) {
        const long double sum = static_cast<long double>(distanceSums_[i * kConceptCount + j]);
        // Divides by the number of subjects and undoes the 2^40 scaling applied in `add`.
        d.MeanDistances[i][j] =
            static_cast<double>(std::ldexp(sum / static_cast<long double>(subjects_), -kDistanceBits));
      }
    }
    // Filled with the concept numbers from 1 before sorting; without subjects it stays empty, and
    // the report says so.
    d.Ranking.resize(kConceptCount);
    std::iota(d.Ranking.begin(), d.Ranking.end(), 1);
    // Equal sums are equal means: exact ties, kept in concept order.
    std::stable_sort(d.Ranking.begin(), d.Ranking.end(), [&](int x, int y) {
      // All concepts share the divisor 6n, so comparing the integer sums orders them exactly as
      // their F1 means, with no rounding to split a tie.
      return sums_[static_cast<size_t>(x - 1)][0].sum > sums_[static_cast<size_t>(y - 1)][0].sum;
    });
  }
  return d;
}

}  // namespace polvec
