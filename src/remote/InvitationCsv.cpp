/*
 * Reads a CSV table of subjects and turns each row into a checked invitation. SplitRows walks the
 * text once, character by character, and gives rows of cells with their line numbers;
 * ReadInvitationCsv then drops a row of column names, fills the header texts and checks each row
 * against the earlier ones. The first bad row ends the reading with an exception, so the caller
 * gets either the whole list or nothing.
 */
#include "remote/InvitationCsv.h"

#include <QCoreApplication>
#include <QString>
#include <map>

#include "model/InputError.h"
#include "model/OutputFileNames.h"
#include "remote/RemoteInvite.h"

namespace polvec::remote {
namespace {

// A stored row has at least one cell, because ending a row always ends a cell first; cells.front()
// relies on this.
struct CsvRow {
  int line = 0;
  std::vector<std::string> cells;
};

[[noreturn]] void Refuse(const std::string& fileName, int line, const QString& why) {
  throw InputError(QCoreApplication::translate("polvec-remote", "%1, line %2: %3")
                       .arg(QString::fromStdString(fileName))
                       .arg(line)
                       .arg(why)
                       .toStdString());
}

QString Tr(const char* text) { return QCoreApplication::translate("polvec-remote", text); }

std::string Trimmed(const std::string& s) {
  const size_t first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// The first line's separator: a semicolon when it has more of them than commas.
char Separator(std::string_view text) {
  // Without a line break the whole text is the first line. "code;name;a,b" has two semicolons
  // against one comma and gives a semicolon; a tie gives a comma. Separators inside quotation
  // marks count as well.
  const std::string_view first = text.substr(0, text.find('\n'));
  size_t commas = 0, semicolons = 0;
  for (char c : first) {
    commas += c == ',';
    semicolons += c == ';';
  }
  return semicolons > commas ? ';' : ',';
}

std::vector<CsvRow> SplitRows(std::string_view text, const std::string& fileName) {
  const char separator = Separator(text);
  std::vector<CsvRow> rows;
  CsvRow row{1, {}};
  std::string cell;
  // quoted holds between the quotation marks; wasQuoted stays set from the opening mark until the
  // cell ends.
  bool quoted = false, wasQuoted = false;
  int line = 1;
  const auto endCell = [&] {
    // Blanks inside quotation marks belong to the cell; those around an unquoted one do not.
    row.cells.push_back(wasQuoted ? cell : Trimmed(cell));
    cell.clear();
    wasQuoted = false;
  };
  const auto endRow = [&] {
    endCell();
    // An empty line is dropped, as is the empty rest after a final line break, yet it still counts
    // in the line numbers. A line holding just a separator has two cells and is kept.
    const bool blank = row.cells.size() == 1 && row.cells.front().empty();
    if (!blank) rows.push_back(std::move(row));
    row = CsvRow{line, {}};
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      // A doubled mark stands for one: "a ""b""" is read as a "b".
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        cell += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else if (c == '\n' || c == '\r') {
        // quoted is still set after this break, and the test below the loop turns that into the
        // error.
        break;  // a cell never holds a line break
      } else {
        cell += c;
      }
    } else if (wasQuoted && (c == ' ' || c == '\t')) {
      // the spaces between a closing quotation mark and the separator
    } else if (c == '"' && Trimmed(cell).empty()) {
      // A mark opens a quoted cell only when nothing but blanks precedes it; in 5" it is an
      // ordinary character.
      cell.clear();
      quoted = wasQuoted = true;
    } else if (c == separator) {
      endCell();
    } else if (c == '\n') {
      // The count goes up before endRow, which gives the current line number to the next row.
      ++line;
      endRow();
    } else if (c != '\r') {
      cell += c;
    }
  }
  if (quoted) {
    Refuse(fileName, row.line, Tr(QT_TRANSLATE_NOOP("polvec-remote", "a quotation mark is not closed on its line")));
  }
  // The last row may lack a line break.
  endRow();
  return rows;
}

}  // namespace

std::vector<InvitationRow> ReadInvitationCsv(std::string_view text, const std::string& fileName, std::string_view key) {
  // With the byte order mark left in place, the first cell would not compare equal to "code".
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::vector<CsvRow> rows = SplitRows(text, fileName);
  if (!rows.empty()) {
    const QString first = QString::fromUtf8(rows.front().cells.front()).toLower();
    if (first == QLatin1String("code") || first == QStringLiteral("код")) rows.erase(rows.begin());
  }
  if (rows.empty()) {
    throw InputError(QCoreApplication::translate("polvec-remote", "%1 names no subject to invite")
                         .arg(QString::fromStdString(fileName))
                         .toStdString());
  }
  std::vector<InvitationRow> invitations;
  std::map<std::string, int> codes, stems;
  for (const CsvRow& row : rows) {
    const std::string& code = row.cells.front();
    if (code.empty()) Refuse(fileName, row.line, Tr(QT_TRANSLATE_NOOP("polvec-remote", "the code is empty")));
    if (row.cells.size() > kHeaderLineCount - 1) {
      Refuse(fileName, row.line,
             Tr(QT_TRANSLATE_NOOP("polvec-remote",
                                  "a row holds at most a code, a full name and three labels with their values")));
    }
    InvitationRow invitation;
    invitation.Line = row.line;
    for (size_t c = 0; c < row.cells.size(); ++c) invitation.Header[c + 1] = row.cells[c];
    try {
      RequireStorableHeader(invitation.Header, key);
    } catch (const InputError& e) {
      Refuse(fileName, row.line, QString::fromStdString(e.what()));
    }
    // emplace leaves an existing entry alone, so earlier->second is the line of the first row with
    // this code.
    if (const auto [earlier, added] = codes.emplace(code, row.line); !added) {
      Refuse(fileName, row.line,
             Tr(QT_TRANSLATE_NOOP("polvec-remote", "the code %1 is on line %2 already"))
                 .arg(QString::fromStdString(code))
                 .arg(earlier->second));
    }
    // Two different codes may still give the same file name, hence the second map.
    invitation.PageStem = SafeFileStem(code);
    if (const auto [earlier, added] = stems.emplace(invitation.PageStem, row.line); !added) {
      Refuse(fileName, row.line,
             Tr(QT_TRANSLATE_NOOP("polvec-remote", "the page %1.html would replace that of line %2"))
                 .arg(QString::fromStdString(invitation.PageStem))
                 .arg(earlier->second));
    }
    invitations.push_back(std::move(invitation));
  }
  return invitations;
}

}  // namespace polvec::remote
