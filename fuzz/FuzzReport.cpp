// The whole report of a parsed subject, every section in its order, through the
// RTF, HTML, marked and plain writers; the report's own lines must come out with
// every mark closed. Degenerate ratings make the cluster analysis list thousands
// of groups; this target keeps only the first lines of that section, so that its
// time goes to the writers and not to the same lines again.

#include <cstdint>
#include <string>

#include "FuzzChecks.h"
#include "FuzzSubject.h"
#include "analysis/DataCommands.h"
#include "analysis/RunAnalysis.h"
#include "report/ReportMarkup.h"
#include "report/ReportWriters.h"

using namespace polvec;

namespace {

constexpr size_t kMaxClusterLines = 120;

// The cluster section with its groups cut after kMaxClusterLines lines (the
// title counts); the frequency table after them and its lines stay.
void AppendCappedClusterSection(const ReportLines& section, ReportLines& report) {
  const auto& lines = section.lines();
  size_t table = lines.size();
  while (table > 0 && lines[table - 1].text.find("Частота понятий в группах") == std::string::npos) --table;
  POLVEC_FUZZ_CHECK(table > 0, "the cluster section ends with its frequency table");
  --table;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > kMaxClusterLines && i < table) continue;
    report.SetReportAlignment(lines[i].alignment);
    report.AppendReportLine(lines[i]);
  }
  report.SetReportAlignment(Alignment::Left);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::ByteReader in(data, size);
  fuzz::AnalysedSubject a;
  fuzz::ReadAnalysedSubject(in, size, a);
  ReportLines lines;
  AppendOpenHeader(a.subject, lines);
  const size_t headerLines = lines.lines().size();
  // RunAnalysis section by section, so that the cluster section can be cut.
  bool capped = false;
  for (const ReportSection& section : ReportSections()) {
    if (section.Name != "cluster analysis") {
      section.Append(a.ratings, a.results, a.settings.DecimalSeparator, lines);
      continue;
    }
    ReportLines cluster;
    section.Append(a.ratings, a.results, a.settings.DecimalSeparator, cluster);
    AppendCappedClusterSection(cluster, lines);
    capped = true;
  }
  POLVEC_FUZZ_CHECK(capped, "the cluster section is there");
  const FormattedReport report = ApplyReportMarkup(lines);

  POLVEC_FUZZ_CHECK(report.paragraphs.size() == lines.lines().size(), "one paragraph per line");
  POLVEC_FUZZ_CHECK(report.paragraphs[0].plainText() == ChartSubjectLine(a.subject),
                    "the header line shows code, name and date verbatim");
  POLVEC_FUZZ_CHECK(report.paragraphs.size() > headerLines + 5, "the header and the sections are there");
  // The report's own lines carry no subject text, and every one of their marks is closed.
  for (size_t i = headerLines; i < report.paragraphs.size(); ++i) fuzz::CheckNoMarkLeft(report.paragraphs[i]);
  fuzz::CheckRuns(report);
  fuzz::CheckRtf(WriteRtfReport(report), report.paragraphs.size());
  fuzz::CheckHtml(WriteHtmlReport(report), report.paragraphs.size());
  (void)WriteMarkedReport(lines);
  (void)WritePlainReport(report);
  return 0;
}
