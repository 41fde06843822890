#pragma once
// The group description beside summary.csv: group.json always, group.rtf and
// group.html when asked for. The window and the command-line tool write it
// through here.

#include <filesystem>
#include <string>

#include "GroupReport.h"

namespace polvec::batch {

struct GroupReportFormats {
  bool rtf = true;
  bool html = false;
};

// Writes each file atomically into `folder`. Throws FileError.
void WriteGroupReportFiles(const std::filesystem::path& folder, const GroupRun& run, const GroupDescription& group,
                           const std::string& decimalSeparator, const GroupReportFormats& formats);

}  // namespace polvec::batch
