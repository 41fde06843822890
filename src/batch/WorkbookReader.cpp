/*
 * Unpacks chosen sheets of an .xlsx zip and turns their XML into rows of UTF-8 texts.
 * ReadWorkbookSheets first checks the file's type and size, then opens the zip and reads three
 * parts that the sheets depend on: the relations, which map ids to part paths, the shared strings,
 * and the workbook's list of sheets. Only then does SheetRows walk each wanted sheet, looking its
 * shared texts up by index. Each part is unpacked whole into memory, under a limit, before it is
 * parsed. Failures go through Refuse, which throws, so no partial result is returned.
 */
#include "batch/WorkbookReader.h"

#include <unzip.h>

#include <QCoreApplication>
#include <QXmlStreamReader>
#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>

#include "model/InputError.h"

namespace polvec::batch {
namespace {

// The tables read here are narrow; cells further right are not kept, so that a
// sheet naming far columns cannot make every row a vector of thousands.
constexpr int kMaxColumns = 256;

// The context must be the one given to QT_TRANSLATE_NOOP at the calls; under another, the lookup
// would find nothing and return the English text.
QString Tr(const char* text) { return QCoreApplication::translate("WorkbookReader", text); }

// Being noreturn, it lets callers carry on without an else: NeededPart dereferences its optional
// right after the check.
[[noreturn]] void Refuse(const QString& what) { throw InputError(what.toStdString()); }

// Closes the zip on every way out, a throw from Refuse included. unique_ptr does not call it for a
// null handle, so a failed open closes nothing.
struct ZipCloser {
  void operator()(void* zip) const { unzClose(zip); }
};
using Zip = std::unique_ptr<void, ZipCloser>;

// The part's bytes; none when the workbook has no such part.
std::optional<QByteArray> ReadPart(const Zip& zip, const std::string& name, size_t maxBytes) {
  // The 1 asks for a case-sensitive match of the name. Absence is no error here; the caller
  // decides whether the part may be missing.
  if (unzLocateFile(zip.get(), name.c_str(), 1) != UNZ_OK) return std::nullopt;
  const QString part = QString::fromStdString(name);
  if (unzOpenCurrentFile(zip.get()) != UNZ_OK) {
    Refuse(Tr(QT_TRANSLATE_NOOP("WorkbookReader", "the workbook is damaged: its part %1 cannot be read")).arg(part));
  }
  QByteArray bytes;
  char buffer[64 * 1024];
  // Declared outside the loop because its last value is needed after it: 0 is the end of the part,
  // a negative value a failed read.
  int read;
  while ((read = unzReadCurrentFile(zip.get(), buffer, sizeof buffer)) > 0) {
    // Counts the bytes really unpacked, not a size the zip states, and does so before appending,
    // so `bytes` never grows past the limit. A part of exactly `maxBytes` passes.
    if (static_cast<size_t>(bytes.size()) + static_cast<size_t>(read) > maxBytes) {
      unzCloseCurrentFile(zip.get());
      Refuse(Tr(QT_TRANSLATE_NOOP("WorkbookReader", "the workbook's part %1 unpacks to more than %2 bytes"))
                 .arg(part)
                 .arg(maxBytes));
    }
    bytes.append(buffer, read);
  }
  // The checksum of a part read to its end is compared when it is closed, so this result matters
  // as much as the last read's.
  const int closed = unzCloseCurrentFile(zip.get());
  if (read < 0 || closed != UNZ_OK) {
    Refuse(
        closed == UNZ_CRCERROR
            ? Tr(QT_TRANSLATE_NOOP("WorkbookReader",
                                   "the workbook is damaged: its part %1 does not match its checksum"))
                  .arg(part)
            : Tr(QT_TRANSLATE_NOOP("WorkbookReader", "the workbook is damaged: its part %1 cannot be read")).arg(part));
  }
  return bytes;
}

// For the parts a workbook cannot do without; the shared strings go through ReadPart instead,
// since a workbook may have none.
QByteArray NeededPart(const Zip& zip, const std::string& name, size_t maxBytes) {
  std::optional<QByteArray> bytes = ReadPart(zip, name, maxBytes);
  if (!bytes)
    Refuse(Tr(QT_TRANSLATE_NOOP("WorkbookReader", "the workbook has no part %1")).arg(QString::fromStdString(name)));
  return *std::move(bytes);
}

[[noreturn]] void NotWellFormed(const std::string& name) {
  Refuse(Tr(QT_TRANSLATE_NOOP("WorkbookReader", "the workbook is damaged: its part %1 is not well-formed XML"))
             .arg(QString::fromStdString(name)));
}

// "_xHHHH_" is the character U+HHHH (the escape of texts XML cannot carry).
QString Unescaped(const QString& text) {
  if (!text.contains(QLatin1String("_x"))) return text;
  QString out;
  for (qsizetype i = 0; i < text.size();) {
    bool ok = false;
    // Seven characters make an escape, and the length test comes first so that text[i + 6] stays
    // in range. Decoded output is not scanned again: "_x005F_x0041_" gives "_" for its first seven
    // characters, then "x0041_" as it stands, so the result is the literal "_x0041_".
    const uint code = i + 7 <= text.size() && text.mid(i, 2) == QLatin1String("_x") && text[i + 6] == QLatin1Char('_')
                          ? text.mid(i + 2, 4).toUInt(&ok, 16)
                          : 0;
    if (ok) {
      out += QChar(static_cast<char16_t>(code));
      i += 7;
    } else {
      out += text[i++];
    }
  }
  return out;
}

// The text of the element the reader stands on: its <t> elements, phonetic runs left out.
QString ElementText(QXmlStreamReader& xml) {
  QString text;
  // Copied, because the reader's name changes with each token. For an inline cell this is the "c"
  // itself, so the loop runs through to the cell's end.
  const QString element = xml.name().toString();
  int phonetic = 0;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement() && xml.name() == QLatin1String("rPh")) ++phonetic;
    if (xml.isEndElement() && xml.name() == QLatin1String("rPh")) --phonetic;
    // readElementText leaves the reader on the closing tag of <t>, so the test below sees that tag
    // and the loop goes on to the next run.
    if (xml.isStartElement() && xml.name() == QLatin1String("t") && phonetic == 0) text += xml.readElementText();
    if (xml.isEndElement() && xml.name() == element) break;
  }
  return Unescaped(text);
}

