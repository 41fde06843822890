// polvec-cli batch on a small group: the reference cases, one file that cannot
// be read, and two subjects with one code. The per-subject files must equal
// what a single analysis writes, the table must hold the core's numbers, and
// nothing may depend on the number of threads.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <charconv>
#include <filesystem>
#include "CsvRecords.h"

#include "TestFiles.h"
#include "TestProcess.h"
#include "analysis/DataCommands.h"
#include "model/DataChecks.h"
#include "model/FileError.h"

using namespace polvec;

namespace {

// The macro is a string literal supplied by the build, joined to the subfolder at compile time.
const QString kCases = QStringLiteral(POLVEC_TEST_DATA "/conformance");
// The names are in path order, which the row positions in the summary test rely on. Upper-cased,
// they are also the subjects' codes, from which the distance test derives the output names.
const char* const kCaseNames[] = {"all4",       "cl_four_mutual", "cl_repeat",  "f1_ties_617", "field_conversions",
                                  "grid_exact", "random_01",      "realistic_1"};

using Run = ProcessResult;

Run RunCli(const QStringList& arguments) { return RunPolvecCli(arguments); }

// The checks return only from this helper: after a failure the calling test is marked failed but
// runs on. The file is closed on return, so its bytes are written out before a child process reads
// them.
void WriteAll(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  QCOMPARE(file.write(bytes), bytes.size());
}

// Every file and link under `root`, relative, sorted.
QStringList AllFiles(const QString& root) {
  QStringList files;
  // Hidden brings in names with a leading dot, such as the batch's lock file, and System brings in
  // links whose target is missing. Without them a stray file could escape the before-and-after
  // comparison.
  QDirIterator it(root, QDir::Files | QDir::System | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) files << QDir(root).relativeFilePath(it.next());
  // QDirIterator promises no order, and two listings are compared element by element.
  files.sort();
  return files;
}

// Reads a number independently of the locale and accepts it only if the whole text is used. "1,5"
// stops at the comma and, like an empty text, gives -12345.0, a value that cannot pass for a score
// on the 1 to 7 scale.
double ParseNumber(const QString& text) {
  const QByteArray bytes = text.toLatin1();
  double value = 0;
  const auto result = std::from_chars(bytes.data(), bytes.data() + bytes.size(), value);
  return result.ec == std::errc() && result.ptr == bytes.data() + bytes.size() ? value : -12345.0;
}

}  // namespace

// initTestCase runs once before the other tests, builds a group of ten candidate files and runs
// the batch on it with one thread and with four. Most later tests only read the two output folders
// and the stored process results, so nothing may add to or change those folders. Tests that need
// other options or inputs run the program again with a folder of their own.
class BatchCommandTest : public QObject {
  Q_OBJECT

 private:
  // Holds the input group and the output folders; it is deleted with the test object.
  QTemporaryDir temp_;
  QString input_;
  QString duplicatePath_;  // another subject carrying realistic_1's code
  QString brokenPath_;
  Run one_;
  Run four_;

  // Keeps the runs apart by thread count: out(1) is "out1" and out(4) is "out4" in the temporary
  // folder.
  QString out(int jobs) const { return temp_.filePath(QStringLiteral("out%1").arg(jobs)); }

