// polvec-cli compare as scripts run it: every format, the JSON keys, no
// distance file, and a clear line for each usage or file error.

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include "TestFiles.h"
#include "TestProcess.h"

using namespace Qt::StringLiterals;

namespace {

// The macro must expand to a plain string literal, because QStringLiteral joins it to its
// neighbour and builds the string at compile time.
const QString kCases = QStringLiteral(POLVEC_TEST_DATA "/conformance");

using Result = ProcessResult;

// Sets no working folder, so tests that use it pass absolute paths; formats() calls RunPolvecCli
// itself because it needs a folder of its own.
Result RunCli(const QStringList& args) { return RunPolvecCli(args, {.timeoutMs = 60000}); }

// Order matters: the first name becomes A and the second B. Pair("all4", "realistic_1") gives
// compare, then all4.cry, then realistic_1.cry, and callers append their options after that.
QStringList Pair(const char* a, const char* b) {
  return {u"compare"_s, kCases + "/" + a + ".cry", kCases + "/" + b + ".cry"};
}

}  // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data fills the table for
// its namesake, which then runs once per row.
class CompareCommandTest : public QObject {
  Q_OBJECT

 private slots:
  // Column types must match the QFETCH types in formats(). A bare literal streams in as a QString,
  // so the byte prefixes are wrapped in QByteArray. The JSON prefix also pins line breaks and
  // spacing, which a parser would ignore.
  void formats_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArray>("starts");
    QTest::newRow("text") << "text" << QByteArray("Сравнение двух результатов семантического дифференциала\nA.  Код: ");
    QTest::newRow("marked") << "marked" << QByteArray("C\t#051Сравнение двух результатов");
    QTest::newRow("rtf") << "rtf" << QByteArray("{\\rtf1\\ansi\\ansicpg1251");
    QTest::newRow("html") << "html" << QByteArray("<!DOCTYPE html>");
    QTest::newRow("json") << "json" << QByteArray("{\n  \"a\": {\"code\": \"REALISTIC_1\", ");
  }
  void formats() {
    QFETCH(QString, format);
    QFETCH(QByteArray, starts);
    // The working folder holds no Results folder: nothing may be written anywhere.
    QTemporaryDir cwd;
    const Result r = RunPolvecCli(Pair("realistic_1", "random_01") + QStringList{u"--format"_s, format},
                                  {.workingDirectory = cwd.path(), .timeoutMs = 60000});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.err, QByteArray());
    QVERIFY(r.out.startsWith(starts));
    QCOMPARE(QDir(cwd.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
  }

  void jsonHoldsEveryFigure() {
    const Result r = RunCli(Pair("all4", "realistic_1") + QStringList{u"--format"_s, u"json"_s});
    QCOMPARE(r.exitCode, 0);
    QJsonParseError error;
    // Reading the object before checking the error is harmless: a failed parse yields an empty
    // object, and the next check stops the test.
    const QJsonObject json = QJsonDocument::fromJson(r.out, &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    // keys() returns sorted names, so the expected lists must be alphabetical. Equality makes an
    // added key fail as well as a missing one.
    QCOMPARE(json.keys(), (QStringList{u"a"_s, u"b"_s, u"concepts"_s, u"distance_mad"_s, u"distance_r"_s,
                                       u"most_moved"_s, u"pearson"_s, u"spearman"_s}));
    QCOMPARE(json["a"_L1].toObject().keys(), (QStringList{u"code"_s, u"date"_s, u"file"_s, u"name"_s}));
    QCOMPARE(json["b"_L1]["file"_L1].toString(), kCases + "/realistic_1.cry");
    const QJsonArray concepts = json["concepts"_L1].toArray();
    QCOMPARE(concepts.size(), 32);
    QCOMPARE(concepts[0].toObject().keys(), (QStringList{u"concept"_s, u"f1_a"_s, u"f1_b"_s, u"f2_a"_s, u"f2_b"_s,
                                                         u"f3_a"_s, u"f3_b"_s, u"moved"_s, u"rank_a"_s, u"rank_b"_s}));
    // Concepts are numbered from 1, so index 31 holds concept 32.
    QCOMPARE(concepts[31]["concept"_L1].toInt(), 32);
    QCOMPARE(concepts[5]["f2_a"_L1].toDouble(), 4.0);
    // A flat A: no correlation is defined, and the JSON says null.
    for (const char* key : {"F1", "F2", "F3"}) {
      // A missing key would read as undefined, for which isNull() is false, so this demands an
      // explicit null.
      QVERIFY(json["spearman"_L1][QLatin1String(key)].isNull());
      QVERIFY(json["pearson"_L1][QLatin1String(key)].isNull());
    }
    QVERIFY(json["distance_r"_L1].isNull());
    QVERIFY(json["distance_mad"_L1].toDouble() > 0);
    QCOMPARE(json["most_moved"_L1].toArray().size(), 5);
  }

  void outputGoesToTheFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"cmp.rtf"_s);
    const Result r =
        RunCli(Pair("realistic_1", "realistic_1") + QStringList{u"--format"_s, u"rtf"_s, u"--output"_s, path});
    QCOMPARE(r.exitCode, 0);
    QVERIFY(r.out.isEmpty());
    QVERIFY(ReadFileBytes(path).startsWith("{\\rtf1"));
  }

  void shiftChart() {
    QTemporaryDir dir;
    const QString gif = dir.filePath(u"shift F13.gif"_s);
    // The space in the file name checks that the path arrives as one argument.
    const Result r = RunCli(Pair("realistic_1", "random_01") +
                            QStringList{u"--format"_s, u"json"_s, u"--chart"_s, u"13"_s, u"--gif"_s, gif});
    QCOMPARE(r.exitCode, 0);
    QVERIFY(r.err.isEmpty());
    // GIF87a and GIF89a both begin with these four bytes.
    QVERIFY(ReadFileBytes(gif).startsWith("GIF8"));
    const Result bad = RunCli(Pair("realistic_1", "random_01") + QStringList{u"--chart"_s, u"14"_s, u"--gif"_s, gif});
    QCOMPARE(bad.exitCode, 2);
  }

  // Usage mistakes exit with 2; an unreadable file or a bad key exits with 1. In the rows, + binds
  // tighter than <<, so each argument list is complete before it is streamed.
  void errors_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    QTest::newRow("one file") << QStringList{u"compare"_s, kCases + "/all4.cry"} << 2 << "compare takes two data files";
    QTest::newRow("three files") << Pair("all4", "all4") + QStringList{kCases + "/all4.cry"} << 2
                                 << "compare takes two data files";
    QTest::newRow("bad format") << Pair("all4", "all4") + QStringList{u"--format"_s, u"pdfx"_s} << 2
                                << "unknown --format \"pdfx\"";
    QTest::newRow("missing B") << QStringList{u"compare"_s, kCases + "/all4.cry", kCases + "/none.cry"} << 1
                               << "none.cry";
    QTest::newRow("bad key") << Pair("all4", "all4") + QStringList{u"--key"_s, u"ABC"_s} << 1 << "key";
  }
  void errors() {
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    const Result r = RunCli(args);
    QCOMPARE(r.exitCode, exitCode);
    // A failed run must leave standard output empty, so a script that redirects it gets no partial
    // report.
    QVERIFY(r.out.isEmpty());
    QVERIFY2(QString::fromUtf8(r.err).contains(message), r.err.constData());
  }
};

// Runs without a GUI application, so no display is needed. The .moc include below is required
// because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(CompareCommandTest)
#include "CompareCommandTest.moc"
