#pragma once
// The tests' reader of CSV tables: quoted fields may hold the separator, doubled
// quotes and line breaks. The batch's own table ends its records with CR LF
// (RFC 4180), so a lone LF there stays in the field and shows up as a wrong
// count; tables that a spreadsheet converted may end them with LF alone.

#include <QList>
#include <QString>
#include <QStringList>

enum class CsvRecordEnd { CrLf, AnyLineBreak };

inline QList<QStringList> ParseCsv(const QString& text, CsvRecordEnd end) {
  QList<QStringList> records;
  QStringList record;
  QString field;
  bool quoted = false;
  auto endRecord = [&] {
    record << field;
    records << record;
    record.clear();
    field.clear();
  };
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    const bool crLf = c == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      record << field;
      field.clear();
    } else if (crLf) {
      endRecord();
      ++i;
    } else if (end == CsvRecordEnd::AnyLineBreak && c == '\n') {
      endRecord();
    } else if (end == CsvRecordEnd::CrLf || c != '\r') {
      field += c;
    }
  }
  return records;
}
