#pragma once
// The recurring shapes of the report's own lines: bold and highlighted spans,
// centred titles, headings and notes.

#include <initializer_list>
#include <string>
#include <string_view>

#include "report/ReportLines.h"

namespace polvec {

// The marks that open a span (colour, size, style digits) and close it.
inline constexpr std::string_view kBoldMark = "#051";       // black, base size, bold
inline constexpr std::string_view kHighlightMark = "#351";  // red, base size, bold
inline constexpr std::string_view kSpanEnd = "$";

// "#051text$" and "#351text$".
std::string Bold(std::string_view text);
std::string Highlighted(std::string_view text);

// A centred bold title and the centred plain lines below it; the alignment is
// left again afterwards.
void AppendTitle(ReportLines& report, std::string_view title, std::initializer_list<std::string_view> below = {});
// A section's opening: an empty line, the centred bold title and its centred
// explanation (when there is one), another empty line.
void AppendSectionTitle(ReportLines& report, std::string_view title, std::string_view explanation = {});
// "   #051text$": a heading at the left margin.
void AppendHeading(ReportLines& report, std::string_view text);
// "  #051condition$text": a note led by the condition it follows from.
std::string Note(std::string_view condition, std::string_view text);

}  // namespace polvec
