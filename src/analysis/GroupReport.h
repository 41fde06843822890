#pragma once
// The group description as report lines (for group.rtf, group.html, group.pdf)
// and as JSON for scripts (group.json).

#include <string>
#include <string_view>
#include <vector>

#include "analysis/GroupSummary.h"
#include "analysis/NormReport.h"
#include "report/ReportLines.h"

namespace polvec {

struct GroupRun {
  std::vector<std::string> Folders;  // what the batch was given, as given
  std::string Date;                  // when it ran, in the user's formats
};

// With `norms`, the description ends with the group's means read against that norm
// set, and group.json has them under "norm".
void AppendGroupReport(const GroupRun& run, const GroupDescription& group, std::string_view separator,
                       ReportLines& report, const NormReference* norms = nullptr);
std::string GroupJson(const GroupDescription& group, const NormReference* norms = nullptr);
// The screening's line on sign s (GroupSign) with its count, as the description prints it (with marks).
std::string GroupSignLine(size_t s, size_t subjects);

}  // namespace polvec
