#pragma once
// The columns of the group's two tables: per subject (the workbook's "Subjects"
// sheet and the window's table) and per subject and concept (summary.csv and the
// "Concepts" sheets). The names are the CSV header; the captions say the same in
// Russian for the spreadsheet's reader.

#include <string_view>
#include <vector>

namespace polvec::batch {

// The report shows a mean (and a standardised score) with two decimals, a spread with one.
inline constexpr int kMeanDecimals = 2;
inline constexpr int kSpreadDecimals = 1;

enum class ColumnKind { Text, Mean, Spread, Count };

struct Column {
  std::string_view name;
  std::string_view caption;
  ColumnKind kind;
  double width;  // in the spreadsheet's character widths
};

const std::vector<Column>& SubjectColumns();
const std::vector<Column>& ConceptColumns();

}  // namespace polvec::batch