 private slots:
  void initTestCase() {
    QVERIFY(temp_.isValid());
    input_ = temp_.filePath("group");
    QVERIFY(QDir().mkpath(input_ + "/more"));
    for (const char* name : kCaseNames) {
      QVERIFY(QFile::copy(kCases + "/" + name + ".cry", input_ + "/" + name + ".cry"));
    }
    // random_01's ratings under realistic_1's code, with a name that needs quoting
    // in the table; found first in path order ("more/" before "realistic_1.cry").
    SubjectInfo subject;
    RatingMatrix ratings;
    ApplyDataFile(LoadDataFile((kCases + "/random_01.cry").toStdString(), kDefaultDataFileKey), subject, ratings);
    DataFileContent content;
    content.Ratings = ratings;
    // Date, code and name come first, then labels alternating with their values. The code is what
    // collides with realistic_1, while the ratings stay those of random_01, so the two subjects'
    // outputs can be told apart.
    content.Header = {"02.03.2024", "REALISTIC_1", "Иванова, Анна \"Аня\"", "Возраст", "30", "Пол", "Ж", "Стаж", "7"};
    // The upper-case extension also makes the folder search prove that it ignores case; the
    // summary test expects this file as a subject.
    duplicatePath_ = input_ + "/more/Again.CRY";
    WriteAll(duplicatePath_, QByteArray::fromStdString(BuildDataFileBytes(content, kDefaultDataFileKey)));
    // Not a data file: one line of 2 MiB after unscrambling.
    brokenPath_ = input_ + "/more/broken.cry";
    QByteArray broken(2 << 20, 'A');
    // XOR undoes itself, so unscrambling with the same repeating six-byte key gives back nothing
    // but the letter A, with no line end in 2,097,152 bytes.
    for (qsizetype i = 0; i < broken.size(); ++i) broken[i] = static_cast<char>(broken[i] ^ kDefaultDataFileKey[i % 6]);
    WriteAll(brokenPath_, broken);
    // Must be passed over by the folder search: counted as a data file, it would upset the number
    // of failures.
    WriteAll(input_ + "/more/notes.txt", "not a data file, not looked at");

    // Both runs get the same options apart from folder and thread count, so any difference between
    // the folders comes from threading. With --rtf each subject also gets a report, which the file
    // count below includes.
    one_ = RunCli({"batch", input_, "--out", out(1), "--jobs", "1", "--key", "quibog", "--rtf"});
    four_ = RunCli({"batch", input_, "--out", out(4), "--jobs", "4", "--key", "quibog", "--rtf"});
  }

  void failingFileIsListedAndTheBatchGoesOn() {
    // Exit code 1 means the batch finished but some file failed; 2, in the tests further down,
    // means it refused to start.
    QCOMPARE(one_.exitCode, 1);
    QCOMPARE(four_.exitCode, 1);
    const QList<QByteArray> lines = ReadFileOrMark(out(1) + "/failures.txt").split('\n');
    QCOMPARE(lines.size(), 2);  // one line and the final line end
    // The size condition demands some reason after the path and the colon, not just the path.
    QVERIFY2(lines[0].startsWith(brokenPath_.toUtf8() + ": ") && lines[0].size() > brokenPath_.size() + 2,
             lines[0].constData());
    QVERIFY(one_.err.contains(brokenPath_.toUtf8()));
  }

  void distanceFilesEqualSingleAnalyses() {
    for (const char* name : kCaseNames) {
      // Its code was already taken by the duplicate, so its output has another name and is checked
      // below.
      if (QByteArray(name) == "realistic_1") continue;
      const QString code = QString::fromLatin1(name).toUpper();
      QCOMPARE(ReadFileOrMark(out(1) + "/" + code + ".DNorm.Polvec.txt"),
               ReadFileOrMark(kCases + "/" + name + ".dist.txt"));
    }
    // The first in path order keeps the code's name; the second is renamed, and says so.
    QTemporaryDir single;
    // The duplicate has no reference file, so a single analysis in a separate folder supplies the
    // expected bytes.
    QCOMPARE(RunCli({"analyze", duplicatePath_, "--results", single.path(), "--key", "quibog"}).exitCode, 0);
    QCOMPARE(ReadFileOrMark(out(1) + "/REALISTIC_1.DNorm.Polvec.txt"),
             ReadFileOrMark(single.filePath("REALISTIC_1.DNorm.Polvec.txt")));
    QCOMPARE(ReadFileOrMark(out(1) + "/REALISTIC_1 (2).DNorm.Polvec.txt"),
             ReadFileOrMark(kCases + "/realistic_1.dist.txt"));
    // The renaming must also be reported on standard error, not only show in the file names.
    QVERIFY(one_.err.contains("REALISTIC_1 (2)"));
  }

