#pragma once
// The group description beside summary.csv: group.json always, group.rtf,
// group.html and group.pdf when asked for. The window and the command-line tool write it
// through here.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "FormattedReport.h"
#include "GroupReport.h"

namespace polvec::batch {

struct GroupReportFormats {
  bool rtf = true;
  bool html = false;
  // The PDF bytes of the formatted description, from a front that can draw
  // pages (the engine links no Gui); none: no group.pdf.
  // The group's figures come along for the overview page before the description.
  std::function<std::string(const FormattedReport&, const GroupDescription&)> pdf;
};

// The names of the files WriteGroupReportFiles writes.
std::vector<std::string> GroupReportFileNames(const GroupReportFormats& formats);

// Every name WriteGroupReportFiles may write, whatever the formats.
std::vector<std::string> EveryGroupReportFileName();

// Writes each file atomically into `folder`. Throws FileError.
void WriteGroupReportFiles(const std::filesystem::path& folder, const GroupRun& run, const GroupDescription& group,
                           const std::string& decimalSeparator, const GroupReportFormats& formats);

}  // namespace polvec::batch
