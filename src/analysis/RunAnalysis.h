#pragma once
#include "AnalysisResults.h"
#include "ReportLines.h"

namespace polvec {

// Computes the results and appends every section of the report in its fixed
// order; writes nothing. The caller has appended its header lines and left the
// alignment at left.
void RunAnalysis(const RatingMatrix& ratings, const AnalysisSettings& settings, ReportLines& report,
                 AnalysisResults& results);

}  // namespace polvec
