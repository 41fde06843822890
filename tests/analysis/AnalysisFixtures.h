#pragma once
// Small rating matrices and distance matrices built in code, and the report
// lines that the analysis appends for them.

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "analysis/AnalysisResults.h"
#include "analysis/RunAnalysis.h"
#include "analysis/sections/ClusterAnalysis.h"
#include "analysis/sections/DistanceDistribution.h"
#include "analysis/sections/Distances.h"
#include "analysis/sections/FactorScores.h"
#include "analysis/sections/NeedsSatisfaction.h"
#include "analysis/sections/ReferenceComparisons.h"
#include "analysis/sections/ReliabilityChecks.h"
#include "analysis/sections/ValueRanking.h"
#include "report/ReportLines.h"

namespace polvec::fixtures {

// rating(conceptNo 1..32, factor 0..2, i 0..5): the i-th scale of the factor.
template <typename Rating>
RatingMatrix ByFactor(Rating rating) {
  RatingMatrix m;
  for (int r = 1; r <= kConceptCount; ++r) {
    for (int k = 1; k <= kScaleCount; ++k) m.set(r, k, static_cast<uint8_t>(rating(r, FactorOfScale(k), (k - 1) / 3)));
  }
  return m;
}

inline RatingMatrix AllRatings(int v) {
  RatingMatrix m;
  m.fill(static_cast<uint8_t>(v));
  return m;
}

inline std::vector<std::string> Texts(const ReportLines& report) {
  std::vector<std::string> texts;
  for (const ReportLine& line : report.lines()) texts.push_back(line.text);
  return texts;
}

struct Run {
  ReportLines report;
  AnalysisResults results;
  std::vector<std::string> lines() const { return Texts(report); }
};

inline Run Analyse(const RatingMatrix& ratings, AnalysisSettings settings = {}) {
  Run run;
  RunAnalysis(ratings, settings, run.report, run.results);
  return run;
}

// The lines after the first line equal to `from`, up to (not including) the next line equal to `to`.
inline std::vector<std::string> Between(const std::vector<std::string>& lines, const std::string& from,
                                        const std::string& to) {
  auto begin = std::find(lines.begin(), lines.end(), from);
  if (begin == lines.end()) return {"<no line " + from + ">"};
  ++begin;
  auto end = std::find(begin, lines.end(), to);
  return std::vector<std::string>(begin, end);
}

inline bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

inline int CountStartingWith(const std::vector<std::string>& lines, const std::string& prefix) {
  return static_cast<int>(
      std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return StartsWith(l, prefix); }));
}

// Results holding the ranked value list of an all-4s subject and a distance
// matrix with every pair at `far`: the cluster, distribution and comparison
// sections read only these.
inline AnalysisResults DistancesOnly(double far) {
  AnalysisResults results;
  ComputeFactorScores(AllRatings(4), results);
  results.ValueRanks = RankConceptsByValue(results, ".");
  for (int i = 0; i < kConceptCount; ++i) {
    for (int j = 0; j < kConceptCount; ++j) results.Distances[i][j] = i == j ? 0.0 : far;
  }
  return results;
}

// Concepts numbered 1..32.
inline void SetDistance(AnalysisResults& results, int a, int b, double d) {
  results.Distances[a - 1][b - 1] = results.Distances[b - 1][a - 1] = d;
}

}  // namespace polvec::fixtures
