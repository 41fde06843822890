#pragma once
#include "AnalysisResults.h"
#include "ReportLines.h"

namespace polvec {

// Appends every section of the report in its fixed order, writes the distance
// file and leaves NormalizedScores for the chart. The caller has appended its
// header lines and left the alignment at left. FromRandom changes only the
// distance file's header. Throws FileError when the distance file cannot be
// written; the lines up to the value ranking then stay in the report.
void RunAnalysis(bool FromRandom, const SubjectInfo& subject, const RatingMatrix& ratings,
                 const AnalysisSettings& settings, ReportLines& report, AnalysisResults& results);

}  // namespace polvec
