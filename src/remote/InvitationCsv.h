#pragma once
// A table of subjects to invite at once, as a department's list exported from a
// spreadsheet: one row per subject, code[,full name][,label,value]... with up
// to three label-value pairs (the header form's lines). A first row whose
// first cell is "code" (or "код") names the columns and is skipped. Cells are
// separated by commas, or by semicolons as a Russian spreadsheet saves them
// (the first line decides); quotes as RFC 4180; UTF-8, with or without a BOM.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "model/Subject.h"

namespace polvec::remote {

struct InvitationRow {
  int Line = 0;  // where the row starts in the file, from 1
  // The header texts without the date (line 0 stays empty).
  std::array<std::string, kHeaderLineCount> Header;
  std::string PageStem;  // the page's file name without ".html"
};

// Every row checked before any is used: a row without a code, with more cells
// than the header holds, a line break in a cell, a code that repeats or whose
// page name another row's takes, or a text that the data file cannot store
// (with `key`) is refused with InputError naming `fileName` and the line.
std::vector<InvitationRow> ReadInvitationCsv(std::string_view text, const std::string& fileName, std::string_view key);

}  // namespace polvec::remote
