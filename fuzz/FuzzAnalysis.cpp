// The analysis on a parsed subject: every figure the report prints is computed,
// then one report section (chosen by the byte after the subject) appends its
// lines and goes through the markup pass, or the distance file is built. One
// section per input keeps an execution well under a millisecond, so the fuzzer
// tries a thousand subjects a second where the whole report allowed a hundred;
// fuzz_report runs the sections together. A section's lines must come out with
// every mark closed.

#include <cstdint>
#include <string>

#include "FuzzChecks.h"
#include "FuzzSubject.h"
#include "analysis/DistanceFile.h"
#include "analysis/RunAnalysis.h"
#include "model/Cp1251.h"
#include "report/ReportMarkup.h"

using namespace polvec;

namespace {

void CheckDistanceFile(const SubjectInfo& subject, const AnalysisResults& results) {
  SubjectAnalysis analysis;
  analysis.Subject = subject;
  analysis.Results = results;
  const std::string distances = BuildDistanceFileBytes(analysis);
  std::string header;
  for (const std::string& line : subject.HeaderLines) header += line + "\r\n";
  POLVEC_FUZZ_CHECK(distances.compare(0, header.size(), header) == 0, "the distance file starts with the header lines");
  // The matrix uses full stops whatever the report's separator.
  const size_t matrix = distances.find(EncodeCp1251("Понятия (объекты)"), header.size());
  POLVEC_FUZZ_CHECK(matrix != std::string::npos, "the distance file holds the matrix");
  POLVEC_FUZZ_CHECK(distances.find(',', matrix) == std::string::npos, "the distance file uses full stops");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::ByteReader in(data, size);
  fuzz::AnalysedSubject a;
  fuzz::ReadAnalysedSubject(in, size, a);
  const auto sections = ReportSections();
  const size_t choice = in.byte() % (sections.size() + 1);
  if (choice == sections.size()) {
    CheckDistanceFile(a.subject, a.results);
    return 0;
  }

  ReportLines lines;
  sections[choice].Append(a.ratings, a.results, a.settings.DecimalSeparator, lines);
  const FormattedReport report = ApplyReportMarkup(lines);
  POLVEC_FUZZ_CHECK(report.paragraphs.size() == lines.lines().size(), "one paragraph per line");
  POLVEC_FUZZ_CHECK(!report.paragraphs.empty(), "the section is there");
  // The report's own lines carry no subject text, and every one of their marks is closed.
  for (const Paragraph& paragraph : report.paragraphs) fuzz::CheckNoMarkLeft(paragraph);
  fuzz::CheckRuns(report);
  return 0;
}
