#pragma once
// The comparison of two results as report lines (headers, the concept table,
// the value ranks, the agreement, the structure and the movement) and as JSON
// for scripts. A is the first result, B the second; every change is B - A.

#include <optional>
#include <string>
#include <string_view>

#include "analysis/ResultComparison.h"
#include "model/Subject.h"
#include "report/ReportLines.h"

namespace polvec {

void AppendComparisonReport(const SubjectInfo& a, const SubjectInfo& b, const ComparisonFigures& figures,
                            std::string_view separator, ReportLines& report);

// One side of the comparison as the JSON names it; `file` is empty for ratings
// that came from no file (the Random command).
struct ComparedSubject {
  const SubjectInfo& Subject;
  std::optional<std::string> File;
};
std::string ComparisonJson(const ComparedSubject& a, const ComparedSubject& b, const ComparisonFigures& figures);

}  // namespace polvec
