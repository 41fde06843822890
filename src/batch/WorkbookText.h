#pragma once
// A text as a workbook's cell holds it. A spreadsheet reads "_xHHHH_" in a
// cell's text as the character U+HHHH, so a text that holds such a sequence
// itself has its underscore written as "_x005F_"; the characters that XML 1.0
// cannot carry (the control characters other than tab and line feed) and the
// carriage return (which an XML reader turns into a line feed) are written as
// "_xHHHH_"; bytes that are not UTF-8 (a file name from another system) become
// U+FFFD. The spreadsheet then shows exactly the text, within its limit of
// kCellCharacters characters a cell: a longer text is cut there, its last
// character "…". Texts without any of these come back unchanged.

#include <string>
#include <string_view>

namespace polvec::batch {

// Excel's and libxlsxwriter's limit, counted in the written (escaped) form.
inline constexpr size_t kCellCharacters = 32767;

std::string WorkbookText(std::string_view utf8);
// False for the common text that WorkbookText leaves as it is (plain ASCII
// without "_xHHHH_", within the limit), so that it need not be copied.
bool WorkbookTextChanges(std::string_view utf8);

}  // namespace polvec::batch
