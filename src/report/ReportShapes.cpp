/*
 * Wraps texts in span marks and appends them as titles, headings and notes; no verbatim ranges are
 * recorded, so a "$" inside a marked text would end its span early.
 */
#include "report/ReportShapes.h"

namespace polvec {
namespace {

std::string Span(std::string_view mark, std::string_view text) {
  std::string span;
  span.reserve(mark.size() + text.size() + kSpanEnd.size());
  span += mark;
  span += text;
  span += kSpanEnd;
  return span;
}

}  // namespace

std::string Bold(std::string_view text) { return Span(kBoldMark, text); }
std::string Highlighted(std::string_view text) { return Span(kHighlightMark, text); }

void AppendTitle(ReportLines& report, std::string_view title, std::initializer_list<std::string_view> below) {
  // A line takes the alignment in force when it is appended, so this comes first; afterwards it is
  // Left, whatever it was before.
  report.SetReportAlignment(Alignment::Center);
  report.AppendReportLine(Bold(title));
  for (std::string_view line : below) report.AppendReportLine(std::string(line));
  report.SetReportAlignment(Alignment::Left);
}

void AppendSectionTitle(ReportLines& report, std::string_view title, std::string_view explanation) {
  report.AppendReportLine("");
  // Passing an empty explanation on would add a blank centred line below the title.
  if (explanation.empty()) {
    AppendTitle(report, title);
  } else {
    AppendTitle(report, title, {explanation});
  }
  report.AppendReportLine("");
}

void AppendHeading(ReportLines& report, std::string_view text) { report.AppendReportLine("   " + Bold(text)); }

std::string Note(std::string_view condition, std::string_view text) {
  std::string note = "  " + Bold(condition);
  note += text;
  return note;
}

}  // namespace polvec
