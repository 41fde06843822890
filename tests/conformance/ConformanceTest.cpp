// Every reference case in tests/data/conformance: the data file is analysed the
// way `polvec-cli analyze` does it, and the marked report and the distance file
// must match the expected outputs exactly. Cases are found by their *.cry file,
// so a case dropped into the folder is checked without touching this file.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "TestFiles.h"
#include "analysis/DataCommands.h"
#include "analysis/DistanceFile.h"
#include "model/Cp1251.h"
#include "model/DataFile.h"
#include "report/ReportWriters.h"

using namespace polvec;

namespace {

const QString kCaseFolder = QStringLiteral(POLVEC_TEST_DATA "/conformance");

// Fails with the first differing line, both texts shown, so that a wrong digit
// deep in a report of thousands of lines is found at once.
// Lines are split at LF, so a CR of a CR LF file stays in its line and is compared too.
bool CompareLines(const QByteArray& actual, const QByteArray& expected, const QString& what, bool cp1251,
                  QString& message) {
  const QList<QByteArray> a = actual.split('\n');
  const QList<QByteArray> e = expected.split('\n');
  auto show = [cp1251](const QByteArray& line) {
    QString text = QString::fromStdString(cp1251 ? DecodeCp1251(line.toStdString()) : line.toStdString());
    return text.replace(QLatin1Char('\r'), QLatin1String("\\r"));
  };
  const qsizetype common = std::min(a.size(), e.size());
  for (qsizetype i = 0; i < common; ++i) {
    if (a[i] != e[i]) {
      message = QStringLiteral("%1, line %2 differs\n  expected: %3\n  actual:   %4")
                    .arg(what)
                    .arg(i + 1)
                    .arg(show(e[i]), show(a[i]));
      return false;
    }
  }
  if (a.size() != e.size()) {
    message = QStringLiteral("%1: %2 lines, expected %3; first missing or extra line %4: %5")
                  .arg(what)
                  .arg(a.size())
                  .arg(e.size())
                  .arg(common + 1)
                  .arg(show(a.size() > e.size() ? a[common] : e[common]));
    return false;
  }
  return true;
}

}  // namespace

class ConformanceTest : public QObject {
  Q_OBJECT

 private slots:
  void referenceCase_data() {
    QTest::addColumn<QString>("caseName");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("expectedReport");

    const QStringList cases = QDir(kCaseFolder).entryList({QStringLiteral("*.cry")}, QDir::Files, QDir::Name);
    QVERIFY2(!cases.isEmpty(), qPrintable("no *.cry cases in " + kCaseFolder));
    for (const QString& file : cases) {
      const QString name = file.chopped(4);
      QTest::addRow("%s", qPrintable(name)) << name << "." << name + ".marked.txt";
      const QString commaReport = name + ".ru.marked.txt";
      if (QFile::exists(kCaseFolder + "/" + commaReport)) {
        QTest::addRow("%s,comma", qPrintable(name)) << name << "," << commaReport;
      }
    }
  }

  void referenceCase() {
    QFETCH(QString, caseName);
    QFETCH(QString, separator);
    QFETCH(QString, expectedReport);

    const QByteArray expectedMarked = ReadFileBytes(kCaseFolder + "/" + expectedReport);
    const QByteArray expectedDistances = ReadFileBytes(kCaseFolder + "/" + caseName + ".dist.txt");
    QVERIFY2(!expectedMarked.isEmpty(), qPrintable("missing " + expectedReport));
    QVERIFY2(!expectedDistances.isEmpty(), qPrintable("missing " + caseName + ".dist.txt"));

    QTemporaryDir results;
    QVERIFY(results.isValid());
    AnalysisSettings settings;
    settings.DecimalSeparator = separator.toStdString();

    const DataFileText file = LoadDataFile((kCaseFolder + "/" + caseName + ".cry").toStdString(), kDefaultDataFileKey);
    SubjectAnalysis analysis;
    AnalyzeDataFile(file, settings, analysis);
    const std::filesystem::path distanceFile = WriteDistanceFileInto(results.path().toStdString(), analysis);

    QString message;
    const QByteArray marked = QByteArray::fromStdString(WriteMarkedReport(analysis.Report));
    QVERIFY2(CompareLines(marked, expectedMarked, expectedReport, false, message), qPrintable(message));

    // The distance file is the same whatever the report's separator.
    const QByteArray distances = ReadFileBytes(QString::fromStdString(distanceFile.string()));
    QVERIFY2(CompareLines(distances, expectedDistances, caseName + ".dist.txt", true, message), qPrintable(message));
    // Nothing but the one distance file lands in the Results folder.
    QCOMPARE(QDir(results.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
  }
};

QTEST_GUILESS_MAIN(ConformanceTest)
#include "ConformanceTest.moc"