  void reportsEqualSingleAnalyses() {
    QProcess analyze;
    // The report arrives on standard output. The distance file goes to the top of the temporary
    // folder and not into out(1), whose files are counted later.
    analyze.start(QStringLiteral(POLVEC_BIN_DIR "/polvec-cli"),
                  {"analyze", input_ + "/realistic_1.cry", "--format", "rtf", "--results", temp_.path()});
    // waitForFinished returns false after 60 seconds, so a hanging program fails the test instead
    // of blocking it.
    QVERIFY(analyze.waitForFinished(60000));
    const QByteArray rtf = analyze.readAllStandardOutput();
    QVERIFY(rtf.startsWith("{\\rtf1"));
    // The suffix given to a repeated code applies to the report's name as well as to the distance
    // file's.
    QCOMPARE(ReadFileOrMark(out(1) + "/REALISTIC_1 (2) Polvec.rtf"), rtf);
  }

  void chartPicturesEqualSingleAnalyses() {
    const QString pictures = temp_.filePath(QStringLiteral("pictures"));
    // Here the inputs are named one by one instead of through a folder, and none of them fails, so
    // the exit code is 0.
    QCOMPARE(RunCli({"batch", kCases + "/grid_exact.cry", kCases + "/random_01.cry", "--out", pictures, "--gif", "23",
                     "--jobs", "2"})
                 .exitCode,
             0);
    QTemporaryDir single;
    const QString gif = single.filePath(QStringLiteral("single.gif"));
    QCOMPARE(RunCli({"analyze", kCases + "/grid_exact.cry", "--results", single.path(), "--chart", "23", "--gif", gif})
                 .exitCode,
             0);
    const QByteArray picture = ReadFileOrMark(pictures + "/GRID_EXACT F23.gif");
    // Checking the signature first ensures that the equality below compares two real pictures.
    QVERIFY(picture.startsWith("GIF8"));
    QCOMPARE(picture, ReadFileOrMark(gif));
    QVERIFY(ReadFileOrMark(pictures + "/RANDOM_01 F23.gif").startsWith("GIF8"));
  }

  void summaryHoldsTheCoresNumbers() {
    const QList<QStringList> records =
        ParseCsv(QString::fromUtf8(ReadFileOrMark(out(1) + "/summary.csv")), CsvRecordEnd::CrLf);
    // One header and 32 rows for each of nine subjects, 289 records; the unreadable file
    // contributes none.
    QCOMPARE(records.size(), 1 + 9 * 32);
    const QStringList header = records[0];
    // File, code, name, date, concept number and concept name fill columns 0 to 5, three mean and
    // SD pairs 6 to 11, normalised scores 12 to 14, and the two later additions 15 and 16.
    QCOMPARE(header.size(), 17);
    QCOMPARE(header.first(), QString("file"));
    // A column added later goes last, so that readers by position keep working.
    QCOMPARE(header[15], QString("output_name"));
    QCOMPARE(header.last(), QString("ratings_outside_1_7"));
    // Path order, concept after concept: all4.cry first, more/Again.CRY seventh,
    // realistic_1.cry last.
    for (int s = 0; s < 9; ++s) {
      // Subject s, counted from 0, starts at record 1 + 32 * s, after the header; concept c
      // follows c records later.
      for (int c = 0; c < kConceptCount; ++c) QCOMPARE(records[1 + 32 * s + c][4], QString::number(c + 1));
    }
    QCOMPARE(records[1][0], input_ + "/all4.cry");
    // The seventh subject has index 6, so its first row is record 193.
    const QStringList& duplicate = records[1 + 32 * 6];
    QCOMPARE(duplicate[0], duplicatePath_);
    // The comma and the quotes in this name survive only if the writer quotes the field and
    // doubles the inner quotes.
    QCOMPARE(duplicate[2], QString("Иванова, Анна \"Аня\""));
    QCOMPARE(duplicate[15], QString("REALISTIC_1"));
    // Every row carries its subject's ratings outside 1..7 (field_conversions has zeros).
    for (int s = 0; s < 9; ++s) {
      const QString file = records[1 + 32 * s][0];
      SubjectInfo subject;
      RatingMatrix ratings;
      ApplyDataFile(LoadDataFile(file.toStdString(), kDefaultDataFileKey), subject, ratings);
      // The expected count is worked out from the input file itself, so the column is checked
      // without a number written into the test.
      const int outside = CheckDataFile(subject, ratings).ratingsOutsideScale;
      QCOMPARE(outside > 0, file.endsWith("field_conversions.cry"));
      for (int c = 0; c < kConceptCount; ++c) QCOMPARE(records[1 + 32 * s + c][16], QString::number(outside));
    }

    SubjectAnalysis analysis;
    AnalyzeDataFile(LoadDataFile((kCases + "/realistic_1.cry").toStdString(), kDefaultDataFileKey), AnalysisSettings(),
                    analysis);
    for (int c = 0; c < kConceptCount; ++c) {
      // The last 32 records belong to realistic_1: 289 - 32 = 257, which is also 1 + 32 * 8.
      const QStringList& row = records[records.size() - 32 + c];
      QCOMPARE(row.size(), 17);
      QCOMPARE(row[0], input_ + "/realistic_1.cry");
      QCOMPARE(row[1], QString::fromStdString(analysis.Subject.Code));
      QCOMPARE(row[2], QString::fromStdString(analysis.Subject.FullName));
      QCOMPARE(row[3], QString::fromStdString(analysis.Subject.TestDate));
      QCOMPARE(row[5], QString::fromUtf8(ConceptNames[c].data(), ConceptNames[c].size()));
      // Mean and SD alternate, so factor 0 is read from columns 6 and 7 and factor 2 from 10 and
      // 11; the normalised scores stand together at 12 + f.
      for (int f = 0; f < kFactorCount; ++f) {
        // Exact: the table's numbers read back as the very same doubles.
        QCOMPARE(ParseNumber(row[6 + 2 * f]), analysis.Results.FactorScores[c][f].Mean);
        QCOMPARE(ParseNumber(row[7 + 2 * f]), analysis.Results.FactorScores[c][f].SD);
        QCOMPARE(ParseNumber(row[12 + f]), analysis.Results.NormalizedScores[c][f]);
      }
      QCOMPARE(row[15], QString("REALISTIC_1 (2)"));
    }
  }

