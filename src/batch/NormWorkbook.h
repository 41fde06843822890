#pragma once
// A norm set as a workbook (.xlsx) for colleagues: the sheets "About" and
// "Norms" hold the two tables of NormTable.h, numbers as number cells that
// carry every digit of their double, texts as text cells, the heading rows
// bold and frozen. And back.

#include <filesystem>
#include <string>

#include "analysis/NormSet.h"
#include "analysis/NormTable.h"
#include "model/AtomicFile.h"

namespace polvec::batch {

// Writes through the atomic writer; the finished workbook is read back and
// must give the very same set before it takes the target's name. Throws FileError.
void WriteNormWorkbook(const std::filesystem::path& target, const NormSet& set, const WriteOptions& options = {});

// The tables as they are, without reading them back as a set (a test's damaged table, say).
void WriteNormTablesWorkbook(const std::filesystem::path& target, const NormTables& tables,
                             const WriteOptions& options = {});

// Throws FileError naming the file, with one sentence naming the sheet, row and
// column at fault.
NormSet ReadNormWorkbook(const std::string& path);

}  // namespace polvec::batch
