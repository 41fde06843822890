/*
 * Writes the two norm tables as one CSV text and reads such a text back. "About" comes first, then
 * a blank line, then "Norms"; the reader cuts the records at the first one whose first cell is
 * "group". Only the CSV form is dealt with here: the meaning of the cells is checked by
 * NormSetFromTables, and each record carries its line number along for the messages.
 */
#include "analysis/NormTableCsv.h"

#include <QCoreApplication>
#include <QString>

#include "analysis/NormSetJson.h"
#include "analysis/NormTable.h"
#include "model/DataFile.h"
#include "model/FileError.h"
#include "model/InputError.h"

namespace polvec {
namespace {

// Quotes only where needed: a comma, quote or line break, or a space at either end. Quotes inside
// are doubled, so a "b" becomes "a ""b""".
void AppendField(std::string& out, const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos &&
      (text.empty() || (text.front() != ' ' && text.back() != ' '))) {
    out += text;
    return;
  }
  out += '"';
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

void AppendRows(std::string& out, const std::vector<NormTableRow>& rows) {
  for (const NormTableRow& row : rows) {
    for (size_t i = 0; i < row.size(); ++i) {
      if (i) out += ',';
      AppendField(out, row[i].Text);
    }
    out += '\n';
  }
}

[[noreturn]] void Refuse(const QString& what) {
  throw InputError(
      QCoreApplication::translate("Norms", "Not a norm table of this program: %1.").arg(what).toStdString());
}

QString LineName(size_t line) { return QCoreApplication::translate("Norms", "line %1").arg(line); }

// The records of the text, each named by the line it starts on.
std::vector<NormTableLine> Records(std::string_view text) {
  std::vector<NormTableLine> records;
  size_t line = 1, i = 0;
  while (i < text.size()) {
    NormTableLine record{LineName(line).toStdString(), {}};
    // Kept apart because `line` moves on inside a quoted field that spans lines.
    const size_t startLine = line;
    std::string field;
    for (;;) {
      // A quote is special only as the first character of a field; in ab"c it is plain text.
      if (i < text.size() && text[i] == '"') {
        ++i;
        for (;;) {
          if (i >= text.size())
            Refuse(
                QCoreApplication::translate("Norms", "the quoted field begun on line %1 does not end").arg(startLine));
          if (text[i] == '"') {
            // Two quotes stand for one and the field goes on; a single one closes it.
            if (i + 1 < text.size() && text[i + 1] == '"') {
              field += '"';
              i += 2;
              continue;
            }
            ++i;
            break;
          }
          // Line breaks inside quotes belong to the field but still count, so later records keep
          // their true line numbers.
          if (text[i] == '\n') ++line;
          field += text[i++];
        }
        if (i < text.size() && text[i] != ',' && text[i] != '\n' && text[i] != '\r') {
          Refuse(QCoreApplication::translate("Norms", "line %1: text follows a quoted field").arg(line));
        }
      }
      while (i < text.size() && text[i] != ',' && text[i] != '\n' && text[i] != '\r') field += text[i++];
      // Pushed even when empty: "a,,b" gives three cells, and a blank line gives one empty cell.
      record.Cells.push_back(std::move(field));
      field.clear();
      if (i < text.size() && text[i] == ',') {
        ++i;
        continue;
      }
      // Takes CR LF, LF or a lone CR as one line end.
      if (i < text.size() && text[i] == '\r') ++i;
      if (i < text.size() && text[i] == '\n') ++i;
      ++line;
      break;
    }
    records.push_back(std::move(record));
  }
  return records;
}

}  // namespace

std::string NormSetCsv(const NormSet& set) { return NormTablesCsv(NormSetTables(set)); }

std::string NormTablesCsv(const NormTables& tables) {
  std::string out;
  AppendRows(out, tables.About);
  // Reads back as a record with one empty cell, which ReadAbout skips.
  out += '\n';
  AppendRows(out, tables.Norms);
  return out;
}

NormSet ParseNormSetCsv(std::string_view text) {
  if (text.size() > kMaxNormFileBytes)
    Refuse(QCoreApplication::translate("Norms", "larger than %1 bytes").arg(kMaxNormFileBytes));
  // Left in place, the byte order mark would become part of the first cell, which must be exactly
  // "field".
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  const QByteArray bytes = QByteArray::fromRawData(text.data(), static_cast<qsizetype>(text.size()));
  // Invalid bytes decode to replacement characters, so encoding again gives different bytes.
  if (QString::fromUtf8(bytes).toUtf8() != bytes) Refuse(QCoreApplication::translate("Norms", "the text is not UTF-8"));
  const std::vector<NormTableLine> records = Records(text);
  // "About" ends where the heading row of "Norms" begins.
  size_t split = 0;
  while (split < records.size() && (records[split].Cells.empty() || records[split].Cells[0] != "group")) ++split;
  // No field of "About" is named "group", and a label of that name stands in the second cell, so
  // neither cuts the text early.
  if (split == records.size()) Refuse(QCoreApplication::translate("Norms", "the table \"Norms\" is missing"));
  return NormSetFromTables({records.begin(), records.begin() + static_cast<ptrdiff_t>(split)},
                           {records.begin() + static_cast<ptrdiff_t>(split), records.end()});
}

NormSet ReadNormCsvFile(const std::string& path) {
  // Outside the try, since only a refusal of the content needs the path added to it.
  const std::string bytes = ReadRegularFile(path, kMaxNormFileBytes);
  try {
    return ParseNormSetCsv(bytes);
  } catch (const InputError& e) {
    throw FileError(path, e.what());
  }
}

}  // namespace polvec
