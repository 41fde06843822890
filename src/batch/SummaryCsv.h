#pragma once
// summary.csv: the numbers of a whole group in one table, one row per subject
// and concept, for spreadsheets and statistics packages, in one of two styles:
// - RFC 4180 (the default, for R and scripts): UTF-8, comma-separated, CR LF,
//   fields with commas, quotes or line breaks quoted; numbers with a full stop
//   and the fewest digits that read back as the very same double.
// - Excel: as a spreadsheet reads a double-clicked file in the user's locale:
//   UTF-8 with a byte-order mark, ";" between fields where the decimal separator
//   is ",", numbers with the locale's separator and the report's decimals (two
//   for a mean or a standardised score, one for a spread).

#include <string>
#include <string_view>

#include "analysis/AnalysisResults.h"
#include "analysis/NormSet.h"
#include "batch/SubjectRow.h"
#include "model/Subject.h"

namespace polvec::batch {

struct CsvStyle {
  char separator = ',';
  std::string decimalSeparator = ".";
  bool excel = false;  // byte-order mark and rounded numbers
};

// The Excel style for a locale whose decimal separator is `decimalSeparator`.
CsvStyle ExcelCsvStyle(std::string_view decimalSeparator);

// The header row, line end included (after the byte-order mark in the Excel style);
// with the norm's z columns last when `withNorms`.
std::string SummaryCsvHeader(const CsvStyle& style = {}, bool withNorms = false);
// The 32 rows of one subject, concept 1 first. `stem` is the name its files got
// in the output folder (the code's safe stem, made unique); `ratingsOutsideScale`,
// how many of its 576 ratings are outside 1..7, ends every row, so that a filter
// finds the files that are doubtful. With `norm` (the figures that apply to the
// subject), each row then ends with the concept's z per factor against them,
// an empty field where the norm defines none.
void AppendSummaryCsvRows(std::string& out, std::string_view file, std::string_view stem, const SubjectInfo& subject,
                          const AnalysisResults& results, int ratingsOutsideScale, const CsvStyle& style = {},
                          const NormFiguresSet* norm = nullptr);

// The group table of the window, one row per subject (the columns of the
// workbook's "Subjects" sheet).
std::string SubjectTableCsvHeader(const CsvStyle& style);
void AppendSubjectTableCsvRow(std::string& out, const SubjectRow& row, const CsvStyle& style);

// One field, quoted when it has to be; in the Excel style a text that a
// spreadsheet would take for a formula (starting with = + - @, a tab or CR)
// gets a leading apostrophe.
void AppendCsvField(std::string& out, std::string_view text, const CsvStyle& style = {});

}  // namespace polvec::batch
