#pragma once
// A norm set as one CSV file (UTF-8, comma-separated, full stops, quoted as
// RFC 4180 has it): the table "About", an empty line, the table "Norms"
// (NormTable.h; layout in the README), and back.

#include <string>
#include <string_view>

#include "analysis/NormSet.h"
#include "analysis/NormTable.h"

namespace polvec {

std::string NormSetCsv(const NormSet& set);
std::string NormTablesCsv(const NormTables& tables);
// Throws InputError with one sentence naming the line and column at fault; a
// byte-order mark and the empty cells a spreadsheet pads its rows with are
// taken as they come.
NormSet ParseNormSetCsv(std::string_view text);
// FileError naming the file for one that cannot be read, is too large or holds no norm table.
NormSet ReadNormCsvFile(const std::string& path);

}  // namespace polvec
