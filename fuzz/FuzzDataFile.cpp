// A data file of arbitrary bytes through everything it reaches: unscramble, fill the subject and
// the ratings, run every section, the markup pass and every writer. Texts from
// the file must reach the report and the distance file exactly as they stand.

#include <cstdint>
#include <string>

#include "Cp1251.h"
#include "DataCommands.h"
#include "DataFile.h"
#include "DistanceFile.h"
#include "OutputFileNames.h"
#include "FileError.h"
#include "InputError.h"
#include "FuzzChecks.h"
#include "ReportWriters.h"

using namespace polvec;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  DataFileText file;
  try {
    file = UnscrambleDataFile(bytes, kDefaultDataFileKey);
  } catch (const InputError&) {
    return 0;  // a line past the cap: refused with a message, which is the sound outcome
  }
  POLVEC_FUZZ_CHECK(file.Lines.size() <= static_cast<size_t>(kDataFileLineCount), "at most 41 lines");

  AnalysisSettings settings;  // no Results folder: nothing is written
  settings.DecimalSeparator = size % 2 ? "," : ".";
  SubjectAnalysis analysis;
  AnalyzeDataFile(file, settings, analysis);

  const FormattedReport& report = analysis.Formatted;
  POLVEC_FUZZ_CHECK(report.paragraphs.size() == analysis.Report.lines().size(), "one paragraph per line");
  POLVEC_FUZZ_CHECK(report.paragraphs.size() > 5, "the header and the sections are there");
  const SubjectInfo& s = analysis.Subject;
  // A "#" or "$" in the subject's texts is text: the header shows them whole.
  POLVEC_FUZZ_CHECK(report.paragraphs[0].plainText() ==
                        "Код: " + s.Code + "  ФИО: " + s.FullName + "  Дата теста: " + s.TestDate,
                    "the header line shows code, name and date verbatim");
  for (int pair = 0; pair < 3; ++pair) {
    const std::string line = report.paragraphs[static_cast<size_t>(2 + pair)].plainText();
    const std::string label = DecodeCp1251(file.line(static_cast<size_t>(3 + 2 * pair)));
    const std::string value = DecodeCp1251(file.line(static_cast<size_t>(4 + 2 * pair)));
    POLVEC_FUZZ_CHECK(line.find(label + ": ") != std::string::npos, "a header label stands whole");
    POLVEC_FUZZ_CHECK(line.size() >= value.size() && line.compare(line.size() - value.size(), value.size(), value) == 0,
                      "a header value ends its line");
  }
  // The report's own lines carry no subject text, and every one of their marks is closed.
  for (size_t i = 5; i < report.paragraphs.size(); ++i) {
    const std::string text = report.paragraphs[i].plainText();
    POLVEC_FUZZ_CHECK(text.find_first_of("#$") == std::string::npos, "no mark left in the report's own lines");
  }
  fuzz::CheckRuns(report);
  fuzz::CheckRtf(WriteRtfReport(report), report.paragraphs.size());
  fuzz::CheckHtml(WriteHtmlReport(report), report.paragraphs.size());
  (void)WriteMarkedReport(analysis.Report);
  (void)WritePlainReport(report);

  // The distance file copies the nine header lines byte for byte.
  const std::string distances = BuildDistanceFileBytes(analysis);
  std::string header;
  for (int i = 0; i < kHeaderLineCount; ++i) header += file.line(static_cast<size_t>(i)) + "\r\n";
  POLVEC_FUZZ_CHECK(distances.compare(0, header.size(), header) == 0, "the distance file starts with the header lines");
  const std::string name = DistanceFileName(SafeFileStem(s.Code));
  POLVEC_FUZZ_CHECK(name.find('/') == std::string::npos && name.find('\0') == std::string::npos,
                    "the distance file stays in its folder");
  return 0;
}
