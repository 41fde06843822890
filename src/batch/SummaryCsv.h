#pragma once
// summary.csv: the numbers of a whole group in one table, one row per subject
// and concept, for spreadsheets and statistics packages. UTF-8, comma-separated,
// CR LF, fields with commas, quotes or line breaks quoted (RFC 4180); numbers
// with a full stop and the fewest digits that read back as the very same double.

#include <string>
#include <string_view>

#include "AnalysisResults.h"
#include "Subject.h"

namespace polvec::batch {

// The header row, line end included.
std::string SummaryCsvHeader();
// The 32 rows of one subject, concept 1 first. `stem` is the name its files got
// in the output folder (the code's safe stem, made unique).
void AppendSummaryCsvRows(std::string& out, std::string_view file, std::string_view stem,
                          const SubjectInfo& subject, const AnalysisResults& results);
// One field, quoted when it has to be.
void AppendCsvField(std::string& out, std::string_view text);

}  // namespace polvec::batch
