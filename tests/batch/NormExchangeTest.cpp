// A norm set as a table for colleagues: written as CSV and as a workbook and
// read back, it is the same set to the last bit of every double (texts with
// commas, quotes, line breaks and workbook escapes included); a damaged table
// is refused with one sentence naming the row and column at fault, in both
// forms; a file that is no table (cut short, not UTF-8, too large) too.

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <functional>

#include "TestProcess.h"
#include "analysis/NormBuilder.h"
#include "analysis/NormSetJson.h"
#include "analysis/NormTableCsv.h"
#include "batch/NormWorkbook.h"
#include "model/FileError.h"

using namespace polvec;

namespace {

// Labels and Values pair up by position. The day stays within 01 to 09, so the leading "0" fits
// each s. The third value is s itself, so grouping by it sets every subject apart.
NormSubject Subject(int s, std::string sex, std::string post) {
  NormSubject subject;
  subject.TestDate = "0" + std::to_string(1 + s % 9) + ".03.2025";
  subject.Labels = {"Пол", "Должность", "Стаж"};
  subject.Values = {std::move(sex), std::move(post), std::to_string(s)};
  // Each mean lies from 1 up to, but not including, 3: for s = 0, c = 1, f = 0 it is 1 + (3 / 7) /
  // 3, about 1.142857. Raising s by one adds a third, until the remainder by 6 wraps.
  for (size_t c = 0; c < kConceptCount; ++c) {
    // Sevenths and thirds: doubles whose shortest text needs 16 or 17 digits.
    for (size_t f = 0; f < kFactorCount; ++f)
      subject.FactorMeans[c][f] = 1 + std::fmod((s * 7 + c * 3 + f) / 7.0, 6.0) / 3.0;
  }
  // Runs through 0/96 to 4/96 and starts again; 1/96 has no exact binary form either.
  subject.WideSpreadShare = (s % 5) / 96.0;
  return subject;
}

// Builds a set through the real builder, so the tables under test come from computed figures. The
// same arguments give the same set.
NormSet SetOf(std::vector<std::string> groupBy, int subjects, std::string name = "Студенты 2025") {
  NormBuilder builder(std::move(groupBy));
  // Each text strains a writer in its own way: comma and quotes need CSV quoting, the line break
  // spreads one row over two lines, _x0041_ would turn into "A" if a workbook reader took it for
  // an escape, and the outer spaces are lost to any trimming.
  const char* const posts[] = {"инженер, ведущий", "\"мастер\"", "две\nстроки", "_x0041_ буквально", " с пробелом "};
  // Sex alternates by 2 and post by 5, which gives ten pairings: with 12 subjects, 0 and 10 share
  // one, 1 and 11 another, and the other eight subjects stand alone.
  for (int s = 0; s < subjects; ++s) builder.add(Subject(s, s % 2 ? "м" : "ж", posts[s % 5]));
  return builder.build(std::move(name), "2.01", "0123456789abcdef");
}

// A figure the library's own number form would lose a bit of.
NormSet WithAwkwardDoubles(NormSet set) {
  // The sum is 0.30000000000000004, the double next above 0.3; written with 16 digits it would
  // come back as 0.3. workbookNumbersAreNumberCells() looks for exactly this text and for 1e-300.
  set.All.Concepts[0].Factors[0].Mean = 0.1 + 0.2;
  set.All.Concepts[1].Factors[1].Mean = 1e-300;
  set.All.Concepts[2].Factors[2].Mean = -123456789.12345679;
  return set;
}

// The path the table of `set` is written to, in the form `format`.
QString Written(const QTemporaryDir& dir, const QString& format, const NormTables& tables) {
  const QString path = dir.filePath("norms." + format);
  QFile::remove(path);
  if (format == "xlsx") {
    // Takes tables, not a set, so that tables changed into something no set could hold still reach
    // the file.
    batch::WriteNormTablesWorkbook(path.toStdString(), tables);
  } else {
    // The file is closed at the end of this block, so its bytes are written out before the caller
    // reads the path.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return {};
    file.write(QByteArray::fromStdString(NormTablesCsv(tables)));
  }
  return path;
}

// Lets whatever the reader throws pass through; refused() depends on that.
NormSet ReadBack(const QString& format, const QString& path) {
  return format == "xlsx" ? batch::ReadNormWorkbook(path.toStdString()) : ReadNormCsvFile(path.toStdString());
}

// The heading loses the cell too, and later columns move one to the left. Every row must be longer
// than `column`.
void RemoveColumn(std::vector<NormTableRow>& rows, size_t column) {
  for (NormTableRow& row : rows) row.erase(row.begin() + static_cast<ptrdiff_t>(column));
}

// Changes to a good set's tables; the rows named are those of the tables (0: the heading).
const std::map<QString, std::function<void(NormTables&)>>& TableChanges() {
  // Cells are addressed by position, and refused_data() names what stands there: in Norms, 1 is
  // group_n, 5 concept_name, 7 n, 8 mean, 9 sd, 10 p5 and 16 p95; row 9 is concept 3's F2. A
  // change to the table layout must be followed here and in the expected rows.
  static const std::map<QString, std::function<void(NormTables&)>> changes = {
      {"no mean column", [](NormTables& t) { RemoveColumn(t.Norms, 8); }},
      {"text for a number",
       [](NormTables& t) {
         // A decimal comma. The CSV writer has to quote it, so the refusal is about the number and
         // not about one cell too many.
         t.Norms[5][8] = {"4,5", false};
       }},
      {"NaN",
       [](NormTables& t) {
         // Many number parsers accept "nan", so the reader must check for finiteness as well; the
         // message expected differs from that for plain text.
         t.Norms[5][8] = {"nan", false};
       }},
      {"infinity",
       [](NormTables& t) {
         // Beyond the largest double, about 1.8e308.
         t.Norms[5][10] = {"1e999", false};
       }},
      {"N of 0", [](NormTables& t) { t.Norms[6][7].Text = "0"; }},
      {"sample N of 0", [](NormTables& t) { t.About[5][1].Text = "0"; }},
      {"more than the group", [](NormTables& t) { t.Norms[4][7].Text = "4"; }},
      {"percentiles out of order", [](NormTables& t) { t.Norms[7][16].Text = "-1"; }},
      {"SD missing",
       [](NormTables& t) {
         t.Norms[4][9] = {"", false};
       }},
      {"negative SD", [](NormTables& t) { t.Norms[4][9].Text = "-0.5"; }},
      {"another version", [](NormTables& t) { t.About[1][1].Text = "2"; }},
      {"key check missing", [](NormTables& t) { t.About.erase(t.About.begin() + 4); }},
      {"unknown field",
       [](NormTables& t) {
         // The row is added, not renamed: all the required fields are still there, so the refusal
         // can only come from the unknown one.
         t.About.insert(t.About.begin() + 3, {{"nmae", false}, {"x", false}});
       }},
      {"row missing", [](NormTables& t) { t.Norms.erase(t.Norms.begin() + 9); }},
      {"row twice", [](NormTables& t) { t.Norms.insert(t.Norms.begin() + 10, t.Norms[9]); }},
      {"concept misnamed", [](NormTables& t) { t.Norms[2][5].Text = "Семья"; }},
      {"concept 33", [](NormTables& t) { t.Norms[2][4].Text = "33"; }},
      {"unknown figure", [](NormTables& t) { t.Norms[3][6].Text = "F4"; }},
      {"group out of its sample", [](NormTables& t) { t.Norms[1][1].Text = "2"; }},
      {"group differs", [](NormTables& t) { t.Norms[3][1].Text = "2"; }},
  };
  return changes;
}

// Changes to the written file's bytes.
const std::map<QString, std::function<QByteArray(QByteArray)>>& FileChanges() {
  // Each function gets the whole file and returns its new contents. "too large" adds as many bytes
  // as the limit itself, so any file that was not empty ends up above it.
  static const std::map<QString, std::function<QByteArray(QByteArray)>> changes = {
      {"cut short", [](QByteArray b) { return b.left(b.size() / 2); }},
      {"open quote", [](QByteArray b) { return b + "\"abc"; }},
      {"not UTF-8", [](QByteArray b) { return b.replace("Студенты", "\xff\xfe"); }},
      {"too large", [](QByteArray b) { return b + QByteArray(kMaxNormFileBytes, '\n'); }},
      {"empty", [](QByteArray) { return QByteArray(); }},
      {"a sheet damaged",
       [](QByteArray b) {
         // The first "Norms" sheet's name is in its local zip header, whose last
         // two bytes before the name give the extra field's length; the packed
         // sheet follows them.
         const QByteArray name = "xl/worksheets/sheet2.xml";
         const qsizetype at = b.indexOf(name);
         // A local header has 30 fixed bytes before the name, so a smaller position, or -1 for not
         // found, means no such header. The empty file returned is refused with another message
         // than the one expected, and the test fails.
         if (at < 30) return QByteArray();
         // Low byte first. Without the casts to uchar a byte from 0x80 up could turn negative and
         // spoil the sum.
         const qsizetype extra = static_cast<uchar>(b[at - 2]) | static_cast<uchar>(b[at - 1]) << 8;
         const qsizetype data = at + name.size() + extra;
         // XOR with a value other than 0 changes each of the eight bytes for certain. The zip's
         // headers stay as they were, so only the sheet's content is at fault.
         for (qsizetype i = data + 40; i < data + 48 && i < b.size(); ++i) b[i] = static_cast<char>(b[i] ^ 0x55);
         return b;
       }},
  };
  return changes;
}

// Within the 15 significant digits a spreadsheet keeps.
bool Close(double a, double b) { return std::fabs(a - b) <= 1e-14 * std::max(1.0, std::fabs(a)); }

bool Close(const NormFigures& a, const NormFigures& b) {
  // Counts must match exactly. SD must be present in both or absent in both; it is dereferenced
  // only once that is known.
  bool close =
      a.N == b.N && Close(a.Mean, b.Mean) && a.SD.has_value() == b.SD.has_value() && (!a.SD || Close(*a.SD, *b.SD));
  for (size_t k = 0; k < a.Percentiles.size(); ++k) close = close && Close(a.Percentiles[k], b.Percentiles[k]);
  return close;
}

bool Close(const NormFiguresSet& a, const NormFiguresSet& b) {
  bool close = a.N == b.N && Close(a.WideSpreadShare, b.WideSpreadShare);
  for (size_t c = 0; c < kConceptCount; ++c) {
    for (size_t f = 0; f < kFactorCount; ++f)
      close = close && Close(a.Concepts[c].Factors[f], b.Concepts[c].Factors[f]);
  }
  return close;
}

}  // namespace

