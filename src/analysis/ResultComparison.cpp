#include "ResultComparison.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>

#include "Distances.h"
#include "FactorScores.h"
#include "Statistics.h"
#include "ValueRanking.h"

namespace polvec {
namespace {

// Each concept's rank in the report's value ranking.
std::array<int, kConceptCount> DenseValueRanks(const AnalysisResults& results) {
  std::array<int, kConceptCount> ranks{};
  for (const ValueRank& r : RankConceptsByValue(results, ".").ByMean) ranks[static_cast<size_t>(r.ConceptNo - 1)] = r.Rank;
  return ranks;
}

std::array<double, kConceptCount> MeansOf(const AnalysisResults& results, int factor) {
  std::array<double, kConceptCount> means{};
  for (int c = 0; c < kConceptCount; ++c) means[c] = results.FactorScores[c][factor].Mean;
  return means;
}

}  // namespace

ResultFigures ComputeResultFigures(const RatingMatrix& ratings) {
  ResultFigures figures;
  ComputeFactorScores(ratings, figures.Results);
  ComputeNormalizedScores(figures.Results);
  BuildDistanceMatrix(figures.Results);
  for (int c = 0; c < kConceptCount; ++c) {
    for (int k = 1; k <= kScaleCount; ++k) figures.FactorSums[c][FactorOfScale(k)] += ratings.at(c + 1, k);
  }
  figures.ValueRank = DenseValueRanks(figures.Results);
  return figures;
}

std::array<double, kConceptPairCount> UpperTriangle(const DistanceMatrix& d) {
  std::array<double, kConceptPairCount> pairs{};
  size_t n = 0;
  for (int i = 0; i < kConceptCount; ++i) {
    for (int j = i + 1; j < kConceptCount; ++j) pairs[n++] = d[i][j];
  }
  return pairs;
}

ComparisonFigures CompareResults(const ResultFigures& a, const ResultFigures& b) {
  ComparisonFigures out;
  const AnalysisResults& ra = a.Results;
  const AnalysisResults& rb = b.Results;
  std::array<double, kConceptCount> moved{};
  for (int c = 0; c < kConceptCount; ++c) {
    ConceptComparison& cc = out.Concepts[c];
    double squares = 0;
    for (int f = 0; f < kFactorCount; ++f) {
      cc.MeanA[f] = ra.FactorScores[c][f].Mean;
      cc.MeanB[f] = rb.FactorScores[c][f].Mean;
      cc.Difference[f] = static_cast<double>(static_cast<long double>(b.FactorSums[c][f] - a.FactorSums[c][f]) / 6.0L);
      const double shift = rb.NormalizedScores[c][f] - ra.NormalizedScores[c][f];
      squares += shift * shift;
    }
    cc.Moved = moved[c] = std::sqrt(squares);
    cc.RankA = a.ValueRank[c];
    cc.RankB = b.ValueRank[c];
  }
  for (int f = 0; f < kFactorCount; ++f) {
    const std::array<double, kConceptCount> x = MeansOf(ra, f), y = MeansOf(rb, f);
    out.Spearman[f] = SpearmanCorrelation(x, y);
    out.Pearson[f] = PearsonCorrelation(x, y);
  }
  const auto da = UpperTriangle(ra.Distances), db = UpperTriangle(rb.Distances);
  out.DistanceR = PearsonCorrelation(da, db);
  out.DistanceMad = MeanAbsoluteDifference(da, db);

  std::array<int, kConceptCount> order{};
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int x, int y) { return moved[x] > moved[y]; });
  for (int i = 0; i < kMostMovedCount; ++i) out.MostMoved[i] = order[i] + 1;
  return out;
}

}  // namespace polvec
