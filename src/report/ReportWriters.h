#pragma once
// The report in the forms it leaves the program: the marked lines as appended,
// plain text, RTF for word processors and HTML.

#include <string>

#include "FormattedReport.h"
#include "ReportLines.h"

namespace polvec {

// Each line as appended, marks included, after its alignment letter (L, C, R)
// and a tab; a CR or LF inside a line is written as the two characters \r or \n.
std::string WriteMarkedReport(const ReportLines& report);
// The formatted lines without marks, each followed by "\n".
std::string WritePlainReport(const FormattedReport& report);
// RTF with a Windows-1251 Courier New font; every non-ASCII letter as \uN
// followed by its Windows-1251 byte, which Word, LibreOffice and unrtf all read.
std::string WriteRtfReport(const FormattedReport& report);
// A standalone UTF-8 HTML page.
std::string WriteHtmlReport(const FormattedReport& report);

}  // namespace polvec
