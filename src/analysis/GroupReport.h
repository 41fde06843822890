#pragma once
// The group description as report lines (for group.rtf, group.html, group.pdf)
// and as JSON for scripts (group.json).

#include <string>
#include <string_view>
#include <vector>

#include "GroupSummary.h"
#include "ReportLines.h"

namespace polvec {

struct GroupRun {
  std::vector<std::string> Folders;  // what the batch was given, as given
  std::string Date;                  // when it ran, in the user's formats
};

void AppendGroupReport(const GroupRun& run, const GroupDescription& group, std::string_view separator,
                       ReportLines& report);
std::string GroupJson(const GroupDescription& group);
// The screening's line on sign s (GroupSign) with its count, as the description prints it (with marks).
std::string GroupSignLine(size_t s, size_t subjects);

}  // namespace polvec
