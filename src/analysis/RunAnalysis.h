#pragma once
#include <span>
#include <string_view>

#include "analysis/AnalysisResults.h"
#include "report/ReportLines.h"

namespace polvec {

// Computes the results and appends every section of the report in its fixed
// order; writes nothing. The caller has appended its header lines and left the
// alignment at left.
void RunAnalysis(const RatingMatrix& ratings, const AnalysisSettings& settings, ReportLines& report,
                 AnalysisResults& results);

// The two halves of RunAnalysis, for a caller that wants one section at a time:
// every figure the sections print, computed before any line is appended, and
// the sections in their fixed order, each appending its lines from those figures.
void ComputeAnalysisResults(const RatingMatrix& ratings, const AnalysisSettings& settings, AnalysisResults& results);

struct ReportSection {
  std::string_view Name;
  void (*Append)(const RatingMatrix& ratings, const AnalysisResults& results, std::string_view separator,
                 ReportLines& report);
};
std::span<const ReportSection> ReportSections();

}  // namespace polvec
