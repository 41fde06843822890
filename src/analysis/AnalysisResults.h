#pragma once
// What one run of the analysis computes and later sections and the chart read.

#include <array>
#include <string>
#include <vector>

#include "model/QuestionnaireTables.h"
#include "model/Subject.h"

namespace polvec {

struct FactorScore {
  double Mean = 0;
  double SD = 0;  // population deviation of the six ratings
};

using ConceptFactorTable = std::array<std::array<double, kFactorCount>, kConceptCount>;
using DistanceMatrix = std::array<std::array<double, kConceptCount>, kConceptCount>;

// One concept's row in the ranking by the value factor (F1).
struct ValueRank {
  int ConceptNo = 0;    // 1..32
  std::string MeanKey;  // the F1 mean as printed ("%5.2f", the user's separator)
  int N = 0;            // the row number, 1 for the most valued concept
  int Rank = 0;         // dense: concepts whose printed means are equal share it
  bool operator==(const ValueRank&) const = default;
};

// The concepts from the most to the least valued, in the two orders the report
// prints them in. Row by row both have the same N, MeanKey and Rank; they differ
// only in the order of concepts whose printed F1 means are equal.
struct ValueRanking {
  // The F1 table: by the printed F1 mean, then by the printed F1 spread and the
  // F2 and F3 scores, then by concept number; the higher first.
  std::array<ValueRank, kConceptCount> ByProfile{};
  // The cluster table's left half: by the printed F1 mean, then by concept
  // number; the higher first.
  std::array<ValueRank, kConceptCount> ByMean{};
  bool operator==(const ValueRanking&) const = default;
};

struct AnalysisResults {
  std::array<std::array<FactorScore, kFactorCount>, kConceptCount> FactorScores{};
  // Extended precision: the notes compare these with their thresholds as they are.
  std::array<long double, kFactorCount> FactorMean{};
  std::array<long double, kFactorCount> FactorSD{};
  // The normalised scores: each factor mean less FactorMean, divided by FactorSD
  // (over the 32 concepts: mean 0, SD 1); the distances and the chart use them.
  ConceptFactorTable NormalizedScores{};
  ValueRanking ValueRanks;
  DistanceMatrix Distances{};
};

struct AnalysisSettings {
  // The user's decimal separator for report numbers; the distance file always uses ".".
  std::string DecimalSeparator = ".";
};

}  // namespace polvec
