#pragma once
// How the normalised distances between the concepts spread over three classes.

#include <string_view>

#include "analysis/AnalysisResults.h"
#include "report/ReportLines.h"

namespace polvec {

void AppendDistanceDistribution(const AnalysisResults& results, std::string_view separator, ReportLines& report);

}  // namespace polvec
