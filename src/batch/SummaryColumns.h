#pragma once
// The columns of the group's two tables: per subject (the workbook's "Subjects"
// sheet and the window's table) and per subject and concept (summary.csv and the
// "Concepts" sheets). Every name of a column lives here: `name` heads the CSV
// (scripts read it, so it never changes), `heading` heads the workbook's column
// in the report's Russian, and `caption` says at more length what the column
// holds, as the heading's cell comment.

#include <string_view>
#include <vector>

namespace polvec::batch {

// The report shows a mean (and a standardised score) with two decimals, a spread with one.
inline constexpr int kMeanDecimals = 2;
inline constexpr int kSpreadDecimals = 1;

// Date: the test date, a date cell in the workbook where the text is a date.
enum class ColumnKind { Text, Date, Mean, Spread, Count };

struct Column {
  std::string_view name;
  std::string_view heading;
  std::string_view caption;
  ColumnKind kind;
  double width;  // in the spreadsheet's character widths
};

const std::vector<Column>& SubjectColumns();
const std::vector<Column>& ConceptColumns();
// After the last of ConceptColumns when the batch reads its subjects against a
// norm set: the concept's z per factor, empty where the norm defines none.
const std::vector<Column>& NormZColumns();
// ConceptColumns, and NormZColumns after them when `withNorms`.
std::vector<Column> ConceptColumns(bool withNorms);

}  // namespace polvec::batch
