#pragma once
#include <array>

#include "report/FormattedReport.h"
#include "report/ReportLines.h"

namespace polvec {

// Colour digit 0..9 of a span.
extern const std::array<Rgb, 10> MarkupColorTable;

// Turns every span "#CSY text$" into text with colour C, size 2 x S points and
// style Y (0 regular, 1 bold, 2 italic, 3 underline) and removes the marks.
// One left-to-right scan of each line: the report's own literals always close a
// span before the next one opens, where this gives what a search from the start
// of the whole text for the first "#" and the first "$" gives. Marks inside
// verbatim ranges are text. A "#" that does not open a well-formed span (no three
// digits, or no "$" later in the line) is text too.
FormattedReport ApplyReportMarkup(const ReportLines& report);

}  // namespace polvec