  void outputsDoNotDependOnThreads() {
    // Hidden files are listed too, so a lock file left behind would break the count of 22 below.
    const QStringList names = QDir(out(1)).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    QCOMPARE(QDir(out(4)).entryList(QDir::Files | QDir::Hidden, QDir::Name), names);
    // distance file and report per subject, the table, the workbook, the failures, the warnings
    QCOMPARE(names.size(), 9 * 2 + 4);
    for (const QString& name : names) {
      // The comparison is byte for byte and includes the workbook, so no output may hold something
      // that varies between runs, such as the time of writing.
      QCOMPARE(ReadFileOrMark(out(4) + "/" + name), ReadFileOrMark(out(1) + "/" + name));
    }
  }

  void doubtfulFilesAreListedInWarnings() {
    // field_conversions holds ratings of 0: analysed, and listed with the
    // sentence a single analysis prints.
    const QString path = input_ + "/field_conversions.cry";
    SubjectInfo subject;
    RatingMatrix ratings;
    ApplyDataFile(LoadDataFile(path.toStdString(), kDefaultDataFileKey), subject, ratings);
    const QByteArray line =
        (path + ": ").toUtf8() + QByteArray::fromStdString(DataFileWarning(CheckDataFile(subject, ratings)));
    // The whole file must equal this one line, so the unreadable file may not appear here; it
    // belongs in failures.txt.
    QCOMPARE(ReadFileOrMark(out(1) + "/warnings.txt"), line + "\n");
    QCOMPARE(ReadFileOrMark(out(4) + "/warnings.txt"), line + "\n");
    // The 9 counts the files that could be read; the broken one is left out of it.
    QVERIFY2(one_.err.contains(("polvec-cli: 1 of 9 data files do not look like a subject's result (listed in " +
                                out(1) + "/warnings.txt)\n")
                                   .toUtf8()),
             one_.err.constData());
  }

