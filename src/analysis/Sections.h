#pragma once
// The report sections, in the order RunAnalysis calls them. Each appends only
// through the report operations.

#include <string_view>

#include "AnalysisResults.h"
#include "ReportLines.h"

namespace polvec {

// "   Перечень факторов (F)" and the three factor names.
void AppendFactorList(ReportLines& report);
// FactorScores, the profile and value lines, and the factor means and spreads.
void ComputeFactorScores(const RatingMatrix& ratings, std::string_view separator, AnalysisResults& results);
// Wide spreads, zero spreads, and concepts rated all alike.
void AppendReliabilityChecks(const RatingMatrix& ratings, const AnalysisResults& results,
                             std::string_view separator, ReportLines& report);
// The table by the value factor, the Mean and SD rows and the notes; numbers ValueRankList.
void AppendValueRanking(std::string_view separator, AnalysisResults& results, ReportLines& report);
void BuildDistanceMatrix(AnalysisResults& results);
void ComputeNormalizedScores(AnalysisResults& results);
void AppendBasicNeedsSection(const AnalysisResults& results, std::string_view separator, ReportLines& report);
void AppendSatisfactionSection(const AnalysisResults& results, std::string_view separator, ReportLines& report);
void AppendThemeSections(const AnalysisResults& results, std::string_view separator, ReportLines& report);
void AppendClusterSection(const AnalysisResults& results, std::string_view separator, ReportLines& report);
void AppendDistanceDistribution(const AnalysisResults& results, std::string_view separator, ReportLines& report);

}  // namespace polvec
