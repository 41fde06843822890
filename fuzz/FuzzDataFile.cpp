// The loader on arbitrary bytes: unscramble, the subject's texts and the rating
// fields, the report's header lines and the distance file's bytes. Texts from the
// file must reach the header as they are shown (without the blanks at the end of
// a date, label or value) and the distance file exactly as they stand. The
// sections after the header are fuzzed by fuzz_analysis and fuzz_report.

#include <cstdint>
#include <string>

#include "FuzzChecks.h"
#include "analysis/DataCommands.h"
#include "analysis/DistanceFile.h"
#include "model/DataFile.h"
#include "model/DataFileLayout.h"
#include "model/InputError.h"
#include "model/OutputFileNames.h"
#include "report/ReportMarkup.h"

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

  SubjectInfo s;
  RatingMatrix ratings;
  ApplyDataFile(file, s, ratings);
  for (int r = 1; r <= kConceptCount; ++r) {
    const std::string& row = file.line(static_cast<size_t>(8 + r));
    for (int k = 1; k <= kScaleCount; ++k) {
      // A field wholly of decimal digits is its number.
      const size_t start = static_cast<size_t>(2 * k - 2);
      if (start + 2 > row.size()) {
        POLVEC_FUZZ_CHECK(start < row.size() || ratings.at(r, k) == 0, "a missing field is 0");
        continue;
      }
      const char a = row[start];
      const char b = row[start + 1];
      if ((a == ' ' || (a >= '0' && a <= '9')) && b >= '0' && b <= '9') {
        POLVEC_FUZZ_CHECK(ratings.at(r, k) == (a == ' ' ? 0 : a - '0') * 10 + (b - '0'),
                          "a decimal field is its number");
      }
    }
  }

  ReportLines lines;
  AppendOpenHeader(s, lines);
  const FormattedReport report = ApplyReportMarkup(lines);
  POLVEC_FUZZ_CHECK(report.paragraphs.size() == lines.lines().size(), "one paragraph per line");
  // A "#" or "$" in the subject's texts is text: the header shows them whole.
  POLVEC_FUZZ_CHECK(
      report.paragraphs[0].plainText() == "Код: " + s.Code + "  ФИО: " + s.FullName + "  Дата теста: " + s.TestDate,
      "the header line shows code, name and date verbatim");
  for (size_t pair = 0; pair < 3; ++pair) {
    const std::string line = report.paragraphs[2 + pair].plainText();
    // Blanks at the end of a label or value are the writer's layout, not text.
    const std::string label = ShownHeaderText(file.line(3 + 2 * pair), 3 + 2 * pair);
    const std::string value = ShownHeaderText(file.line(4 + 2 * pair), 4 + 2 * pair);
    POLVEC_FUZZ_CHECK(line.find(label + ": ") != std::string::npos, "a header label stands whole");
    POLVEC_FUZZ_CHECK(line.size() >= value.size() && line.compare(line.size() - value.size(), value.size(), value) == 0,
                      "a header value ends its line");
  }
  fuzz::CheckRuns(report);

  // The distance file copies the nine header lines byte for byte.
  SubjectAnalysis analysis;  // the header lines alone; the matrix is fuzz_analysis's
  analysis.Subject = s;
  const std::string distances = BuildDistanceFileBytes(analysis);
  std::string header;
  for (int i = 0; i < kHeaderLineCount; ++i) header += file.line(static_cast<size_t>(i)) + "\r\n";
  POLVEC_FUZZ_CHECK(distances.compare(0, header.size(), header) == 0, "the distance file starts with the header lines");
  const std::string name = DistanceFileName(SafeFileStem(s.Code));
  POLVEC_FUZZ_CHECK(name.find('/') == std::string::npos && name.find('\0') == std::string::npos,
                    "the distance file stays in its folder");
  POLVEC_FUZZ_CHECK(!name.empty() && name[0] != '.', "the distance file is not hidden");
  return 0;
}
