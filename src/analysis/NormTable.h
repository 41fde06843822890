#pragma once
// A norm set as two flat tables, for colleagues' spreadsheets and scripts:
// "About" (one field a row: layout version, name, program, key check, who the
// sample was) and "Norms" (one row per group x concept x factor with n, mean,
// sd and the percentiles, and one row per group for the share of wide spreads).
// The CSV file and the workbook both carry these two tables (layout in the
// README); every number is written as the shortest text that reads back as the
// same double, so a set comes back from either exactly as it was.

#include <string>
#include <vector>

#include "analysis/NormSet.h"

namespace polvec {

struct NormTableCell {
  std::string Text;
  bool Number = false;  // a number cell in a workbook; the text is its value
};
using NormTableRow = std::vector<NormTableCell>;

// Each table with its header row first.
struct NormTables {
  std::vector<NormTableRow> About;
  std::vector<NormTableRow> Norms;
};

NormTables NormSetTables(const NormSet& set);

// A row as a reader found it: where it stands ("line 7", "sheet Norms, row 7")
// for the messages, and its cells' texts.
struct NormTableLine {
  std::string Where;
  std::vector<std::string> Cells;
};

// The two tables read back, each with its header row first. Throws InputError
// with one sentence naming the row and column at fault: a missing field or
// column, a text where a number belongs, a number that is not finite, N of 0,
// percentiles out of order, another layout version, a group or figure missing
// or given twice. The set passes every check of the norm file's reader.
NormSet NormSetFromTables(const std::vector<NormTableLine>& about, const std::vector<NormTableLine>& norms);

}  // namespace polvec