// Cells refer to these texts by position, so each <si> adds one entry, even an empty one; leaving
// one out would shift all later indexes.
std::vector<std::string> SharedStrings(const QByteArray& bytes, const std::string& name) {
  std::vector<std::string> strings;
  QXmlStreamReader xml(bytes);
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement() && xml.name() == QLatin1String("si")) strings.push_back(ElementText(xml).toStdString());
  }
  // atEnd() is also true after a parse error, so only this check tells a complete part from a
  // broken one.
  if (xml.hasError()) NotWellFormed(name);
  return strings;
}

// "BC12" -> 54 (from 0); -1 for no column letters.
int ColumnOf(QStringView reference) {
  int column = 0, letters = 0;
  for (QChar c : reference) {
    if (c < QLatin1Char('A') || c > QLatin1Char('Z')) break;
    // Letters are digits from 1 to 26: "BC" gives 2, then 2 * 26 + 3 = 55, less one is 54. A
    // fourth letter ends the count with -1, which also keeps `column` from overflowing.
    column = column * 26 + (c.unicode() - 'A' + 1);
    if (++letters > 3) return -1;
  }
  return letters ? column - 1 : -1;
}

std::vector<WorkbookRow> SheetRows(const QByteArray& bytes, const std::string& name,
                                   const std::vector<std::string>& shared) {
  std::vector<WorkbookRow> rows;
  QXmlStreamReader xml(bytes);
  unsigned row = 0;  // the row being read; 0 before the first
  int nextColumn = 0;
  while (!xml.atEnd()) {
    xml.readNext();
    if (!xml.isStartElement()) continue;
    if (xml.name() == QLatin1String("row")) {
      bool ok = false;
      const unsigned number = xml.attributes().value(QLatin1String("r")).toUInt(&ok);
      // A row without a usable number follows the one before it; the first becomes row 1.
      row = ok ? number : row + 1;
      nextColumn = 0;
    } else if (xml.name() == QLatin1String("c") && row != 0) {
      const QXmlStreamAttributes attributes = xml.attributes();
      const int at = ColumnOf(attributes.value(QLatin1String("r")));
      // A cell without a usable reference stands right of the previous one: after C3 (column 2) it
      // gets column 3.
      const int column = at >= 0 ? at : nextColumn;
      nextColumn = column + 1;
      const QString type = attributes.value(QLatin1String("t")).toString();
      QString value;
      if (type == QLatin1String("inlineStr")) {
        value = ElementText(xml);
      } else {
        // Stops on the cell's own end tag, passing over a formula's <f>; a cell without <v> leaves
        // `value` empty.
        while (!xml.atEnd() && !(xml.isEndElement() && xml.name() == QLatin1String("c"))) {
          xml.readNext();
          if (xml.isStartElement() && xml.name() == QLatin1String("v")) value = xml.readElementText();
        }
        if (type == QLatin1String("s")) {
          bool ok = false;
          const size_t index = value.toULongLong(&ok);
          // An empty or non-numeric index fails the conversion and is refused like one past the
          // end.
          if (!ok || index >= shared.size()) {
            Refuse(Tr(QT_TRANSLATE_NOOP("WorkbookReader",
                                        "the workbook is damaged: a cell of %1 names a text it does not hold"))
                       .arg(QString::fromStdString(name)));
          }
          value = QString::fromStdString(shared[index]);
        } else if (type == QLatin1String("str")) {
          // A formula's text result may carry escapes. Shared and inline texts were already
          // decoded by ElementText, and a second pass would alter a literal "_xHHHH_".
          value = Unescaped(value);
        }
      }
      // Tested only after the cell is read, so the reader has moved past it and `nextColumn` has
      // counted it.
      if (column >= kMaxColumns) continue;
      if (rows.empty() || rows.back().number != row) rows.push_back({row, {}});  // a row is kept once it has a cell
      std::vector<std::string>& cells = rows.back().cells;
      // Fills gaps with empty texts: a row with only A and D gets four cells, B and C empty.
      if (cells.size() <= static_cast<size_t>(column)) cells.resize(static_cast<size_t>(column) + 1);
      cells[static_cast<size_t>(column)] = value.toStdString();
    }
  }
  if (xml.hasError()) NotWellFormed(name);
  return rows;
}

}  // namespace

