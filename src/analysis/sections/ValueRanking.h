#pragma once
// The concepts from the most to the least valued by their F1 mean, the factor
// means and spreads, and the notes chosen by their thresholds.

#include <string_view>

#include "AnalysisResults.h"
#include "ReportLines.h"

namespace polvec {

// The table by the value factor, the Mean and SD rows and the notes; numbers ValueRankList.
void AppendValueRanking(std::string_view separator, AnalysisResults& results, ReportLines& report);

}  // namespace polvec
