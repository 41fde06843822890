// The distance file after the analysis: its header for the two data commands,
// its place, and a folder that cannot take it.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <limits>

#include "AnalysisFixtures.h"
#include "TestFiles.h"
#include "analysis/DistanceFile.h"
#include "model/Cp1251.h"
#include "model/FileError.h"
#include "model/OutputFileNames.h"
#include "model/RandomRatings.h"
#include "report/NumberFormat.h"
#include "report/ReportWriters.h"

using namespace polvec;
using namespace polvec::fixtures;

namespace {

SubjectInfo Subject(const std::string& code) {
  SubjectInfo s;
  s.TestDate = "01.02.2024";
  s.Code = code;
  s.FullName = "Петров Пётр";
  const char* header[kHeaderLineCount] = {"01.02.2024", code.c_str(), "Петров Пётр", "Пол",    "муж",
                                          "Возраст",    "34",         "Должность",   "инженер"};
  for (int i = 0; i < kHeaderLineCount; ++i) s.HeaderLines[i] = EncodeCp1251(header[i]);
  return s;
}

RatingMatrix Ratings() {
  RatingMatrix m;
  GenerateRandomRatings(m, 5);
  return m;
}

struct FileRun {
  std::vector<std::string> lines;
  QByteArray distances;
  std::filesystem::path path;
};

SubjectAnalysis Analysed(bool fromRandom, const SubjectInfo& subject, const std::string& sep = ".") {
  SubjectAnalysis analysis;
  analysis.Subject = subject;
  analysis.FromRandom = fromRandom;
  analysis.RandomTime = "12:34:56";
  analysis.Ratings = Ratings();
  AnalysisSettings settings;
  settings.DecimalSeparator = sep;
  RunAnalysis(analysis.Ratings, settings, analysis.Report, analysis.Results);
  return analysis;
}

FileRun RunInto(const QString& folder, bool fromRandom, const SubjectInfo& subject, const std::string& sep = ".") {
  const SubjectAnalysis analysis = Analysed(fromRandom, subject, sep);
  FileRun run{Texts(analysis.Report), {}, WriteDistanceFileInto(folder.toStdString(), analysis)};
  run.distances = ReadFileBytes(run.path);
  return run;
}

// The file after its header: everything from the empty line that follows it.
QByteArray Body(const QByteArray& file, int headerLines) {
  qsizetype at = 0;
  for (int n = 0; n < headerLines; ++n) at = file.indexOf("\r\n", at) + 2;
  return file.mid(at);
}

}  // namespace

class AnalysisDriverTest : public QObject {
  Q_OBJECT

 private slots:
  void fromRandomChangesOnlyTheFileHeader() {
    QTemporaryDir open, random;
    const SubjectInfo subject = Subject("S-1");
    const FileRun fromFile = RunInto(open.path(), false, subject);
    const FileRun fromRandom = RunInto(random.path(), true, subject);
    QCOMPARE(fromRandom.lines, fromFile.lines);
    QCOMPARE(fromFile.path.filename().string(), std::string("S-1.DNorm.Polvec.txt"));

    QByteArray header;
    for (const std::string& line : subject.HeaderLines) header += QByteArray::fromStdString(line) + "\r\n";
    QVERIFY(fromFile.distances.startsWith(header + "\r\n  "));
    const QByteArray randomHeader =
        QByteArray::fromStdString(EncodeCp1251("Код: S-1  ФИО: Петров Пётр  Дата: 01.02.2024  Время: 12:34:56"));
    QVERIFY(fromRandom.distances.startsWith(randomHeader + "\r\n\r\n  "));
    QCOMPARE(Body(fromRandom.distances, 1), Body(fromFile.distances, kHeaderLineCount));
  }

  // Commas in the report, full stops in the distance file.
  void separatorChangesOnlyTheReport() {
    QTemporaryDir stops, commas;
    const FileRun dot = RunInto(stops.path(), false, Subject("S"));
    const FileRun comma = RunInto(commas.path(), false, Subject("S"), ",");
    QCOMPARE(comma.distances, dot.distances);
    const QList<QByteArray> rows = dot.distances.split('\n').mid(kHeaderLineCount + 4, kConceptCount);
    QCOMPARE(rows.size(), kConceptCount);
    for (const QByteArray& row : rows) QVERIFY2(!row.contains(',') && row.contains('.'), row.constData());
    QVERIFY(comma.lines != dot.lines);
    QCOMPARE(comma.lines.size(), dot.lines.size());
    QCOMPARE(CountStartingWith(comma.lines, "#051        4,23$#051       4,0$#051       4,0$"), 1);
  }

