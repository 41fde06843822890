#pragma once
// Reads the sheets of a workbook (.xlsx: a zip of XML parts) as rows of texts:
// a number cell gives the number as the file holds it, a text cell its text
// (shared or inline, "_xHHHH_" read back as the character), an empty cell an
// empty text. Enough for tables a spreadsheet or this program wrote; formulas
// give their last computed value; cells right of the 256th column are left out.

#include <string>
#include <vector>

namespace polvec::batch {

struct WorkbookRow {
  unsigned number = 0;  // from 1, as the spreadsheet shows it
  std::vector<std::string> cells;
};

struct WorkbookSheet {
  std::string name;
  std::vector<WorkbookRow> rows;  // in the file's order; rows without cells are not there
};

// The sheets named in `wanted` that the workbook has, in its order; the others
// are not unpacked. A workbook larger than `maxFileBytes`, or a part that
// unpacks to more than `maxPartBytes`, is refused. Throws InputError with one
// sentence: not a zip file, damaged, a part missing or not well-formed. Translated.
std::vector<WorkbookSheet> ReadWorkbookSheets(const std::string& path, const std::vector<std::string>& wanted,
                                              size_t maxFileBytes, size_t maxPartBytes);

}  // namespace polvec::batch
