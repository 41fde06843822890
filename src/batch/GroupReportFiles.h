#pragma once
// The group description beside summary.csv: group.json always, group.rtf,
// group.html and group.pdf when asked for. The batch adds the group up as its
// subjects are analysed and writes these files with its tables.

#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "analysis/DataCommands.h"
#include "analysis/GroupReport.h"
#include "analysis/GroupSummary.h"
#include "analysis/NormReport.h"
#include "report/FormattedReport.h"

namespace polvec::batch {

struct GroupReportFormats {
  bool rtf = true;
  bool html = false;
  // The PDF bytes of the formatted description, from a front that can draw
  // pages (the engine links no Gui); none: no group.pdf.
  // The group's figures come along for the overview page before the description.
  std::function<std::string(const FormattedReport&, const GroupDescription&)> pdf;
};

// What a batch writes of the whole group: the header's folders and date, and the formats.
struct GroupReportRequest {
  GroupRun run;
  GroupReportFormats formats;
};

// The names of the files WriteGroupReportFiles writes.
std::vector<std::string> GroupReportFileNames(const GroupReportFormats& formats);

// Every name WriteGroupReportFiles may write, whatever the formats.
std::vector<std::string> EveryGroupReportFileName();

// Writes each file atomically into `folder`; with `norms`, the description ends
// with the group read against them. Throws FileError.
void WriteGroupReportFiles(const std::filesystem::path& folder, const GroupRun& run, const GroupDescription& group,
                           const std::string& decimalSeparator, const GroupReportFormats& formats,
                           const NormReference* norms = nullptr);

// The group added up from the batch's worker threads, then written.
class GroupReportBuilder {
 public:
  GroupReportBuilder(const GroupReportRequest& request, const NormReference* norms)
      : request_(request), norms_(norms) {}
  // From any thread; `order` is the subject's place in path order.
  void add(size_t order, const SubjectAnalysis& analysis);
  // Counts `failed` data files that could not be analysed and writes the files. Throws FileError.
  void write(const std::filesystem::path& folder, size_t failed, const std::string& decimalSeparator);

 private:
  const GroupReportRequest& request_;
  const NormReference* norms_;
  std::mutex mutex_;
  GroupAccumulator group_;
};

}  // namespace polvec::batch