// The tests share no state: each builds its own set and keeps its files in a temporary folder of
// its own, so any one can run alone. Two of them also need the programs unzip and soffice.
class NormExchangeTest : public QObject {
  Q_OBJECT

 private slots:
  // The column "set" is an index into the array in roundTrip(); keep the two in the same order.
  void roundTrip_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("set");
    for (const QString format : {"csv", "xlsx"}) {
      QTest::newRow(qPrintable(format + ": whole group")) << format << 0;
      QTest::newRow(qPrintable(format + ": by two labels")) << format << 1;
      QTest::newRow(qPrintable(format + ": one subject")) << format << 2;
      QTest::newRow(qPrintable(format + ": awkward doubles")) << format << 3;
    }
  }
  void roundTrip() {
    QFETCH(QString, format);
    QFETCH(int, set);
    // The second set's name has a comma, quotes and a line break, so the About table has to escape
    // too, not only the group values.
    const NormSet sets[] = {SetOf({}, 6), SetOf({"Должность", "Пол"}, 12, "Имя, с \"кавычками\"\nи строкой"),
                            SetOf({"Пол"}, 1), WithAwkwardDoubles(SetOf({"Стаж"}, 3))};
    const NormSet& original = sets[set];
    QTemporaryDir dir;
    const QString path = dir.filePath("norms." + format);
    if (format == "xlsx") {
      batch::WriteNormWorkbook(path.toStdString(), original);
    } else {
      // Opened here and not in a helper because QVERIFY returns only from the function it stands
      // in. The block closes the file before it is read back.
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(QByteArray::fromStdString(NormSetCsv(original)));
    }
    const NormSet back = ReadBack(format, path);
    QCOMPARE(back, original);
    // A second comparison that does not rest on the set's operator==: a field that operator leaves
    // out still shows if the JSON holds it.
    QCOMPARE(NormSetJson(back), NormSetJson(original));
  }

  // A CSV file as a spreadsheet saves it again: a byte-order mark, CR LF line
  // ends, every row padded with empty cells, the empty line too.
  void csvAsASpreadsheetSavesIt() {
    const NormSet original = SetOf({"Пол"}, 2);
    const QByteArray csv = QByteArray::fromStdString(NormSetCsv(original));
    QVERIFY(!csv.contains("\"\n") && !csv.contains("\n\""));  // no line break inside a text here
    QByteArray saved = "\xEF\xBB\xBF";
    // Without dropping the last line end, split() would give one more empty line at the end, which
    // would be padded like a row.
    const QList<QByteArray> lines = csv.chopped(1).split('\n');
    QVERIFY(lines.contains(QByteArray()));  // the empty line between the tables
    // The empty line becomes ",,," and must still part the two tables.
    for (const QByteArray& line : lines) saved += line + ",,,\r\n";
    QCOMPARE(ParseNormSetCsv(saved.toStdString()), original);
  }

  // A spreadsheet sees numbers as numbers: the workbook's figures are number
  // cells holding every digit, not texts.
  void workbookNumbersAreNumberCells() {
    QTemporaryDir dir;
    const QString path = dir.filePath("norms.xlsx");
    batch::WriteNormWorkbook(path.toStdString(), WithAwkwardDoubles(SetOf({}, 3)));
    // With -p, unzip writes the member's bytes to its output; sheet2.xml is the Norms sheet.
    const ProcessResult sheet = RunProcess("unzip", {"-p", path, "xl/worksheets/sheet2.xml"});
    QCOMPARE(sheet.exitCode, 0);
    // An inline text would stand in a <t> element, and a shared text would leave only its index in
    // <v>.
    QVERIFY(sheet.out.contains("<v>0.30000000000000004</v>"));
    QVERIFY(sheet.out.contains("<v>1e-300</v>"));
  }

  // A colleague's spreadsheet opens the workbook and saves it again in its own
  // way (shared texts, its own parts, 15 significant digits): it still reads as
  // the same set, every text exact and every figure to those digits.
  void workbookSavedByCalcReadsBack() {
    QTemporaryDir dir;
    const QString path = dir.filePath("norms.xlsx");
    const NormSet original = SetOf({"Должность", "Пол"}, 12, "Имя, с \"кавычками\"");
    batch::WriteNormWorkbook(path.toStdString(), original);
    // The profile of its own keeps the run apart from the user's settings and from an office
    // already running. The result keeps the name norms.xlsx, so it goes to another folder than the
    // source.
    const ProcessResult calc =
        RunProcess("soffice",
                   {"-env:UserInstallation=file://" + dir.filePath("profile"), "--headless", "--convert-to",
                    "xlsx:Calc MS Excel 2007 XML", "--outdir", dir.filePath("calc"), path},
                   {.timeoutMs = 180000});
    QCOMPARE(calc.exitCode, 0);
    const NormSet back = batch::ReadNormWorkbook(dir.filePath("calc/norms.xlsx").toStdString());
    QCOMPARE(back.Name, original.Name);
    QCOMPARE(back.KeyCheck, original.KeyCheck);
    QCOMPARE(back.Sample, original.Sample);
    QCOMPARE(back.GroupedBy, original.GroupedBy);
    // Rounding to 15 digits moves a value by at most 5e-15 of its size. Close() allows 1e-14 of
    // it, and a flat 1e-14 below 1.
    QVERIFY(Close(back.All, original.All));
    // Must come before the loop, which indexes both lists by the size of one.
    QCOMPARE(back.Groups.size(), original.Groups.size());
    for (size_t g = 0; g < back.Groups.size(); ++g) {
      QCOMPARE(back.Groups[g].Values, original.Groups[g].Values);
      QVERIFY2(Close(back.Groups[g].Figures, original.Groups[g].Figures), qPrintable(QString("group %1").arg(g + 1)));
    }
  }

  void refused_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("tableChange");
    QTest::addColumn<QString>("fileChange");
    QTest::addColumn<QString>("says");
    QTest::addColumn<QString>("table");  // where the row named stands
    QTest::addColumn<int>("row");        // -1: no row named
    struct Case {
      const char* change;
      const char* says;
      const char* table;
      int row;
    };
    // Rows count from 0, the heading, as in the changed tables. A fault that is something absent
    // has no row to name, hence -1, and so does the version. For "row twice" the second copy, row
    // 10, is the one at fault.
    const Case cases[] = {
        {"no mean column", "the column \"mean\" is missing", "Norms", 0},
        {"text for a number", "column \"mean\": \"4,5\" is not a number", "Norms", 5},
        {"NaN", "column \"mean\": \"nan\" is not a finite number", "Norms", 5},
        {"infinity", "column \"p5\": \"1e999\" is not a", "Norms", 5},
        {"N of 0", "column \"n\": 0 is not a count of subjects", "Norms", 6},
        {"sample N of 0", "column \"value\": 0 is not a count of subjects", "About", 5},
        {"more than the group", "column \"n\": counts more subjects than its group", "Norms", 4},
        {"percentiles out of order", "column \"p95\": the percentiles are out of order", "Norms", 7},
        {"SD missing", "column \"sd\": the deviation of 3 subjects is missing", "Norms", 4},
        {"negative SD", "column \"sd\": the deviation is negative", "Norms", 4},
        {"another version", "layout version 2; this program reads version 1", "", -1},
        {"key check missing", "the field \"key_check\" is missing", "", -1},
        {"unknown field", "\"nmae\" is no field of a norm set", "About", 3},
        {"row missing", "group 0 has no row for 3 F2", "", -1},
        {"row twice", "given twice", "Norms", 10},
        {"concept misnamed", "column \"concept_name\": concept 1 is not \"Семья\"", "Norms", 2},
        {"concept 33", "column \"concept_name\": concept 33 is not", "Norms", 2},
        {"unknown figure", "\"F4\" is none of F1, F2, F3", "Norms", 3},
        {"group out of its sample", "column \"group_n\": the group's N does not fit sample_n", "Norms", 1},
        {"group differs", "column \"group_n\": the group differs from its first row", "Norms", 3},
    };
    for (const QString format : {"csv", "xlsx"}) {
      for (const Case& c : cases) {
        QTest::newRow(qPrintable(format + ": " + c.change)) << format << c.change << "" << c.says << c.table << c.row;
      }
    }
    QTest::newRow("csv: open quote") << "csv"
                                     << ""
                                     << "open quote"
                                     << "does not end"
                                     << "" << -1;
    // For CSV only: in a workbook the name is packed, and the replacement would find nothing to
    // change.
    QTest::newRow("csv: not UTF-8") << "csv"
                                    << ""
                                    << "not UTF-8"
                                    << "not UTF-8"
                                    << "" << -1;
    QTest::newRow("csv: too large") << "csv"
                                    << ""
                                    << "too large"
                                    << "larger than"
                                    << "" << -1;
    QTest::newRow("csv: empty") << "csv"
                                << ""
                                << "empty"
                                << "\"Norms\" is missing"
                                << "" << -1;
    // A zip's directory stands at its end, so half a file has none.
    QTest::newRow("xlsx: cut short") << "xlsx"
                                     << ""
                                     << "cut short"
                                     << "not a workbook"
                                     << "" << -1;
    QTest::newRow("xlsx: a sheet damaged") << "xlsx"
                                           << ""
                                           << "a sheet damaged"
                                           << "the workbook is damaged: its part xl/worksheets/sheet2.xml"
                                           << "" << -1;
    QTest::newRow("xlsx: empty") << "xlsx"
                                 << ""
                                 << "empty"
                                 << "not a workbook"
                                 << "" << -1;
    // This change is not in FileChanges(): it needs the tables, not the bytes, so refused() makes
    // it itself.
    QTest::newRow("xlsx: a CSV named .xlsx") << "xlsx"
                                             << ""
                                             << "csv named xlsx"
                                             << "not a workbook"
                                             << "" << -1;
  }
  void refused() {
    QFETCH(QString, format);
    QFETCH(QString, tableChange);
    QFETCH(QString, fileChange);
    QFETCH(QString, says);
    QFETCH(QString, table);
    QFETCH(int, row);
    // Three subjects and no grouping: every row belongs to group 0 with an N of 3, which the
    // expected messages count on.
    NormTables tables = NormSetTables(SetOf({}, 3));
    // at() throws for a name not in the map, so a misspelt change fails the test instead of
    // leaving the tables sound.
    if (!tableChange.isEmpty()) TableChanges().at(tableChange)(tables);
    QTemporaryDir dir;
    const QString path = Written(dir, format, tables);
    if (fileChange == "csv named xlsx") {
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
      file.write(QByteArray::fromStdString(NormTablesCsv(tables)));
    } else if (!fileChange.isEmpty()) {
      QFile file(path);
      QVERIFY(file.open(QIODevice::ReadWrite));
      const QByteArray changed = FileChanges().at(fileChange)(file.readAll());
      // ReadWrite keeps the content for readAll(), which leaves the position at the end. resize(0)
      // empties the file and brings the position back to 0 for the write.
      QVERIFY(file.resize(0));
      file.write(changed);
    }
    QString refusal;
    try {
      // The set read is dropped. If nothing is thrown, `refusal` stays empty, matches no expected
      // text and is reported as "accepted"; an exception of another type fails the test.
      ReadBack(format, path);
    } catch (const FileError& e) {
      refusal = QString::fromStdString(e.reason());
      QCOMPARE(QString::fromStdString(e.path()), path);
    }
    QVERIFY2(refusal.contains(says), qPrintable(refusal.isEmpty() ? QStringLiteral("accepted") : refusal));
    if (row >= 0) {
      // CSV: "About", an empty line, "Norms", lines counted as an editor shows
      // them (a value with a line break takes two); a workbook: a sheet each.
      const std::string csv = NormTablesCsv(tables);
      // The match begins at the line end just before the heading, which is not counted: with two
      // lines, an empty one and then the heading, 2 line ends are counted, and 2 + 2 = 4 is the
      // heading's line.
      const int headingLine =
          static_cast<int>(std::count(csv.begin(), csv.begin() + static_cast<ptrdiff_t>(csv.find("\ngroup,")), '\n')) +
          2;
      const QString where = format == "csv" ? QString("line %1[,:]").arg(table == "About" ? row + 1 : headingLine + row)
                                            : QString("sheet \"%1\", row %2[,:]").arg(table).arg(row + 1);
      QVERIFY2(refusal.contains(QRegularExpression(where)), qPrintable(refusal + " / expected " + where));
    }
  }
};

QTEST_GUILESS_MAIN(NormExchangeTest)
#include "NormExchangeTest.moc"