std::vector<WorkbookSheet> ReadWorkbookSheets(const std::string& path, const std::vector<std::string>& wanted,
                                              size_t maxFileBytes, size_t maxPartBytes) {
  std::error_code error;
  const auto status = std::filesystem::status(path, error);
  if (status.type() == std::filesystem::file_type::not_found) {
    Refuse(Tr(QT_TRANSLATE_NOOP("WorkbookReader", "the file does not exist")));
  }
  // Also catches a status that could not be read, since the error code form reports that as a type
  // other than regular.
  if (status.type() != std::filesystem::file_type::regular)
    Refuse(Tr(QT_TRANSLATE_NOOP("WorkbookReader", "not a regular file")));
  // On failure file_size returns the largest value of its type, so an unreadable size is refused
  // as too large under any smaller limit.
  if (std::filesystem::file_size(path, error) > maxFileBytes) {
    Refuse(Tr(QT_TRANSLATE_NOOP("WorkbookReader", "larger than %1 bytes")).arg(maxFileBytes));
  }
  const Zip zip(unzOpen64(path.c_str()));
  if (!zip)
    Refuse(Tr(QT_TRANSLATE_NOOP("WorkbookReader", "not a workbook (the file is no zip file, or one cut short)")));
  const std::string workbookPart = "xl/workbook.xml";
  const std::string relationsPart = "xl/_rels/workbook.xml.rels";
  std::map<QString, std::string> targets;
  {
    QXmlStreamReader xml(NeededPart(zip, relationsPart, maxPartBytes));
    while (!xml.atEnd()) {
      xml.readNext();
      if (!xml.isStartElement() || xml.name() != QLatin1String("Relationship")) continue;
      const QString target = xml.attributes().value(QLatin1String("Target")).toString();
      // Paths in the zip have no leading slash, and relative targets start from "xl/":
      // "worksheets/sheet1.xml" and "/xl/worksheets/sheet1.xml" both become
      // "xl/worksheets/sheet1.xml".
      targets[xml.attributes().value(QLatin1String("Id")).toString()] =
          target.startsWith(QLatin1Char('/')) ? target.mid(1).toStdString() : "xl/" + target.toStdString();
    }
    if (xml.hasError()) NotWellFormed(relationsPart);
  }
  std::vector<std::string> shared;
  if (const auto strings = ReadPart(zip, "xl/sharedStrings.xml", maxPartBytes))
    shared = SharedStrings(*strings, "xl/sharedStrings.xml");
  std::vector<WorkbookSheet> sheets;
  QXmlStreamReader xml(NeededPart(zip, workbookPart, maxPartBytes));
  std::vector<std::pair<std::string, std::string>> listed;
  while (!xml.atEnd()) {
    xml.readNext();
    if (!xml.isStartElement() || xml.name() != QLatin1String("sheet")) continue;
    // Looked up by namespace, not by prefix, as a file may bind any prefix to it.
    const QString id = xml.attributes()
                           .value(QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships"),
                                  QLatin1String("id"))
                           .toString();
    const auto target = targets.find(id);
    // Checked for every listed sheet, so one without a part refuses the workbook even if it is not
    // wanted.
    if (target == targets.end()) {
      Refuse(Tr(QT_TRANSLATE_NOOP("WorkbookReader", "the workbook is damaged: the sheet \"%1\" has no part"))
                 .arg(xml.attributes().value(QLatin1String("name"))));
    }
    const std::string name = xml.attributes().value(QLatin1String("name")).toString().toStdString();
    if (std::find(wanted.begin(), wanted.end(), name) != wanted.end()) listed.emplace_back(name, target->second);
  }
  if (xml.hasError()) NotWellFormed(workbookPart);
  // Runs once the whole list has parsed. Each sheet's unpacked XML is released before the next is
  // read, so one at a time is held.
  for (const auto& [name, part] : listed)
    sheets.push_back({name, SheetRows(NeededPart(zip, part, maxPartBytes), part, shared)});
  return sheets;
}

}  // namespace polvec::batch
