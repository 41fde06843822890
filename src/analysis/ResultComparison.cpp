/*
 * Reduces each rating matrix to scores, distances, whole-number sums and value ranks, then sets
 * two such reductions side by side. ComputeResultFigures must run first for each side;
 * CompareResults only reads its two inputs, so one result can be compared with several others.
 * Differences of means come from the sums, movement from the normalised scores, and overall
 * agreement from the functions in Statistics.
 */
#include "analysis/ResultComparison.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>

#include "analysis/Statistics.h"
#include "analysis/sections/Distances.h"
#include "analysis/sections/FactorScores.h"
#include "analysis/sections/ValueRanking.h"

namespace polvec {
namespace {

// Each concept's rank in the report's value ranking.
std::array<int, kConceptCount> DenseValueRanks(const AnalysisResults& results) {
  std::array<int, kConceptCount> ranks{};
  // The ranking comes as a list of concepts; storing by concept index lets the ranks of A and B be
  // read at the same position.
  for (const ValueRank& r : RankConceptsByValue(results, ".").ByMean) ranks[ConceptIndex(r.ConceptNo)] = r.Rank;
  return ranks;
}

std::array<double, kConceptCount> MeansOf(const AnalysisResults& results, size_t factor) {
  std::array<double, kConceptCount> means{};
  for (size_t c = 0; c < kConceptCount; ++c) means[c] = results.FactorScores[c][factor].Mean;
  return means;
}

}  // namespace

ResultFigures ComputeResultFigures(const RatingMatrix& ratings) {
  ResultFigures figures;
  // The three calls share Results, and the ratings enter only through this one, so it has to come
  // first.
  ComputeFactorScores(ratings, figures.Results);
  ComputeNormalizedScores(figures.Results);
  BuildDistanceMatrix(figures.Results);
  for (size_t c = 0; c < kConceptCount; ++c) {
    for (int k = 1; k <= kScaleCount; ++k) figures.FactorSums[c][FactorOfScale(k)] += ratings.at(ConceptNumber(c), k);
  }
  figures.ValueRank = DenseValueRanks(figures.Results);
  return figures;
}

std::array<double, kConceptPairCount> UpperTriangle(const DistanceMatrix& d) {
  std::array<double, kConceptPairCount> pairs{};
  size_t n = 0;
  for (size_t i = 0; i < kConceptCount; ++i) {
    // Starting at i + 1 leaves out the diagonal and the mirrored half: 31 + 30 + ... + 1 = 496
    // pairs.
    for (size_t j = i + 1; j < kConceptCount; ++j) pairs[n++] = d[i][j];
  }
  return pairs;
}

ComparisonFigures CompareResults(const ResultFigures& a, const ResultFigures& b) {
  ComparisonFigures out;
  const AnalysisResults& ra = a.Results;
  const AnalysisResults& rb = b.Results;
  std::array<double, kConceptCount> moved{};
  for (size_t c = 0; c < kConceptCount; ++c) {
    ConceptComparison& cc = out.Concepts[c];
    double squares = 0;
    for (size_t f = 0; f < kFactorCount; ++f) {
      cc.MeanA[f] = ra.FactorScores[c][f].Mean;
      cc.MeanB[f] = rb.FactorScores[c][f].Mean;
      // Sums of 25 and 31 give 6 / 6, exactly 1.0; subtracting the rounded means 25/6 and 31/6
      // could miss the kNotableMeanChange limit by a rounding error.
      cc.Difference[f] = static_cast<double>(static_cast<long double>(b.FactorSums[c][f] - a.FactorSums[c][f]) /
                                             static_cast<long double>(kScalesPerFactor));
      const double shift = rb.NormalizedScores[c][f] - ra.NormalizedScores[c][f];
      squares += shift * shift;
    }
    cc.Moved = moved[c] = std::sqrt(squares);
    cc.RankA = a.ValueRank[c];
    cc.RankB = b.ValueRank[c];
  }
  for (size_t f = 0; f < kFactorCount; ++f) {
    const std::array<double, kConceptCount> x = MeansOf(ra, f), y = MeansOf(rb, f);
    out.Spearman[f] = SpearmanCorrelation(x, y);
    out.Pearson[f] = PearsonCorrelation(x, y);
  }
  const auto da = UpperTriangle(ra.Distances), db = UpperTriangle(rb.Distances);
  out.DistanceR = PearsonCorrelation(da, db);
  out.DistanceMad = MeanAbsoluteDifference(da, db);

  std::array<size_t, kConceptCount> order{};
  std::iota(order.begin(), order.end(), size_t{0});
  // The order starts by concept index and the sort is stable, so equal movements stay in concept
  // order.
  std::stable_sort(order.begin(), order.end(), [&](size_t x, size_t y) { return moved[x] > moved[y]; });
  // Movements descend, so the first one within kUnmoved ends the list.
  for (size_t i = 0; i < kMostMovedCount && moved[order[i]] > kUnmoved; ++i) {
    out.MostMoved.push_back(ConceptNumber(order[i]));
  }
  return out;
}

}  // namespace polvec
