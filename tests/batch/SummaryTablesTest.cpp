// The group's tables as a spreadsheet user meets them: summary.xlsx opened by
// LibreOffice Calc must show the core's numbers as numbers, the Cyrillic intact,
// a bold frozen header with a filter; summary.csv in the Excel style, imported
// under the Russian locale with ";", must give a number in every number column.
// The workbook's concept rows continue on further sheets past a sheet's rows.

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <charconv>
#include <cmath>
#include "CsvRecords.h"

#include "TestFiles.h"
#include "TestProcess.h"
#include "analysis/DataCommands.h"
#include "batch/SummaryColumns.h"
#include "batch/SummaryCsv.h"
#include "batch/SummaryXlsx.h"
#include "batch/SummaryXlsxThread.h"
#include "model/DataChecks.h"
#include "model/QuestionnaireTables.h"

using namespace polvec;

namespace {

const QString kCases = QStringLiteral(POLVEC_TEST_DATA "/conformance");
const char* const kCaseNames[] = {"all4",       "cl_four_mutual", "cl_repeat",  "f1_ties_617", "field_conversions",
                                  "grid_exact", "random_01",      "realistic_1"};
constexpr int kCaseCount = 8;

// Runs a program; returns its standard output, or a null array when it failed.
QByteArray Run(const QString& program, const QStringList& arguments, const QStringList& env = {}) {
  ProcessOptions options{.timeoutMs = 180000};
  for (const QString& pair : env) options.environment.insert(pair.section('=', 0, 0), pair.section('=', 1));
  const ProcessResult result = RunProcess(program, arguments, options);
  if (result.exitCode < 0 || result.exitCode > 1) return {};  // 1: the batch's own "some files failed"
  return result.out.isNull() ? QByteArray("") : result.out;
}

// A member of the workbook's zip.
QString Unzipped(const QString& xlsx, const QString& member) {
  return QString::fromUtf8(Run("unzip", {"-p", xlsx, member}));
}

// LibreOffice Calc, headless, with a profile of its own (other runs may be open).
bool Convert(const QString& profile, const QString& file, const QString& target, const QString& outDir,
             const QStringList& extra = {}, const QStringList& env = {}) {
  QStringList arguments = {"-env:UserInstallation=file://" + profile, "--headless"};
  arguments << extra << "--convert-to" << target << "--outdir" << outDir << file;
  return !Run("soffice", arguments, env).isNull();
}

// LibreOffice writes 15 significant digits.
bool Near(const QString& text, double expected) {
  bool ok = false;
  const double value = text.toDouble(&ok);
  return ok && std::fabs(value - expected) <= 1e-13 * std::max(1.0, std::fabs(expected));
}

double Rounded(double value, int decimals) {
  return std::round(value * std::pow(10, decimals)) / std::pow(10, decimals);
}

}  // namespace

class SummaryTablesTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir temp_;
  QString group_;
  QString out_;
  QString profile_;
  std::vector<SubjectAnalysis> analyses_;  // the cases in path order

  QString path(const char* name) const { return group_ + "/" + name + ".cry"; }

 private slots:
  void initTestCase() {
    QVERIFY(temp_.isValid());
    group_ = temp_.filePath("group");
    out_ = temp_.filePath("out");
    profile_ = temp_.filePath("office-profile");
    QVERIFY(QDir().mkpath(group_));
    for (const char* name : kCaseNames) {
      QVERIFY(QFile::copy(kCases + "/" + name + ".cry", path(name)));
      SubjectAnalysis analysis;
      AnalyzeDataFile(LoadDataFile(path(name).toStdString(), kDefaultDataFileKey), AnalysisSettings(), analysis);
      analyses_.push_back(std::move(analysis));
    }
    QVERIFY(!Run(POLVEC_BIN_DIR "/polvec-cli", {"batch", group_, "--out", out_, "--jobs", "3", "--key", "quibog"})
                 .isNull());
    QVERIFY(QFile::exists(out_ + "/summary.xlsx"));
  }

  void workbookHoldsTheCoresNumbers() {
    const QString sheets = temp_.filePath("sheets");
    QVERIFY(Convert(profile_, out_ + "/summary.xlsx",
                    "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,-1", sheets));
    const QList<QStringList> subjects =
        ParseCsv(QString::fromUtf8(ReadFileBytes(sheets + "/summary-Subjects.csv")), CsvRecordEnd::AnyLineBreak);
    const QList<QStringList> concepts =
        ParseCsv(QString::fromUtf8(ReadFileBytes(sheets + "/summary-Concepts.csv")), CsvRecordEnd::AnyLineBreak);
    QCOMPARE(subjects.size(), 1 + kCaseCount);
    QCOMPARE(concepts.size(), 1 + kCaseCount * kConceptCount);
    QCOMPARE(subjects[0].size(), static_cast<qsizetype>(batch::SubjectColumns().size()));
    // The workbook's headings are the readable ones; summary.csv keeps the names scripts read.
    for (const auto& [sheet, columns] :
         {std::pair{&subjects, &batch::SubjectColumns()}, {&concepts, &batch::ConceptColumns()}}) {
      QStringList headings;
      for (const batch::Column& column : *columns) {
        headings << QString::fromUtf8(column.heading.data(), column.heading.size());
      }
      QCOMPARE((*sheet)[0], headings);
    }
    QVERIFY(ReadFileBytes(out_ + "/summary.csv")
                .startsWith("file,code,name,date,concept,concept_name,F1_mean,F1_sd,F2_mean,F2_sd,"
                            "F3_mean,F3_sd,F1_z,F2_z,F3_z,output_name,ratings_outside_1_7\r\n"));
    for (int s = 0; s < kCaseCount; ++s) {
      const SubjectAnalysis& a = analyses_[s];
      const QStringList& row = subjects[1 + s];
      QCOMPARE(row[0], path(kCaseNames[s]));
      QCOMPARE(row[2], QString::fromStdString(a.Subject.Code));
      QCOMPARE(row[3], QString::fromStdString(a.Subject.FullName));  // the Cyrillic as the core read it
      QCOMPARE(row.last(), QString::number(CheckDataFile(a.Subject, a.Ratings).ratingsOutsideScale));
      for (int f = 0; f < kFactorCount; ++f) {
        QVERIFY2(Near(row[11 + 2 * f], static_cast<double>(a.Results.FactorMean[f])), qPrintable(row[11 + 2 * f]));
        QVERIFY2(Near(row[12 + 2 * f], static_cast<double>(a.Results.FactorSD[f])), qPrintable(row[12 + 2 * f]));
      }
      for (int c = 0; c < kConceptCount; ++c) {
        const QStringList& line = concepts[1 + s * kConceptCount + c];
        QCOMPARE(line[0], path(kCaseNames[s]));
        QCOMPARE(line[2], QString::fromStdString(a.Subject.FullName));
        QCOMPARE(line[4], QString::number(c + 1));
        QCOMPARE(line[5], QString::fromUtf8(ConceptNames[c].data(), ConceptNames[c].size()));
        for (int f = 0; f < kFactorCount; ++f) {
          QVERIFY(Near(line[6 + 2 * f], a.Results.FactorScores[c][f].Mean));
          QVERIFY(Near(line[7 + 2 * f], a.Results.FactorScores[c][f].SD));
          QVERIFY(Near(line[12 + f], a.Results.NormalizedScores[c][f]));
        }
        QCOMPARE(line[16], QString::number(CheckDataFile(a.Subject, a.Ratings).ratingsOutsideScale));
      }
    }
    // all4 rates every concept 4 on every scale: no spread anywhere.
    QCOMPARE(subjects[1][18], QString::number(96));
  }

  void workbookHasAFrozenFilteredHeaderAndNumberCells() {
    const QString xlsx = out_ + "/summary.xlsx";
    for (const QString& sheet : {QString("sheet1"), QString("sheet2")}) {
      const QString xml = Unzipped(xlsx, "xl/worksheets/" + sheet + ".xml");
      QVERIFY(xml.contains(R"(<pane ySplit="1" topLeftCell="A2" activePane="bottomLeft" state="frozen"/>)"));
      QVERIFY(xml.contains(QRegularExpression(R"(<autoFilter ref="A1:[A-Z]+\d+"/>)")));
      // A number cell has no type attribute (t="inlineStr" is text), and its
      // style shows the report's decimals.
      QVERIFY(xml.contains(QRegularExpression(R"(<c r="[A-Z]+2" s="\d+"><v>-?\d+(\.\d+)?</v></c>)")));
    }
    QVERIFY(Unzipped(xlsx, "xl/worksheets/sheet2.xml").contains(R"(<autoFilter ref="A1:Q257"/>)"));
    const QString styles = Unzipped(xlsx, "xl/styles.xml");
    QVERIFY(styles.contains(R"(formatCode="0.00")") && styles.contains(R"(formatCode="0.0")"));
    QVERIFY(styles.contains("<b/>"));
    // Each heading's comment names the column as the CSV does.
    QVERIFY(Unzipped(xlsx, "xl/comments1.xml").contains("CSV: uniform_concepts"));
    QVERIFY(Unzipped(xlsx, "xl/workbook.xml").contains(R"(<sheet name="Subjects" sheetId="1")"));
  }

  void excelStyleCsvImportsAsNumbersUnderTheRussianLocale() {
    const QString out = temp_.filePath("excel");
    const QStringList russian = {"LC_ALL=ru_RU.UTF-8", "LANG=ru_RU.UTF-8"};
    QVERIFY(!Run(POLVEC_BIN_DIR "/polvec-cli",
                 {"batch", group_, "--out", out, "--key", "quibog", "--csv", "excel", "--no-xlsx"}, russian)
                 .isNull());
    const QByteArray csv = ReadFileBytes(out + "/summary.csv");
    QVERIFY(
        csv.startsWith("\xEF\xBB\xBF"
                       "file;code;name;date;concept;concept_name;F1_mean;"));
    QVERIFY(!QFile::exists(out + "/summary.xlsx"));
    // As a Russian spreadsheet reads it: ";" between fields, "," in numbers.
    QVERIFY(Convert(profile_, out + "/summary.csv", "xlsx", temp_.filePath("imported"),
                    {"--infilter=CSV:59,34,76,1,,1049"}, russian));
    const QString xml = Unzipped(temp_.filePath("imported/summary.xlsx"), "xl/worksheets/sheet1.xml");
    QVERIFY(!xml.isEmpty());
    static const QRegularExpression cell(R"re(<c r="([A-Z]+)(\d+)"([^>]*)>(?:<v>([^<]*)</v>)?)re");
    static const QRegularExpression type(R"re( t="(\w+)")re");
    int numbers = 0;
    for (auto it = cell.globalMatch(xml); it.hasNext();) {
      const QRegularExpressionMatch m = it.next();
      const int row = m.captured(2).toInt();
      const int column = m.captured(1).at(0).unicode() - 'A';
      if (row == 1 || column < 6 || column > 14) continue;
      const QString t = type.match(m.captured(3)).captured(1);
      QVERIFY2(t == "n" || t.isEmpty(), qPrintable(m.captured(0)));
      const SubjectAnalysis& a = analyses_[(row - 2) / kConceptCount];
      const int c = (row - 2) % kConceptCount;
      const double expected = column >= 12      ? Rounded(a.Results.NormalizedScores[c][column - 12], 2)
                              : column % 2 == 0 ? Rounded(a.Results.FactorScores[c][(column - 6) / 2].Mean, 2)
                                                : Rounded(a.Results.FactorScores[c][(column - 6) / 2].SD, 1);
      QVERIFY2(std::fabs(m.captured(4).toDouble() - expected) < 1e-9, qPrintable(m.captured(0)));
      ++numbers;
    }
    QCOMPARE(numbers, kCaseCount * kConceptCount * 9);
  }

  // A data file's text that a spreadsheet would run as a formula stays text in
  // the Excel style; scripts get every text as it stands.
  void csvFieldsThatLookLikeFormulas_data() {
    QTest::addColumn<bool>("excel");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("field");
    QTest::newRow("excel: =") << true << QByteArray("=1+2") << QByteArray("'=1+2");
    QTest::newRow("excel: + - @") << true << QByteArray("+7-@") << QByteArray("'+7-@");
    QTest::newRow("excel: -") << true << QByteArray("-cmd|' /C calc'!A0") << QByteArray("'-cmd|' /C calc'!A0");
    QTest::newRow("excel: @") << true << QByteArray("@SUM(1)") << QByteArray("'@SUM(1)");
    QTest::newRow("excel: tab") << true << QByteArray("\t=1") << QByteArray("'\t=1");
    QTest::newRow("excel: quoted") << true << QByteArray("=a;b") << QByteArray("\"'=a;b\"");
    QTest::newRow("excel: inside") << true << QByteArray("A=1") << QByteArray("A=1");
    QTest::newRow("excel: Cyrillic") << true << QByteArray("Иванов") << QByteArray("Иванов");
    QTest::newRow("rfc: as it stands") << false << QByteArray("=1+2") << QByteArray("=1+2");
    QTest::newRow("rfc: quoted") << false << QByteArray("=a,b") << QByteArray("\"=a,b\"");
  }
  void csvFieldsThatLookLikeFormulas() {
    QFETCH(bool, excel);
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, field);
    const polvec::batch::CsvStyle style = excel ? polvec::batch::ExcelCsvStyle(",") : polvec::batch::CsvStyle{};
    std::string out;
    polvec::batch::AppendCsvField(out, text.toStdString(), style);
    QCOMPARE(QByteArray::fromStdString(out), field);
  }

  // Each mean and spread of the concept rows reads as the shortest text of its
  // own value, among repeated values, a negative and a positive zero, values a
  // rounding apart and more distinct values than are kept at once.
  void conceptRowsPrintEachOwnScore() {
    AnalysisResults results;
    std::vector<double> values = {0.0, -0.0, 4.5, std::nextafter(4.5, 5.0), 25.0 / 6, 1.0 / 3, 7.0, 1e-300};
    for (int k = 0; k < 200; ++k) values.push_back(1.0 + k / 37.0);
    size_t next = 0;
    for (auto& scores : results.FactorScores) {
      for (FactorScore& score : scores) {
        score.Mean = values[next++ % values.size()];
        score.SD = values[(next * 7) % values.size()];
      }
    }
    std::string rows;
    polvec::batch::AppendSummaryCsvRows(rows, "a.cry", "A", SubjectInfo{}, results, 0);
    const QList<QStringList> records = ParseCsv(QString::fromStdString(rows), CsvRecordEnd::CrLf);
    QCOMPARE(records.size(), kConceptCount);
    auto shortest = [](double v) {
      char buffer[400];
      return QString::fromLatin1(
          buffer, std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed).ptr - buffer);
    };
    const int firstScore = 6;  // after the file, code, name, date, number and concept
    for (size_t c = 0; c < kConceptCount; ++c) {
      for (size_t f = 0; f < kFactorCount; ++f) {
        const FactorScore& score = results.FactorScores[c][f];
        QCOMPARE(records[int(c)][firstScore + 2 * int(f)], shortest(score.Mean));
        QCOMPARE(records[int(c)][firstScore + 2 * int(f) + 1], shortest(score.SD));
      }
    }
  }

  void conceptRowsContinueOnFurtherSheets() {
    // Sheets of 100 rows hold three subjects' 96 concept rows each: seven
    // subjects take "Concepts", "Concepts 2" and "Concepts 3".
    const QString xlsx = temp_.filePath("split.xlsx");
    {
      batch::SummaryXlsx book(xlsx.toStdString(), true, 100);
      for (int s = 0; s < 7; ++s) {
        const SubjectAnalysis& a = analyses_[s];
        const batch::SubjectRow row =
            batch::MakeSubjectRow("s" + std::to_string(s), a.Subject.Code, a.Subject, a.Ratings, a.Results);
        book.addSubject(row);
        book.addConcepts(row, a.Results);
      }
      book.commit();
      QCOMPARE(book.conceptSheetCount(), 3);
    }
    const QString workbook = Unzipped(xlsx, "xl/workbook.xml");
    for (const char* name : {"Subjects", "Concepts", "Concepts 2", "Concepts 3"}) {
      QVERIFY2(workbook.contains(QString(R"(<sheet name="%1")").arg(name)), name);
    }
    QVERIFY(Unzipped(xlsx, "xl/worksheets/sheet2.xml").contains(R"(<dimension ref="A1:Q97"/>)"));
    QVERIFY(Unzipped(xlsx, "xl/worksheets/sheet4.xml").contains(R"(<dimension ref="A1:Q33"/>)"));
    QVERIFY(Unzipped(xlsx, "xl/worksheets/sheet4.xml").contains(R"(<autoFilter ref="A1:Q33"/>)"));
  }

  // The library packs the workbook with zlib's default level; this program has
  // it pack at the fastest level (the zip's flags say which), far cheaper for a
  // large group.
  void workbookIsPackedAtTheFastestLevel() {
    const QStringList lines = QString::fromUtf8(Run("unzip", {"-v", out_ + "/summary.xlsx"})).split('\n');
    const qsizetype first = lines.indexOf(QRegularExpression("-{8} .*")) + 1;
    const qsizetype last = lines.lastIndexOf(QRegularExpression("-{8} .*"));
    QVERIFY(first > 0 && last - first >= 10);
    for (qsizetype i = first; i < last; ++i) QVERIFY2(lines[i].contains(" Defl:S "), qPrintable(lines[i]));
  }

  // The batch's workbook is written on a thread of its own: the same rows give
  // the same bytes as written directly, whenever the thread gets to them.
  void workbookOnItsThreadHasTheSameBytes() {
    const QString direct = temp_.filePath("direct.xlsx");
    const QString threaded = temp_.filePath("threaded.xlsx");
    std::vector<batch::SubjectRow> rows;
    for (int s = 0; s < 300; ++s) {  // past the queue's length several times
      const SubjectAnalysis& a = analyses_[s % kCaseCount];
      rows.push_back(batch::MakeSubjectRow("s" + std::to_string(s), a.Subject.Code, a.Subject, a.Ratings, a.Results));
    }
    {
      batch::SummaryXlsx book(direct.toStdString(), true);
      for (size_t s = 0; s < rows.size(); ++s) {
        book.addSubject(rows[s]);
        book.addConcepts(rows[s], analyses_[s % kCaseCount].Results);
      }
      book.commit();
    }
    {
      batch::SummaryXlsxThread book(threaded.toStdString(), true, rows.size());
      for (size_t s = 0; s < rows.size(); ++s) book.add(rows[s], analyses_[s % kCaseCount].Results);
      book.commit();
    }
    const QByteArray bytes = ReadFileBytes(direct);
    QVERIFY(bytes.size() > 100000);
    QVERIFY(bytes == ReadFileBytes(threaded));
  }

  void abandonedWorkbookLeavesNothing_data() {
    QTest::addColumn<bool>("onItsThread");
    QTest::newRow("written directly") << false;
    QTest::newRow("on its thread, rows still queued") << true;
  }

  void abandonedWorkbookLeavesNothing() {
    QFETCH(bool, onItsThread);
    const QString folder = temp_.filePath(onItsThread ? "abandoned-thread" : "abandoned");
    QVERIFY(QDir().mkpath(folder));
    const SubjectAnalysis& a = analyses_[0];
    const batch::SubjectRow row = batch::MakeSubjectRow("x", "x", a.Subject, a.Ratings, a.Results);
    const std::string target = (folder + "/summary.xlsx").toStdString();
    if (onItsThread) {
      batch::SummaryXlsxThread book(target, true, 200);
      for (int s = 0; s < 200; ++s) book.add(row, a.Results);
    } else {
      batch::SummaryXlsx book(target, true);
      book.addConcepts(row, a.Results);
    }
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
  }
};

QTEST_GUILESS_MAIN(SummaryTablesTest)
#include "SummaryTablesTest.moc"
