#pragma once
// How far the basic needs are met now, expected in the future and were met in
// the past.

#include <string_view>

#include "analysis/AnalysisResults.h"
#include "report/ReportLines.h"

namespace polvec {

void AppendSatisfactionSection(const AnalysisResults& results, std::string_view separator, ReportLines& report);

}  // namespace polvec
