// polvec-cli batch --group-report: the group's files beside summary.csv, and
// the options that go with it.

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "TestFiles.h"
#include "TestProcess.h"

using namespace Qt::StringLiterals;

namespace {

// POLVEC_TEST_DATA must be a string literal, as it is joined to the folder name at compile time.
// The path has no trailing slash, so each use adds "/".
const QString kCases = QStringLiteral(POLVEC_TEST_DATA "/conformance");

// Hands back the exit code; the process's error text is copied out only when a caller passes
// `err`.
int RunCli(const QStringList& args, QByteArray* err = nullptr) {
  const ProcessResult r = RunPolvecCli(args, {.timeoutMs = 60000});
  if (err) *err = r.err;
  return r.exitCode;
}

}  // namespace

// Each test runs the batch into a temporary folder of its own and judges it by the exit code (0
// when the inputs went through, 1 when the only file failed, 2 for refused options) and by the
// files left there.
class GroupReportTest : public QObject {
  Q_OBJECT

 private slots:
  // `written` has to be in name order, because files() compares it with a listing sorted by
  // QDir::Name.
  void files_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("written");
    QTest::newRow("no group report") << QStringList{} << QStringList{u"failures.txt"_s, u"summary.csv"_s};
    QTest::newRow("group report") << QStringList{u"--group-report"_s}
                                  << QStringList{u"failures.txt"_s, u"group.json"_s, u"group.rtf"_s, u"summary.csv"_s};
    QTest::newRow("with HTML") << QStringList{u"--group-report"_s, u"--html"_s}
                               << QStringList{u"failures.txt"_s, u"group.html"_s, u"group.json"_s, u"group.rtf"_s,
                                              u"summary.csv"_s};
    QTest::newRow("with PDF") << QStringList{u"--group-report"_s, u"--pdf"_s, u"--jobs"_s, u"1"_s}
                              << QStringList{u"failures.txt"_s, u"group.json"_s, u"group.pdf"_s, u"group.rtf"_s,
                                             u"summary.csv"_s};
  }
  void files() {
    QFETCH(QStringList, options);
    QFETCH(QStringList, written);
    QTemporaryDir out;
    const QStringList inputs{kCases + "/realistic_1.cry", kCases + "/random_01.cry", kCases + "/all4.cry"};
    QCOMPARE(RunCli(QStringList{u"batch"_s} + inputs + QStringList{u"--out"_s, out.path()} + options), 0);
    QDir dir(out.path());
    // The patterns admit any .csv or .txt, so the expression keeps just the names starting with
    // "group.", "summary" or "failures"; other tables or texts in the folder do not count.
    QCOMPARE(dir.entryList({u"*.csv"_s, u"*.txt"_s, u"group.*"_s}, QDir::Files, QDir::Name)
                 .filter(QRegularExpression(u"^(group\\.|summary|failures)"_s)),
             written);
    if (!options.contains(u"--group-report"_s)) return;
    const QJsonObject json = QJsonDocument::fromJson(ReadFileBytes(dir.filePath(u"group.json"_s))).object();
    // toInt() gives 0 for a missing key too, so it is the 3 that proves the object was read.
    QCOMPARE(json["subjects"_L1].toInt(), 3);
    QCOMPARE(json["failed"_L1].toInt(), 0);
    QCOMPARE(json["screening"_L1]["validity_lines"_L1]["codes"_L1].toArray().size(), 1);
    const QByteArray rtf = ReadFileBytes(dir.filePath(u"group.rtf"_s));
    QVERIFY(rtf.startsWith("{\\rtf1"));
    QVERIFY(rtf.contains("ALL4"));
    if (written.contains(u"group.pdf"_s)) QVERIFY(ReadFileBytes(dir.filePath(u"group.pdf"_s)).startsWith("%PDF-"));
  }

  void htmlNeedsTheGroupReport() {
    QTemporaryDir out;
    QByteArray err;
    QCOMPARE(RunCli({u"batch"_s, kCases + "/all4.cry", u"--out"_s, out.path(), u"--html"_s}, &err), 2);
    QVERIFY2(err.contains("--group-report"), err.constData());
    // The refusal has to come before the batch writes its results.
    QVERIFY(!QFile::exists(QDir(out.path()).filePath(u"summary.csv"_s)));
  }

  // Every file failed: a group of none, said so, with the failures counted.
  void groupOfNone() {
    QTemporaryDir out;
    QCOMPARE(RunCli({u"batch"_s, kCases + "/none.cry", u"--out"_s, out.path(), u"--group-report"_s}), 1);
    const QJsonObject json =
        QJsonDocument::fromJson(ReadFileBytes(QDir(out.path()).filePath(u"group.json"_s))).object();
    QCOMPARE(json["subjects"_L1].toInt(), 0);
    QCOMPARE(json["failed"_L1].toInt(), 1);
    // Only a JSON null passes: a missing key would be undefined, for which isNull() is false.
    QVERIFY(json["concepts"_L1].toArray()[0]["mean_f1"_L1].isNull());
  }
};

QTEST_GUILESS_MAIN(GroupReportTest)
#include "GroupReportTest.moc"
