// Every report section on a parsed subject: factor scores, checks, ranking,
// distances, comparisons, the cluster analysis and the distribution, then the
// markup pass. The report's own lines must come out with every mark closed.

#include <cstdint>
#include <string>

#include "Cp1251.h"
#include "DataCommands.h"
#include "DistanceFile.h"
#include "FuzzChecks.h"
#include "FuzzSubject.h"
#include "ReportMarkup.h"
#include "RunAnalysis.h"

using namespace polvec;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::ByteReader in(data, size);
  SubjectInfo subject;
  RatingMatrix ratings;
  fuzz::ReadSubject(in, subject, ratings);

  AnalysisSettings settings;  // no Results folder: nothing is written
  settings.DecimalSeparator = size % 2 ? "," : ".";
  ReportLines lines;
  AppendOpenHeader(subject, lines);
  const size_t headerLines = lines.lines().size();
  AnalysisResults results;
  RunAnalysis(ratings, settings, lines, results);
  const FormattedReport report = ApplyReportMarkup(lines);

  POLVEC_FUZZ_CHECK(report.paragraphs.size() == lines.lines().size(), "one paragraph per line");
  POLVEC_FUZZ_CHECK(report.paragraphs.size() > headerLines + 5, "the header and the sections are there");
  // The report's own lines carry no subject text, and every one of their marks is closed.
  for (size_t i = headerLines; i < report.paragraphs.size(); ++i) {
    const std::string text = report.paragraphs[i].plainText();
    POLVEC_FUZZ_CHECK(text.find_first_of("#$") == std::string::npos, "no mark left in the report's own lines");
  }
  fuzz::CheckRuns(report);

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
  return 0;
}
