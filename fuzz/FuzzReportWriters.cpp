// The report writers on arbitrary documents. The first byte picks the input:
// even, a formatted report built directly (any alignment, colour, size, style and
// any bytes as text, valid UTF-8 or not), as the window hands over an edited
// report; odd, marked lines of literals and outside texts through the markup
// pass first, whose outside texts must come out whole and in order.

#include <cstdint>
#include <string>
#include <vector>

#include "FuzzChecks.h"
#include "report/ReportMarkup.h"
#include "report/ReportWriters.h"

using namespace polvec;

namespace {

constexpr size_t kMaxParagraphs = 64;

FormattedReport BuildFormattedReport(fuzz::ByteReader& in) {
  FormattedReport report;
  while (!in.empty() && report.paragraphs.size() < kMaxParagraphs) {
    Paragraph p;
    p.alignment = static_cast<Alignment>(in.byte() % 3);
    const int runs = in.byte() % 6;
    for (int r = 0; r < runs; ++r) {
      TextRun run;
      run.format.color = Rgb{in.byte(), in.byte(), in.byte()};
      // A rich-text editor offers sizes up to a few hundred points.
      run.format.pointSize = 1 + in.byte() + in.byte();
      const uint8_t style = in.byte();
      run.format.bold = style & 1;
      run.format.italic = style & 2;
      run.format.underline = style & 4;
      run.format.strikeOut = style & 8;
      run.text = in.bytes(in.byte() % 48);
      p.runs.push_back(std::move(run));
    }
    report.paragraphs.push_back(std::move(p));
  }
  return report;
}

void WriteAll(const FormattedReport& report) {
  fuzz::CheckRtf(WriteRtfReport(report), report.paragraphs.size());
  fuzz::CheckHtml(WriteHtmlReport(report), report.paragraphs.size());
  (void)WritePlainReport(report);
}

void RunMarkupRoad(fuzz::ByteReader& in) {
  ReportLines lines;
  std::vector<std::vector<std::string>> outside;  // per line, its outside texts in order
  while (!in.empty() && lines.lines().size() < kMaxParagraphs) {
    lines.SetReportAlignment(static_cast<Alignment>(in.byte() % 3));
    LineBuilder builder;
    std::vector<std::string> texts;
    const int pieces = in.byte() % 8;
    for (int i = 0; i < pieces; ++i) {
      const uint8_t kind = in.byte();
      std::string text = in.bytes(kind >> 3);
      if (kind & 1) {
        if (kind & 2) {
          builder.verbatimPadded(text, kind & 4 ? 8 : 0);
        } else {
          builder.verbatim(text);
        }
        if (!text.empty()) texts.push_back(text);
      } else {
        builder.markup(text);
      }
    }
    lines.AppendReportLine(builder.take());
    outside.push_back(std::move(texts));
  }
  const FormattedReport report = ApplyReportMarkup(lines);
  POLVEC_FUZZ_CHECK(report.paragraphs.size() == lines.lines().size(), "one paragraph per line");
  for (size_t i = 0; i < report.paragraphs.size(); ++i) {
    POLVEC_FUZZ_CHECK(report.paragraphs[i].alignment == lines.lines()[i].alignment, "alignment survives the pass");
    const std::string plain = report.paragraphs[i].plainText();
    size_t from = 0;
    for (const std::string& text : outside[i]) {
      const size_t at = plain.find(text, from);
      POLVEC_FUZZ_CHECK(at != std::string::npos, "an outside text comes out whole and in order");
      from = at + text.size();
    }
  }
  fuzz::CheckRuns(report);
  WriteAll(report);
  (void)WriteMarkedReport(lines);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::ByteReader in(data, size);
  if (in.byte() % 2 == 0) {
    WriteAll(BuildFormattedReport(in));
  } else {
    RunMarkupRoad(in);
  }
  return 0;
}
