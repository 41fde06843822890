#pragma once
// Ratings that should not be trusted: wide spreads within a factor, no spread
// at all, and concepts whose 18 ratings are all one value.

#include <string_view>

#include "analysis/AnalysisResults.h"
#include "report/ReportLines.h"

namespace polvec {

void AppendReliabilityChecks(const RatingMatrix& ratings, const AnalysisResults& results, std::string_view separator,
                             ReportLines& report);

}  // namespace polvec
