#pragma once
// The concepts from the most to the least valued by their F1 mean, the factor
// means and spreads, and the notes chosen by their thresholds.

#include <string_view>

#include "analysis/AnalysisResults.h"
#include "report/ReportLines.h"

namespace polvec {

// ValueRanks from FactorScores: the concepts in the printed text order of their
// F1 means (PrintedTextOrder), numbered and ranked.
ValueRanking RankConceptsByValue(const AnalysisResults& results, std::string_view separator);
// The table by the value factor from ValueRanks, the Mean and SD rows and the notes.
void AppendValueRanking(const AnalysisResults& results, std::string_view separator, ReportLines& report);

}  // namespace polvec
