#pragma once
// Two results of the test compared: a retest of one person, or two people.
// Every figure of the comparison report and of its JSON form is computed here,
// once, from the two rating matrices; nothing is written to any file.

#include <array>
#include <optional>
#include <vector>

#include "analysis/AnalysisResults.h"

namespace polvec {

// Concepts that rose or fell by at least this many ranks are named under the rank table.
inline constexpr int kNotableRankChange = 5;
// A change of a factor mean of at least this much, either way, is highlighted.
inline constexpr double kNotableMeanChange = 1.0;
// The comparison names this many concepts that moved most.
inline constexpr int kMostMovedCount = 5;
// A concept whose positions in A and B differ by no more than this (in SD units)
// has not moved: what is left is the rounding of the normalisation.
inline constexpr double kUnmoved = 1e-9;
// Pairs of different concepts: the upper triangle of a distance matrix.
inline constexpr int kConceptPairCount = kConceptCount * (kConceptCount - 1) / 2;

// What the comparison reads of one result.
struct ResultFigures {
  AnalysisResults Results;  // factor scores, normalised scores, distances
  // Sum of the concept's six ratings of the factor: the mean is this / 6, so
  // a difference of two means is exact.
  std::array<std::array<int, kFactorCount>, kConceptCount> FactorSums{};
  // Dense rank of the printed F1 mean, 1 for the highest, as in the report's ranking.
  std::array<int, kConceptCount> ValueRank{};
};

ResultFigures ComputeResultFigures(const RatingMatrix& ratings);

struct ConceptComparison {
  std::array<double, kFactorCount> MeanA{};
  std::array<double, kFactorCount> MeanB{};
  // B - A, from the exact sums: a change of six rating points is exactly 1.0.
  std::array<double, kFactorCount> Difference{};
  int RankA = 0;
  int RankB = 0;
  // Euclidean distance between the concept's normalised positions in A and in B.
  double Moved = 0;
  int rankRise() const { return RankA - RankB; }  // positive: nearer the top in B
};

struct ComparisonFigures {
  std::array<ConceptComparison, kConceptCount> Concepts{};
  // Over the 32 concept means of each factor; empty when either side has all means equal.
  std::array<std::optional<double>, kFactorCount> Spearman{};
  std::array<std::optional<double>, kFactorCount> Pearson{};
  // Pearson's correlation of the 496 distances of A and of B (pairs in row
  // order), empty when either side has all distances equal; and their mean
  // absolute difference.
  std::optional<double> DistanceR;
  double DistanceMad = 0;
  // Concept numbers 1..32 of at most kMostMovedCount concepts that moved (by
  // more than kUnmoved), the largest movement first, ties by concept number;
  // empty when no concept moved (a result compared with itself).
  std::vector<int> MostMoved;
};

ComparisonFigures CompareResults(const ResultFigures& a, const ResultFigures& b);
inline ComparisonFigures CompareResults(const RatingMatrix& a, const RatingMatrix& b) {
  return CompareResults(ComputeResultFigures(a), ComputeResultFigures(b));
}

// The 496 distances of the upper triangle, pairs (1,2), (1,3) .. (1,32), (2,3) ...
std::array<double, kConceptPairCount> UpperTriangle(const DistanceMatrix& d);

}  // namespace polvec
