#pragma once
// The reference-type cluster analysis of the close pairs (D < 1.0) and the
// concepts ranked by how often they occur in its groups.

#include <string_view>

#include "analysis/AnalysisResults.h"
#include "report/ReportLines.h"

namespace polvec {

void AppendClusterSection(const AnalysisResults& results, std::string_view separator, ReportLines& report);

}  // namespace polvec
