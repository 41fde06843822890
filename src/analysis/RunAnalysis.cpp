/*
 * Produces the report in two phases: every figure is computed into AnalysisResults, then a fixed
 * table of sections turns the figures into lines. The sections get the results as const, so
 * whatever they print must be there before the first one runs. RunAnalysis does both phases; other
 * callers can compute once and walk ReportSections themselves.
 */
#include "analysis/RunAnalysis.h"

#include "analysis/sections/ClusterAnalysis.h"
#include "analysis/sections/DistanceDistribution.h"
#include "analysis/sections/Distances.h"
#include "analysis/sections/FactorScores.h"
#include "analysis/sections/NeedsSatisfaction.h"
#include "analysis/sections/ReferenceComparisons.h"
#include "analysis/sections/ReliabilityChecks.h"
#include "analysis/sections/ValueRanking.h"

namespace polvec {
namespace {

// Sections that read the computed results alone.
template <void (*Append)(const AnalysisResults&, std::string_view, ReportLines&)>
void FromResults(const RatingMatrix&, const AnalysisResults& results, std::string_view sep, ReportLines& report) {
  // Drops the unused ratings, giving a three-argument section the signature of
  // ReportSection::Append.
  Append(results, sep, report);
}

// The order here is the order of the report.
const ReportSection kSections[] = {
    {"factor list", [](const RatingMatrix&, const AnalysisResults&, std::string_view,
                       ReportLines& report) { AppendFactorList(report); }},
    {"reliability checks", AppendReliabilityChecks},
    {"value ranking", FromResults<AppendValueRanking>},
    {"basic needs", FromResults<AppendBasicNeedsSection>},
    {"satisfaction", FromResults<AppendSatisfactionSection>},
    {"themes", FromResults<AppendThemeSections>},
    {"cluster analysis", FromResults<AppendClusterSection>},
    {"distance distribution", FromResults<AppendDistanceDistribution>},
};

}  // namespace

void ComputeAnalysisResults(const RatingMatrix& ratings, const AnalysisSettings& settings, AnalysisResults& results) {
  ComputeFactorScores(ratings, results);
  // Ranks by the factor scores, so it must follow ComputeFactorScores.
  results.ValueRanks = RankConceptsByValue(results, settings.DecimalSeparator);
  ComputeNormalizedScores(results);
  BuildDistanceMatrix(results);
}

// The span views a static array and stays valid for the whole run.
std::span<const ReportSection> ReportSections() { return kSections; }

void RunAnalysis(const RatingMatrix& ratings, const AnalysisSettings& settings, ReportLines& report,
                 AnalysisResults& results) {
  ComputeAnalysisResults(ratings, settings, results);
  for (const ReportSection& section : kSections) section.Append(ratings, results, settings.DecimalSeparator, report);
}

}  // namespace polvec
