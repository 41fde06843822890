#pragma once
// What one run of the analysis computes and later sections and the chart read.

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Subject.h"
#include "QuestionnaireTables.h"

namespace polvec {

struct FactorScore {
  double Mean = 0;
  double SD = 0;  // population deviation of the six ratings
};

using ConceptFactorTable = std::array<std::array<double, kFactorCount>, kConceptCount>;
using DistanceMatrix = std::array<std::array<double, kConceptCount>, kConceptCount>;

struct AnalysisResults {
  std::array<std::array<FactorScore, kFactorCount>, kConceptCount> FactorScores{};
  // Extended precision: the notes compare these with their thresholds as they are.
  std::array<long double, kFactorCount> FactorMean{};
  std::array<long double, kFactorCount> FactorSD{};
  // The normalised scores: each factor mean less FactorMean, divided by FactorSD
  // (over the 32 concepts: mean 0, SD 1); the distances and the chart use them.
  ConceptFactorTable NormalizedScores{};
  std::vector<std::string> ProfileLines;
  std::vector<std::string> ValueRankList;
  DistanceMatrix Distances{};
  // Where the distance file went, when one was written.
  std::optional<std::filesystem::path> DistanceFilePath;
};

struct AnalysisSettings {
  // The user's decimal separator for report numbers; the distance file always uses ".".
  std::string DecimalSeparator = ".";
  // The folder of the distance file; without one no file is written (benchmarks, fuzzing).
  std::optional<std::filesystem::path> ResultsFolder;
  // The time of a Random command as shown in its report header; the distance
  // file's header repeats it.
  std::string RandomTime;
};

}  // namespace polvec