  // A file the batch would write that is one of its data files, by any name or
  // link: refused before anything is written. A link at a name the batch does not
  // write this time is no concern.
  void outputOverAnInput_data() {
    // setup names the arrangement that the test body builds. The same one can appear with
    // different options, as link-report does, to show that only names the batch would really write
    // matter.
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("refused");  // the named file, relative to the sandbox; empty: the batch runs
    QTest::newRow("--out is a data file") << "out-is-input" << QStringList{} << "group/all4.cry";
    QTest::newRow("--out is another file") << "out-is-file" << QStringList{} << "notes.txt";
    QTest::newRow("a data file named summary.csv") << "named-summary" << QStringList{} << "out/summary.csv";
    QTest::newRow("failures.txt a hard link to a data file") << "hard-failures" << QStringList{} << "out/failures.txt";
    QTest::newRow("warnings.txt a link to a data file") << "link-warnings" << QStringList{} << "out/warnings.txt";
    QTest::newRow("summary.xlsx a link to a data file") << "link-xlsx" << QStringList{} << "out/summary.xlsx";
    QTest::newRow("a data file named as its own distance file")
        << "own-distance-file" << QStringList{} << "out/REALISTIC_1.DNorm.Polvec.txt";
    QTest::newRow("the report a link to a data file (--rtf)")
        << "link-report" << QStringList{"--rtf"} << "out/ALL4 Polvec.rtf";
    QTest::newRow("group.json a hard link to a data file (--group-report)")
        << "hard-group" << QStringList{"--group-report"} << "out/group.json";
    QTest::newRow("a data file named as the folder's lock")
        << "lock-named" << QStringList{} << "out/.polvec-batch.lock";
    QTest::newRow("a link at the report's name, no --rtf") << "link-report" << QStringList{} << "";
    QTest::newRow("a link at summary.xlsx, --no-xlsx") << "link-xlsx" << QStringList{"--no-xlsx"} << "";
  }

