/*
 * Turns the subjects' analyses into the group's description files. Worker threads feed add one at
 * a time under the mutex; write takes no lock, so it must run only after those threads have
 * finished. It passes the accumulated group to WriteGroupReportFiles, which renders the RTF, HTML
 * and PDF from one formatted report.
 */
#include "batch/GroupReportFiles.h"

#include "model/AtomicFile.h"
#include "report/ReportMarkup.h"
#include "report/ReportWriters.h"

namespace polvec::batch {

// These names are spelled again in WriteGroupReportFiles, so a format added there must be added
// here too. With only rtf set, the result is group.json and group.rtf.
std::vector<std::string> GroupReportFileNames(const GroupReportFormats& formats) {
  std::vector<std::string> names = {"group.json"};
  if (formats.rtf) names.emplace_back("group.rtf");
  if (formats.html) names.emplace_back("group.html");
  if (formats.pdf) names.emplace_back("group.pdf");
  return names;
}

std::vector<std::string> EveryGroupReportFileName() {
  // This function is never called here: it only makes pdf non-empty, which the test for group.pdf
  // needs.
  return GroupReportFileNames({.rtf = true, .html = true, .pdf = [](const FormattedReport&, const GroupDescription&) {
                                 return std::string();
                               }});
}

void WriteGroupReportFiles(const std::filesystem::path& folder, const GroupRun& run, const GroupDescription& group,
                           const std::string& decimalSeparator, const GroupReportFormats& formats,
                           const NormReference* norms) {
  WriteFileAtomically(folder / "group.json", GroupJson(group, norms));
  // With JSON alone, no report text is built.
  if (!formats.rtf && !formats.html && !formats.pdf) return;
  ReportLines report;
  AppendGroupReport(run, group, decimalSeparator, report, norms);
  const FormattedReport formatted = ApplyReportMarkup(report);
  if (formats.rtf) WriteFileAtomically(folder / "group.rtf", WriteRtfReport(formatted));
  if (formats.html) WriteFileAtomically(folder / "group.html", WriteHtmlReport(formatted));
  if (formats.pdf) WriteFileAtomically(folder / "group.pdf", formats.pdf(formatted, group));
}

void GroupReportBuilder::add(size_t order, const SubjectAnalysis& analysis) {
  const std::lock_guard lock(mutex_);
  group_.add(order, analysis.Subject, analysis.Ratings, analysis.Results);
}

void GroupReportBuilder::write(const std::filesystem::path& folder, size_t failed,
                               const std::string& decimalSeparator) {
  // Failures are counted before describe() takes the figures.
  for (size_t n = 0; n < failed; ++n) group_.addFailure();
  WriteGroupReportFiles(folder, request_.run, group_.describe(), decimalSeparator, request_.formats, norms_);
}

}  // namespace polvec::batch
