#pragma once
// The report in the forms it leaves the program: the marked lines as appended,
// plain text, RTF for word processors and HTML.

#include <string>

#include "generated/ProgramInfo.h"
#include "report/FormattedReport.h"
#include "report/ReportLines.h"

namespace polvec {

// Each line as appended, marks included, after its alignment letter (L, C, R)
// and a tab; a CR or LF inside a line is written as the two characters \r or \n.
std::string WriteMarkedReport(const ReportLines& report);
// The formatted lines without marks, each followed by "\n".
std::string WritePlainReport(const FormattedReport& report);
// RTF with a Windows-1251 Courier New font; every non-ASCII letter as \uN
// followed by its Windows-1251 byte, which Word, LibreOffice and unrtf all read.
std::string WriteRtfReport(const FormattedReport& report);
struct HtmlOptions {
  std::string title = kProgramName;  // the page's title, usually the subject's code and name
  std::string fontFamily;            // a fixed-width face to name before the report's own
  // Every paragraph carries its font, size and blank-keeping style itself, and
  // runs of blanks are written as no-break blanks: a piece pasted into a word
  // processor keeps its columns without the page's style sheet.
  bool inlineStyles = false;
};

// The CSS font list of the report's face: `first` (when given), "Courier New",
// "Liberation Mono", monospace.
std::string ReportCssFontFamilies(const std::string& first = {});
// A standalone UTF-8 HTML page.
std::string WriteHtmlReport(const FormattedReport& report, const HtmlOptions& options = {});

}  // namespace polvec
