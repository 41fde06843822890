// The report writers on whole reports of a parsed subject: RTF, HTML, marked
// lines and plain text. Degenerate ratings make the cluster analysis list
// thousands of groups; this target keeps only the first lines of that section,
// so that its time goes to the writers and not to the same lines again.

#include <cstdint>
#include <string>

#include "DataCommands.h"
#include "FuzzChecks.h"
#include "FuzzSubject.h"
#include "ReportMarkup.h"
#include "ReportWriters.h"
#include "RunAnalysis.h"

using namespace polvec;

namespace {

constexpr size_t kMaxClusterLines = 120;

// The report with the cluster section's groups cut after kMaxClusterLines lines;
// the section's frequency table and everything after it stay.
ReportLines CapClusterSection(const ReportLines& full) {
  ReportLines capped;
  const auto& lines = full.lines();
  capped.reserve(lines.size());
  bool inGroups = false;
  size_t kept = 0;
  for (const ReportLine& line : lines) {
    if (line.text.find("Процедура эталонного типа") != std::string::npos) {
      inGroups = true;
      kept = 0;
    } else if (line.text.find("Частота понятий в группах") != std::string::npos) {
      inGroups = false;
    }
    if (inGroups && ++kept > kMaxClusterLines) continue;
    capped.SetReportAlignment(line.alignment);
    capped.AppendReportLine(line);
  }
  return capped;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::ByteReader in(data, size);
  SubjectInfo subject;
  RatingMatrix ratings;
  fuzz::ReadSubject(in, subject, ratings);

  AnalysisSettings settings;
  settings.DecimalSeparator = size % 2 ? "," : ".";
  ReportLines full;
  AppendOpenHeader(subject, full);
  AnalysisResults results;
  RunAnalysis(ratings, settings, full, results);
  const ReportLines lines = CapClusterSection(full);
  const FormattedReport report = ApplyReportMarkup(lines);

  POLVEC_FUZZ_CHECK(report.paragraphs.size() == lines.lines().size(), "one paragraph per line");
  POLVEC_FUZZ_CHECK(report.paragraphs[0].plainText() == ChartSubjectLine(subject),
                    "the header line shows code, name and date verbatim");
  fuzz::CheckRuns(report);
  fuzz::CheckRtf(WriteRtfReport(report), report.paragraphs.size());
  fuzz::CheckHtml(WriteHtmlReport(report), report.paragraphs.size());
  (void)WriteMarkedReport(lines);
  (void)WritePlainReport(report);
  return 0;
}
