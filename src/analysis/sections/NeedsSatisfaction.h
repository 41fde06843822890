#pragma once
// How far the basic needs are met now, expected in the future and were met in
// the past.

#include <string_view>

#include "AnalysisResults.h"
#include "ReportLines.h"

namespace polvec {

void AppendSatisfactionSection(const AnalysisResults& results, std::string_view separator, ReportLines& report);

}  // namespace polvec