  void outputOverAnInput() {
    QFETCH(QString, setup);
    QFETCH(QStringList, options);
    QFETCH(QString, refused);
    // Every row gets a fresh sandbox, so links and copies from one arrangement cannot affect the
    // next.
    QTemporaryDir box;
    const QString group = box.filePath("group");
    const QString outDir = box.filePath("out");
    QVERIFY(QDir().mkpath(group) && QDir().mkpath(outDir));
    QVERIFY(QFile::copy(kCases + "/all4.cry", group + "/all4.cry"));
    QVERIFY(QFile::copy(kCases + "/random_01.cry", group + "/random_01.cry"));
    const std::string all4 = (group + "/all4.cry").toStdString();
    QStringList arguments = {"batch", group, "--out", outDir};
    if (setup == "out-is-input") {
      arguments = {"batch", group, "--out", group + "/all4.cry"};
    } else if (setup == "out-is-file") {
      WriteAll(box.filePath("notes.txt"), "notes");
      arguments = {"batch", group, "--out", box.filePath("notes.txt")};
    } else if (setup == "named-summary") {
      QVERIFY(QFile::copy(kCases + "/realistic_1.cry", outDir + "/summary.csv"));
      // Index 2 is just before --out, so the file becomes a second input after the group folder.
      arguments.insert(2, outDir + "/summary.csv");
    } else if (setup == "hard-failures") {
      // A hard link has a path of its own and is not marked as a link, so comparing path texts
      // cannot reveal the clash; the files' identity has to be compared.
      std::filesystem::create_hard_link(all4, (outDir + "/failures.txt").toStdString());
    } else if (setup == "link-warnings") {
      std::filesystem::create_symlink(all4, (outDir + "/warnings.txt").toStdString());
    } else if (setup == "link-xlsx") {
      std::filesystem::create_symlink(all4, (outDir + "/summary.xlsx").toStdString());
    } else if (setup == "own-distance-file") {
      // The name is the one the batch derives from the code REALISTIC_1 stored in this very file,
      // so the clash shows only once the file has been read.
      QVERIFY(QFile::copy(kCases + "/realistic_1.cry", outDir + "/REALISTIC_1.DNorm.Polvec.txt"));
      arguments.insert(2, outDir + "/REALISTIC_1.DNorm.Polvec.txt");
    } else if (setup == "lock-named") {
      QVERIFY(QFile::copy(kCases + "/realistic_1.cry", outDir + "/.polvec-batch.lock"));
      arguments.insert(2, outDir + "/.polvec-batch.lock");
    } else if (setup == "link-report") {
      // all4.cry carries the code ALL4, so this is its report's name when --rtf is given.
      std::filesystem::create_symlink(all4, (outDir + "/ALL4 Polvec.rtf").toStdString());
    } else if (setup == "hard-group") {
      std::filesystem::create_hard_link(all4, (outDir + "/group.json").toStdString());
    }
    arguments << options;
    const QStringList before = AllFiles(box.path());
    QByteArray contents;
    // Contents are joined in the sorted order of the names. Reading through a link yields its
    // target, so damage to a data file shows up here as well.
    for (const QString& file : before) contents += ReadFileOrMark(box.filePath(file));

    const Run run = RunCli(arguments);
    if (refused.isEmpty()) {
      QCOMPARE(run.exitCode, 0);
      QCOMPARE(ReadFileOrMark(group + "/all4.cry"), ReadFileOrMark(kCases + "/all4.cry"));
      // The link must still be one after a run that is allowed: the batch neither replaced it nor,
      // by the check above, wrote through it.
      QVERIFY(QFileInfo(box.filePath(setup == "link-xlsx" ? "out/summary.xlsx" : "out/ALL4 Polvec.rtf")).isSymLink());
      return;
    }
    QCOMPARE(run.exitCode, 2);
    // repeated() takes the condition as 0 or 1, so "--out " appears once when the --out path
    // itself is refused and not at all otherwise. The message then names the clashing path.
    QVERIFY2(run.err.startsWith(("polvec-cli batch: " +
                                 QStringLiteral("--out ").repeated(refused == "notes.txt" || setup == "out-is-input") +
                                 box.filePath(refused) + " ")
                                    .toUtf8()),
             run.err.constData());
    QCOMPARE(run.err.count('\n'), 1);
    // An equal listing also shows that no lock file or partial output was left.
    QCOMPARE(AllFiles(box.path()), before);
    QByteArray after;
    for (const QString& file : before) after += ReadFileOrMark(box.filePath(file));
    QVERIFY2(after == contents, "nothing is written");
  }

  void badUsage_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("no --out") << QStringList{"batch", "x.cry"};
    QTest::newRow("no inputs") << QStringList{"batch", "--out", "o"};
    QTest::newRow("no threads") << QStringList{"batch", "x.cry", "--out", "o", "--jobs", "0"};
    // The digits at the start must not be enough: the whole value has to be a number.
    QTest::newRow("threads not a number") << QStringList{"batch", "x.cry", "--out", "o", "--jobs", "4x"};
    // Only the order of the digits differs from the valid 23 used for the pictures above.
    QTest::newRow("no such factor pair") << QStringList{"batch", "x.cry", "--out", "o", "--gif", "21"};
    QTest::newRow("malformed key") << QStringList{"batch", "x.cry", "--out", "o", "--key", "QUIBOG"};
    QTest::newRow("unknown option") << QStringList{"batch", "x.cry", "--out", "o", "--fast"};
    QTest::newRow("no such table style") << QStringList{"batch", "x.cry", "--out", "o", "--csv", "tsv"};
  }

  void badUsage() {
    QFETCH(QStringList, arguments);
    const QString folder = temp_.filePath("usage");
    for (QString& a : arguments) {
      // The "o" in the table stands for a folder in the temporary directory. It is never created
      // beforehand, so its existence afterwards would show that the program had started writing.
      if (a == "o") a = folder;
    }
    QCOMPARE(RunCli(arguments).exitCode, 2);
    QVERIFY(!QDir(folder).exists());  // nothing is written before the command line is understood
  }
};

// Creates a QCoreApplication without any GUI, which is enough for the child processes and works on
// a machine with no display.
QTEST_GUILESS_MAIN(BatchCommandTest)
#include "BatchCommandTest.moc"