  // Every row prints each of its own distances, also where the matrix is not
  // its own mirror: a different value, a negative zero, no figure, a field
  // wider than four places on both sides.
  void distanceRowsPrintTheirOwnValues() {
    SubjectAnalysis analysis = Analysed(false, Subject("S"));
    DistanceMatrix& d = analysis.Results.Distances;
    d[2][0] = 1.25;
    d[0][2] = 1.35;
    d[4][5] = 0.0;
    d[5][4] = -0.0;
    d[6][7] = d[7][6] = std::numeric_limits<double>::quiet_NaN();
    d[8][9] = d[9][8] = 123.45;
    d[11][10] = 2.0;
    d[10][11] = 2.04;
    std::string rows;
    for (int i = 0; i < kConceptCount; ++i) {
      rows += FormatInt(i + 1, 2);
      for (int j = 0; j < kConceptCount; ++j) rows += FormatFixed(d[size_t(i)][size_t(j)], 4, 1, ".");
      rows += "  " + EncodeCp1251(ConceptNames[size_t(i)]) + "\r\n";
    }
    const std::string bytes = BuildDistanceFileBytes(analysis);
    QVERIFY(bytes.size() > rows.size());
    QCOMPARE(bytes.substr(bytes.size() - rows.size()), rows);
  }

  // One analysis used for subject after subject, as the batch uses it, gives
  // each the report a fresh one gives: after a typical subject, the all-equal
  // one with its long cluster section, and typical ones again.
  void reusedAnalysisGivesAFreshOnesReport() {
    RatingMatrix second;
    GenerateRandomRatings(second, 9);
    const RatingMatrix subjects[] = {Ratings(), AllRatings(4), second, Ratings()};
    SubjectAnalysis reused;
    for (const RatingMatrix& ratings : subjects) {
      AnalyzeRandomRatings(ratings, "01.02.2024", "12:34:56", AnalysisSettings{}, reused);
      SubjectAnalysis fresh;
      AnalyzeRandomRatings(ratings, "01.02.2024", "12:34:56", AnalysisSettings{}, fresh);
      QCOMPARE(WriteMarkedReport(reused.Report), WriteMarkedReport(fresh.Report));
      QCOMPARE(WriteRtfReport(reused.Formatted), WriteRtfReport(fresh.Formatted));
    }
  }

  // The code comes from a data file: whatever it says, the file lands in Results.
  void codeCannotLeaveTheResultsFolder_data() {
    QTest::addColumn<QString>("code");
    QTest::newRow("parent folders") << "../../x";
    QTest::newRow("sub-folder") << "a/b";
    QTest::newRow("backslash") << "..\\..\\x";
    QTest::newRow("dot dot") << "..";
    QTest::newRow("absolute") << "/tmp/x";
  }
  void codeCannotLeaveTheResultsFolder() {
    QFETCH(QString, code);
    QTemporaryDir root;
    QVERIFY(QDir(root.path()).mkpath("deep/Results"));
    const QString results = root.filePath("deep/Results");
    const FileRun run = RunInto(results, false, Subject(code.toStdString()));
    QCOMPARE(QDir(results).entryList(QDir::Files | QDir::Hidden),
             QStringList{QString::fromStdString(SafeFileStem(code.toStdString()) + ".DNorm.Polvec.txt")});
    QCOMPARE(QDir(root.filePath("deep")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{"Results"});
    QCOMPARE(QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{"deep"});
    QVERIFY(!run.distances.isEmpty());
  }

  // A Results folder that is not there fails the write alone: the analysis is
  // complete and the same as ever, the error names the file, nothing is written.
  void missingResultsFolderFailsOnlyTheWrite() {
    QTemporaryDir root;
    const std::string missing = root.filePath("Results").toStdString();
    const SubjectAnalysis analysis = Analysed(false, Subject("S"));
    try {
      WriteDistanceFileInto(missing, analysis);
      QFAIL("the distance file was written into a missing folder");
    } catch (const FileError& e) {
      QVERIFY2(e.path().find(missing) == 0, e.what());
      QVERIFY(!e.reason().empty());
    }
    QCOMPARE(Texts(analysis.Report), Analyse(Ratings()).lines());
    QVERIFY(StartsWith(Texts(analysis.Report).back(), "  D[<1.0]"));
    QVERIFY(QDir(root.path()).isEmpty());
  }
};

QTEST_GUILESS_MAIN(AnalysisDriverTest)
#include "AnalysisDriverTest.moc"
