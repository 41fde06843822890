// polvec-cli as users and scripts run it: the commands, the report formats, the
// locale's separator, and one clear line on standard error for every failure.

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "TestFiles.h"
#include "TestProcess.h"
#include "generated/ProgramInfo.h"
#include "model/DataFile.h"
#include "model/DataFileLayout.h"

using namespace polvec;

namespace {

// Runs the built polvec-cli as a separate process and judges it from outside: by its exit code,
// the bytes on its two output streams and the files it leaves in a temporary folder. Reference
// results come from the conformance folder, and input for write-cry is generated here as text.
// Data-driven tests come in pairs: the _data slot fills a table, then the slot of the same name
// runs once for each row. Where a row must name a path that only the running test knows, it holds
// a placeholder word that the test replaces. Paths fixed in the rows themselves point into a
// folder that the test object owns.
const QString kCases = QStringLiteral(POLVEC_TEST_DATA "/conformance");
// The macro has to expand to a string literal, since it is joined to the next literal at compile
// time. The samples lie outside the test data, two levels up.
const QString kSamples = QStringLiteral(POLVEC_TEST_DATA "/../../data");

using Result = ProcessResult;

// The default argument is evaluated at each call, so a test that passes no environment hands over
// the one it runs in; the locale tests pass a changed copy instead. The run is allowed 60000 ms,
// one minute.
Result RunCli(const QStringList& args, const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
  return RunPolvecCli(args, {.environment = env, .timeoutMs = 60000});
}

// One line, ending in a line break, that names what went wrong.
bool OneClearLine(const Result& r, const QString& naming) {
  // An exit code of -1 does not count as a refusal by the program, so it fails the check just as 0
  // does. One line break in all, and that at the very end, rules out both a second line and an
  // unfinished one. Standard output must stay empty, so that a script reading it never takes an
  // error for a report.
  return r.exitCode != 0 && r.exitCode != -1 && r.out.isEmpty() && r.err.count('\n') == 1 && r.err.endsWith('\n') &&
         QString::fromUtf8(r.err).contains(naming);
}

// Gives only the size of standard output, because a report may be long, but the whole of standard
// error, which usually says why a check failed.
QString Describe(const Result& r) {
  return QStringLiteral("exit %1, stdout %2 bytes, stderr: %3")
      .arg(r.exitCode)
      .arg(r.out.size())
      .arg(QString::fromUtf8(r.err));
}

// A description for write-cry: nine header lines, then 32 rows of 18 ratings.
QByteArray Description(int shift) {
  // The order of these nine lines is fixed: date, code, full name, then three pairs of label and
  // value. Other tests rely on it, replacing a line by its index or a text by its content, so a
  // change here must be carried over to them.
  QByteArray text = "15.04.2024\nПВ-12\nПетрова Вера\nПол\nжен\nВозраст\n41\nДолжность\nврач\n";
  for (int r = 1; r <= 32; ++r) {
    QStringList row;
    // The remainder keeps every rating within 1 to 7. With shift 0, row 1 starts with 1 + (5 + 3)
    // % 7 = 2 and goes on with 1 + (5 + 6) % 7 = 5. Another shift gives another matrix, and
    // writeCryThenAnalyze repeats the formula to check what was stored.
    for (int k = 1; k <= 18; ++k) row << QString::number(1 + (r * 5 + k * 3 + shift) % 7);
    // Odd rows are separated by blanks and even rows by a comma and a blank, so each description
    // makes write-cry read both forms.
    text += row.join(r % 2 ? " " : ", ").toUtf8() + "\n";
  }
  return text;
}

}  // namespace

// QTest finds the private slots through the meta-object and pairs them with their _data slots by
// name, so both have to be renamed together. The tests share no results: each makes its own
// temporary folder for what the program writes, and only the prepared failure rows use a common
// one.
class CliTest : public QObject {
  Q_OBJECT

 private slots:
  void analyzeFormats_data() {
    // Holds the option and its value as separate arguments; an empty list stands for a command
    // line without --format, which must give the same start as the text format.
    QTest::addColumn<QStringList>("format");
    QTest::addColumn<QByteArray>("starts");
    QTest::newRow("default is text") << QStringList{} << QByteArray("Код: REALISTIC_1  ФИО: ");
    QTest::newRow("text") << QStringList{"--format", "text"} << QByteArray("Код: REALISTIC_1  ФИО: ");
    QTest::newRow("marked") << QStringList{"--format", "marked"} << QByteArray("C\t#051Код:$ REALISTIC_1  #051ФИО:$ ");
    QTest::newRow("rtf") << QStringList{"--format", "rtf"} << QByteArray("{\\rtf1\\ansi\\ansicpg1251");
    QTest::newRow("html") << QStringList{"--format", "html"} << QByteArray("<!DOCTYPE html>");
  }
  void analyzeFormats() {
    QFETCH(QStringList, format);
    QFETCH(QByteArray, starts);
    QTemporaryDir results;
    const Result r = RunCli(QStringList{"analyze", kCases + "/realistic_1.cry", "--results", results.path()} + format);
    QVERIFY2(r.exitCode == 0 && r.err.isEmpty(), qPrintable(Describe(r)));
    QVERIFY2(r.out.startsWith(starts), r.out.left(80).constData());
    // The distance file is compared in every row, because it has to be the same bytes whichever
    // report format was asked for. Its name is made from the subject's code, REALISTIC_1.
    QCOMPARE(ReadFileBytes(results.filePath("REALISTIC_1.DNorm.Polvec.txt")),
             ReadFileBytes(kCases + "/realistic_1.dist.txt"));
    // QStringList::contains compares whole elements, so this matches only the row that passes
    // "marked" as an argument. That format alone is compared with a reference file in full; the
    // others are checked by their start and a few features.
    if (format.contains("marked")) QCOMPARE(r.out, ReadFileBytes(kCases + "/realistic_1.marked.txt"));
    // Plain text is the report with its marks taken out, so no code of the marked form may be left
    // in it. The empty list is included because text is the default.
    if (format.isEmpty() || format.contains("text")) QVERIFY(!r.out.contains("#051") && !r.out.contains("#351"));
    // The page names the subject and the report's fixed-width face.
    if (format.contains("html")) {
      QVERIFY(r.out.contains("<title>REALISTIC_1 Петров Петр Петрович</title>"));
      QVERIFY(r.out.contains("font-family:'Courier New','Liberation Mono',monospace"));
    }
  }

  void outputOptionWritesTheFile() {
    QTemporaryDir dir;
    // Both --results and --output point into the same folder: the distance file goes to the first,
    // the report to the file named by the second. With --output given, nothing may appear on
    // standard output.
    const Result r = RunCli({"analyze", kCases + "/grid_exact.cry", "--format", "marked", "--results", dir.path(),
                             "--output", dir.filePath("report.txt")});
    QVERIFY2(r.exitCode == 0 && r.out.isEmpty() && r.err.isEmpty(), qPrintable(Describe(r)));
    QCOMPARE(ReadFileBytes(dir.filePath("report.txt")), ReadFileBytes(kCases + "/grid_exact.marked.txt"));
  }

  // The separator follows the environment's locale, LC_ALL over LC_NUMERIC over LANG.
  void separatorFollowsTheLocale_data() {
    // An empty string here and in the next column means that the variable is not to decide. The
    // rows then walk down the precedence: in the second one LC_NUMERIC wins over a LANG that says
    // C, in the third LC_ALL wins over a Russian LANG.
    QTest::addColumn<QString>("lcAll");
    QTest::addColumn<QString>("lcNumeric");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("expected");
    QTest::newRow("LANG Russian") << ""
                                  << ""
                                  << "ru_RU.UTF-8"
                                  << "realistic_1.ru.marked.txt";
    QTest::newRow("LC_NUMERIC Russian") << ""
                                        << "ru_RU.UTF-8"
                                        << "C.UTF-8"
                                        << "realistic_1.ru.marked.txt";
    QTest::newRow("LC_ALL C over LANG Russian") << "C.UTF-8"
                                                << ""
                                                << "ru_RU.UTF-8"
                                                << "realistic_1.marked.txt";
    QTest::newRow("LANG English") << ""
                                  << ""
                                  << "en_US.UTF-8"
                                  << "realistic_1.marked.txt";
  }
  void separatorFollowsTheLocale() {
    QFETCH(QString, lcAll);
    QFETCH(QString, lcNumeric);
    QFETCH(QString, lang);
    QFETCH(QString, expected);
    QTemporaryDir results;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // An empty LC_ALL counts as unset under POSIX, so inserting "" lets the lower variables decide
    // and also overrides a value inherited from the test's own environment.
    env.insert("LC_ALL", lcAll);
    if (lcNumeric.isEmpty()) {
      // Without this, an LC_NUMERIC inherited from the machine that runs the test would outrank
      // LANG, and the rows about LANG would depend on that machine.
      env.remove("LC_NUMERIC");
    } else {
      env.insert("LC_NUMERIC", lcNumeric);
    }
    env.insert("LANG", lang);
    const Result r =
        RunCli({"analyze", kCases + "/realistic_1.cry", "--format", "marked", "--results", results.path()}, env);
    QVERIFY2(r.exitCode == 0, qPrintable(Describe(r)));
    QCOMPARE(r.out, ReadFileBytes(kCases + "/" + expected));
    // The locale changes the report only. The distance file is compared with the same reference in
    // each row, so a decimal comma that found its way into it would fail the Russian rows.
    QCOMPARE(ReadFileBytes(results.filePath("REALISTIC_1.DNorm.Polvec.txt")),
             ReadFileBytes(kCases + "/realistic_1.dist.txt"));
  }

  void randomWithSeed() {
    QTemporaryDir results;
    const QStringList args{"random", "--seed", "7", "--format", "marked", "--results", results.path()};
    const Result first = RunCli(args);
    const Result second = RunCli(args);
    QVERIFY2(first.exitCode == 0 && first.err.isEmpty(), qPrintable(Describe(first)));
    QVERIFY(first.out.startsWith("C\t#051Код:$ Random  #051ФИО:$ Случайные числа [1-7]  #051Дата:$ "));
    // Confirms that the time stands in the first line, which is why the comparisons below may
    // leave out that line and no more.
    QVERIFY(first.out.split('\n')[0].contains("  #051Время:$ "));
    // The same seed, the same report below the header line with its time.
    QCOMPARE(second.out.mid(second.out.indexOf('\n')), first.out.mid(first.out.indexOf('\n')));
    // Both runs so far wrote this same file, since the code of a random subject is the fixed word
    // Random; the third run writes it once more.
    const QByteArray distances = ReadFileBytes(results.filePath("Random.DNorm.Polvec.txt"));
    QVERIFY(distances.startsWith(QByteArray("\xCA\xEE\xE4: Random  ")));  // "Код: " in Windows-1251
    const Result other = RunCli({"random", "--seed", "8", "--format", "marked", "--results", results.path()});
    // Guards against a seed that is accepted but not used: equal seeds would still give equal
    // reports then, and only this comparison would notice.
    QVERIFY(other.out.mid(other.out.indexOf('\n')) != first.out.mid(first.out.indexOf('\n')));
  }

  // The same command in Russian and under LANG=C: the same exit code, the
  // message in each language (help on standard output, errors on standard error).
  void messagesInTheUsersLanguage_data() {
    QTest::addColumn<QStringList>("args");
    // In these rows 2 stands for a command line the program cannot take, and 1 for one that is
    // well formed but names a key, file or folder that cannot be used.
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("russian");
    QTest::addColumn<QString>("english");
    // The rows keep paths into this folder and run after this slot has returned. A temporary
    // folder local to the slot would be deleted by then.
    QTemporaryDir* dir = &failuresFolder_;
    QTest::newRow("help") << QStringList{"--help"} << 0 << "Использование:"
                          << "Usage:";
    QTest::newRow("no data file") << QStringList{"analyze", "--results", dir->path()} << 2
                                  << "analyze принимает один файл данных"
                                  << "analyze takes one data file";
    QTest::newRow("unknown command") << QStringList{"frobnicate"} << 2 << "неизвестная команда «frobnicate»"
                                     << "unknown command \"frobnicate\"";
    QTest::newRow("missing file") << QStringList{"analyze", dir->filePath("absent.cry"), "--results", dir->path()} << 1
                                  << "absent.cry: Нет такого файла или каталога"
                                  << "absent.cry: No such file or directory";
    QTest::newRow("bad key") << QStringList{"analyze",  kCases + "/realistic_1.cry", "--key", "QUIBOG", "--results",
                                            dir->path()}
                             << 1 << "ключ файла данных должен состоять из шести строчных латинских букв"
                             << "the data file key must be six lowercase Latin letters";
    // An ordinary file where the next row needs a folder: "a-file/sub" cannot be created below it,
    // whatever rights the user running the test has.
    WriteFileBytes(dir->filePath("a-file"), "x");
    QTest::newRow("results folder under a file")
        << QStringList{"random", "--results", dir->filePath("a-file/sub")} << 1
        << dir->filePath("a-file/sub") + ": папку не удаётся создать: Это не каталог"
        << dir->filePath("a-file/sub") + ": the folder cannot be made: Not a directory";
  }
  void messagesInTheUsersLanguage() {
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, russian);
    QFETCH(QString, english);
    for (const char* lang : {"ru_RU.UTF-8", "C"}) {
      QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
      // These three outrank LANG when the language of messages is chosen, so they are removed for
      // LANG alone to decide. One left over from the caller's environment could give both passes
      // the same language.
      for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"}) env.remove(name);
      env.insert("LANG", lang);
      const Result r = RunCli(args, env);
      QCOMPARE(r.exitCode, exitCode);
      // Help arrives on standard output and errors on standard error; joining the two lets one
      // check serve all rows.
      const QString text = QString::fromUtf8(r.out + r.err);
      const bool inRussian = lang[0] == 'r';
      QVERIFY2(text.contains(inRussian ? russian : english), qPrintable(text));
      // The other language must be absent too, so a message printed in both languages, or one half
      // translated, does not pass.
      QVERIFY2(!text.contains(inRussian ? english : russian), qPrintable(text));
    }
  }

  void failures_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("naming");
    QTemporaryDir* dir = &failuresFolder_;
    const QString cry = kCases + "/realistic_1.cry";
    // Written here again although messagesInTheUsersLanguage_data writes the same file, so that
    // this test also works when it is run alone.
    WriteFileBytes(dir->filePath("a-file"), "x");
    QTest::newRow("bad key") << QStringList{"analyze", cry, "--key", "QUIBOG", "--results", dir->path()} << "key";
    QTest::newRow("short key") << QStringList{"analyze", cry, "--key", "abc", "--results", dir->path()} << "key";
    QTest::newRow("missing file") << QStringList{"analyze", dir->filePath("absent.cry"), "--results", dir->path()}
                                  << "absent.cry";
    QTest::newRow("results under a file")
        << QStringList{"analyze", cry, "--results", dir->filePath("a-file/sub")} << dir->filePath("a-file/sub");
    QTest::newRow("unknown format") << QStringList{"analyze", cry, "--format", "docx", "--results", dir->path()}
                                    << "--format";
    // The phrase is taken from the English message, so the program has to answer in English here:
    // the Russian wording, "analyze принимает один файл данных", would not match.
    QTest::newRow("no data file") << QStringList{"analyze", "--results", dir->path()} << "data file";
    QTest::newRow("bad seed") << QStringList{"random", "--seed", "x1", "--results", dir->path()} << "seed";
    QTest::newRow("write-cry without its description")
        << QStringList{"write-cry", "--input", dir->filePath("none.txt"), "--output", dir->filePath("x.cry")}
        << "none.txt";
  }
  void failures() {
    QFETCH(QStringList, args);
    QFETCH(QString, naming);
    const Result r = RunCli(args);
    QVERIFY2(OneClearLine(r, naming), qPrintable(Describe(r)));
  }

  // polvec.ini beside the program with a line in Windows-1251: every command
  // that reads the settings refuses it in one line naming the file and the line,
  // and nothing is made of it (no folder named with what the bytes are not).
  void settingsNotUtf8Refused_data() {
    QTest::addColumn<QStringList>("args");
    const QString cry = kCases + "/realistic_1.cry";
    QTest::newRow("analyze") << QStringList{"analyze", cry};
    // With --results on the command line the folder from the settings is not needed, yet the file
    // is still refused, because the data file key is read from it as well.
    QTest::newRow("analyze --results, its key") << QStringList{"analyze", cry, "--results", "RESULTS"};
    QTest::newRow("random") << QStringList{"random", "--seed", "1"};
    QTest::newRow("compare") << QStringList{"compare", cry, cry};
    QTest::newRow("write-cry") << QStringList{"write-cry", "--input", "DESCRIPTION", "--output", "RESULTS/made.cry"};
    QTest::newRow("batch") << QStringList{"batch", cry, "--out", "RESULTS/out"};
  }
  void settingsNotUtf8Refused() {
    QFETCH(QStringList, args);
    QTemporaryDir program, results;
    // The program looks for polvec.ini beside itself, so a copy in a temporary folder gets
    // settings of its own and the build folder stays as it is.
    QVERIFY(QFile::copy(QStringLiteral(POLVEC_BIN_DIR "/polvec-cli"), program.filePath("polvec-cli")));
    QVERIFY(WriteFileBytes(program.filePath("polvec.ini"),
                           "[DataFile]\nKey=quibog\r\n[Folders]\r\nResults=\xD0\xE5\xE7\r\n"));
    QVERIFY(WriteFileBytes(program.filePath("description.txt"), Description(0)));
    // Anchored at the start only, so that "RESULTS/made.cry" and "RESULTS/out" become paths inside
    // the folder just as the bare word does. The pattern for DESCRIPTION has to match the whole
    // argument.
    args.replaceInStrings(QRegularExpression("^RESULTS"), results.path());
    args.replaceInStrings(QRegularExpression("^DESCRIPTION$"), program.filePath("description.txt"));
    const Result r = RunProcess(program.filePath("polvec-cli"), args);
    QVERIFY2(r.exitCode == 1 &&
                 OneClearLine(r, program.filePath("polvec.ini") + ": line 4 is not UTF-8 text "
                                                                  "(as Windows-1251 it reads \"Results=Рез\")"),
             qPrintable(Describe(r)));
    // The listing is sorted by name, so the expected names must be in that order. A fourth entry
    // would be something the program made beside itself in spite of refusing its settings.
    QCOMPARE(QDir(program.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             (QStringList{"description.txt", "polvec-cli", "polvec.ini"}));
    QVERIFY(QDir(results.path()).isEmpty());
  }

  // Every command holds its command line to its own options, before anything is
  // read or written: exit 2, the reason and the command's usage line, an empty folder.
  void commandLineRefused_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("naming");
    const QString cry = kCases + "/realistic_1.cry";
    const QString out = QStringLiteral("OUT");  // replaced by a name in the test's folder
    struct Row {
      const char* name;
      QStringList args;
      const char* naming;
    };
    // The seed rows try forms that common number parsers let through: a sign, a leading blank, a
    // hexadecimal prefix. 18446744073709551616 is one more than the largest 64-bit unsigned
    // number, which commandLineForms expects to be accepted. The option rows cover both spellings,
    // so "--format=rtf" followed by "--format html" counts as the same option given twice.
    const Row rows[] = {
        {"analyze --bogus", {"analyze", cry, "--bogus"}, "--bogus"},
        {"analyze --jobs", {"analyze", cry, "--jobs", "5"}, "--jobs"},
        {"analyze --rtf", {"analyze", cry, "--rtf"}, "--rtf"},
        {"analyze -x", {"analyze", cry, "-x"}, "-x"},
        {"analyze two files", {"analyze", cry, cry}, "one too many"},
        {"compare three files", {"compare", cry, cry, cry}, "one too many"},
        {"compare --bogus", {"compare", cry, cry, "--bogus"}, "--bogus"},
        {"analyze --output twice", {"analyze", cry, "--output", out, "--output", out}, "twice"},
        {"analyze --format=rtf twice", {"analyze", cry, "--format=rtf", "--format", "html"}, "twice"},
        {"analyze --key without value", {"analyze", cry, "--key"}, "--key needs a value"},
        {"analyze --key= empty", {"analyze", cry, "--key="}, "--key needs a value"},
        {"analyze --output followed by an option", {"analyze", cry, "--output", "--format", "rtf"}, "--output needs"},
        {"random --bogus", {"random", "--bogus"}, "--bogus"},
        {"random --key", {"random", "--key", "quibog"}, "--key"},
        {"random a file", {"random", cry}, "takes no data file"},
        {"random --seed twice", {"random", "--seed", "1", "--seed", "2"}, "twice"},
        {"random --seed -1", {"random", "--seed", "-1"}, "--seed"},
        {"random --seed +7", {"random", "--seed", "+7"}, "--seed"},
        {"random --seed blank", {"random", "--seed", " 7"}, "--seed"},
        {"random --seed hexadecimal", {"random", "--seed", "0x10"}, "--seed"},
        {"random --seed 2^64", {"random", "--seed", "18446744073709551616"}, "--seed"},
        {"write-cry --bogus", {"write-cry", "--input", cry, "--output", out, "--bogus"}, "--bogus"},
        {"write-cry --input without value", {"write-cry", "--output", out, "--input"}, "--input needs"},
        {"batch --bogus", {"batch", cry, "--out", out, "--bogus"}, "--bogus"},
        {"batch --rtf=yes", {"batch", cry, "--out", out, "--rtf=yes"}, "takes no value"},
        {"batch --out twice", {"batch", cry, "--out", out, "--out", out}, "twice"},
        {"unknown command", {"analyse", cry}, "analyse"},
    };
    for (const Row& row : rows) QTest::newRow(row.name) << row.args << QString::fromUtf8(row.naming);
  }
  void commandLineRefused() {
    QFETCH(QStringList, args);
    QFETCH(QString, naming);
    QTemporaryDir dir;
    args.replaceInStrings(QRegularExpression("^OUT$"), dir.filePath("out"));
    // The added option stands last, which matters for the rows that end in an option without its
    // value: after "--key" comes "--results", and the program must report the missing value
    // instead of taking the next option for it.
    const Result r = RunCli(args + QStringList{"--results", dir.path()});
    QCOMPARE(r.exitCode, 2);
    QVERIFY(r.out.isEmpty());
    const QList<QByteArray> lines = r.err.split('\n');
    QVERIFY2(lines[0].startsWith("polvec-cli: ") && QString::fromUtf8(lines[0]).contains(naming), r.err.constData());
    // A malformed value is one line; a malformed command line adds the usage.
    if (!naming.startsWith("--seed")) {
      // A command that is known gets its own usage line after "Usage: "; for an unknown one there
      // is no such line to pick, so the heading stands alone above the list.
      QVERIFY2(lines[1].startsWith("Usage: polvec-cli ") || lines[1] == "Usage:", r.err.constData());
    } else {
      // Reached by the rows whose expected text starts with "--seed". The row with the seed given
      // twice expects "twice", so it belongs to the other branch and needs the usage.
      QCOMPARE(r.err.count('\n'), 1);
    }
    // The OUT placeholder and --results both lead into this folder, so one look covers reports,
    // distance files and batch output.
    QVERIFY2(QDir(dir.path()).isEmpty(), "nothing written");
  }

  // A huge key, value or option name is quoted cut to 80 characters, not echoed whole.
  void longValuesAreCut_data() {
    QTest::addColumn<QStringList>("args");
    // The same unusable key ends analyze with 1 but batch with 2, so the code cannot be derived
    // from the option alone.
    QTest::addColumn<int>("exitCode");
    const QString cry = kCases + "/realistic_1.cry";
    const QString huge(100000, QLatin1Char('k'));
    QTest::newRow("--key") << QStringList{"analyze", cry, "--key", huge} << 1;
    QTest::newRow("--format") << QStringList{"analyze", cry, "--format", huge} << 2;
    QTest::newRow("--chart") << QStringList{"analyze", cry, "--chart", huge, "--gif", "x.gif"} << 2;
    QTest::newRow("--seed") << QStringList{"random", "--seed", huge} << 2;
    QTest::newRow("unknown option") << QStringList{"analyze", cry, "--" + huge} << 2;
    QTest::newRow("batch --key") << QStringList{"batch", cry, "--out", "OUT", "--key", huge} << 2;
    QTest::newRow("compare --format") << QStringList{"compare", cry, cry, "--format", huge} << 2;
    // Longer than any file name can be: cut too.
    QTest::newRow("--output in no folder") << QStringList{"analyze", cry, "--output", "/no folder/" + huge} << 1;
  }
  void longValuesAreCut() {
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QTemporaryDir dir;
    args.replaceInStrings(QRegularExpression("^OUT$"), dir.filePath("out"));
    // Puts the chart file into the test's folder; a relative name would land in the working
    // directory if the command ever got that far.
    args.replaceInStrings(QRegularExpression("^x.gif$"), dir.filePath("x.gif"));
    // For these two commands --results is not added, so that the huge value remains the only thing
    // to refuse.
    const bool ownFolder = args.first() == "batch" || args.first() == "compare";
    const Result r = RunCli(ownFolder ? args : args + QStringList{"--results", dir.path()});
    QCOMPARE(r.exitCode, exitCode);
    const QByteArray first = r.err.left(r.err.indexOf('\n'));
    // The limit is in bytes and leaves room for the message around the 80 characters quoted.
    // "kkk..." shows that the value was cut and marked as cut; a message about the key may instead
    // state the rule of six lowercase letters without quoting the value.
    QVERIFY2(first.size() < 300 && (first.contains("kkk...") || first.contains("six lowercase")), first.constData());
  }

  // --name=value is --name value; --version and -h answer on standard output.
  void commandLineForms() {
    QTemporaryDir dir;
    const QString cry = kCases + "/realistic_1.cry";
    const Result spaced = RunCli({"analyze", cry, "--format", "rtf", "--results", dir.path()});
    const Result joined = RunCli({"analyze", cry, "--format=rtf", "--results=" + dir.path()});
    QCOMPARE(joined.exitCode, 0);
    QVERIFY(joined.out.startsWith("{\\rtf1"));
    // Two runs can be compared byte for byte here because the report on a data file carries the
    // date of the test, not the time of the run as the random report does.
    QCOMPARE(joined.out, spaced.out);
    // 2^64 - 1, the largest seed that fits into 64 bits; one more is refused in
    // commandLineRefused.
    const Result seed = RunCli({"random", "--seed=18446744073709551615", "--format=marked", "--results", dir.path()});
    QVERIFY2(seed.exitCode == 0 && seed.err.isEmpty(), qPrintable(Describe(seed)));
    const Result version = RunCli({"--version"});
    QCOMPARE(version.exitCode, 0);
    QCOMPARE(version.out, QByteArray(polvec::kCliName) + ' ' + polvec::kProgramVersion + '\n');
    QVERIFY2(version.err.isEmpty(), version.err.constData());
    // --version is accepted only by itself: with anything after it the command line is refused and
    // no version is printed.
    const Result versionAndMore = RunCli({"--version", "--bogus"});
    QVERIFY2(versionAndMore.exitCode == 2 && versionAndMore.out.isEmpty() && versionAndMore.err.contains("--version"),
             qPrintable(Describe(versionAndMore)));
    for (const QStringList& help : {QStringList{"-h"}, QStringList{"--help"}, QStringList{"batch", "-h"}}) {
      const Result r = RunCli(help);
      QVERIFY2(r.exitCode == 0 && r.out.contains("polvec-cli batch ") && r.err.isEmpty(), qPrintable(help.join(' ')));
    }
  }

  void nothingHalfWrittenOnFailure() {
    QTemporaryDir dir;
    QVERIFY(WriteFileBytes(dir.filePath("a-file"), "x"));
    const Result r = RunCli({"analyze", kCases + "/realistic_1.cry", "--results", dir.filePath("a-file/sub"),
                             "--output", dir.filePath("report.txt")});
    QVERIFY(r.exitCode != 0);
    // The results folder cannot be made, so the report must not appear either, although its own
    // path is writable. Hidden entries are listed too, which would show a temporary file left
    // behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"a-file"});
  }

  // A --results folder that is not there yet is made, with the folders above it,
  // and gets the distance file; the report is as ever.
  void missingResultsFolderIsMade_data() {
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<QString>("distanceFile");
    QTest::addColumn<QByteArray>("report");  // the start of the marked report
    // The reference file is read while the table is filled, and its whole content serves as the
    // expected start. The random report can only be matched up to its code, since its header holds
    // the time.
    QTest::newRow("analyze") << QStringList{"analyze", kCases + "/realistic_1.cry"} << "REALISTIC_1.DNorm.Polvec.txt"
                             << ReadFileBytes(kCases + "/realistic_1.marked.txt");
    QTest::newRow("random") << QStringList{"random", "--seed", "1"} << "Random.DNorm.Polvec.txt"
                            << QByteArray("C\t#051Код:$ Random  ");
  }
  void missingResultsFolderIsMade() {
    QFETCH(QStringList, command);
    QFETCH(QString, distanceFile);
    QFETCH(QByteArray, report);
    QTemporaryDir dir;
    // Two levels are missing, "new" and "Results" below it, so creating just the last one would
    // not be enough.
    const QString results = dir.filePath("new/Results");
    const Result r = RunCli(command + QStringList{"--results", results, "--format", "marked"});
    QVERIFY2(r.exitCode == 0 && r.err.isEmpty(), qPrintable(Describe(r)));
    QVERIFY2(r.out.startsWith(report), r.out.left(80).constData());
    QCOMPARE(QDir(results).entryList(QDir::Files | QDir::Hidden), QStringList{distanceFile});
  }

  void writeCryThenAnalyze() {
    QTemporaryDir dir;
    QVERIFY(WriteFileBytes(dir.filePath("subject.txt"), Description(0)));
    const Result written =
        RunCli({"write-cry", "--input", dir.filePath("subject.txt"), "--output", dir.filePath("subject.cry")});
    QVERIFY2(written.exitCode == 0 && written.err.isEmpty(), qPrintable(Describe(written)));

    SubjectInfo subject;
    RatingMatrix ratings;
    // Reads the file back through the library and not through the program, so the stored ratings
    // are checked one by one and not just by way of a report.
    ApplyDataFile(LoadDataFile(dir.filePath("subject.cry").toStdString(), kDefaultDataFileKey), subject, ratings);
    QCOMPARE(QString::fromStdString(subject.Code), QString("ПВ-12"));
    QCOMPARE(QString::fromStdString(subject.FullName), QString("Петрова Вера"));
    for (int r = 1; r <= 32; ++r) {
      // Rows and columns count from 1, and the shift is 0 as in the description written above. The
      // last cell, for example, is 1 + (160 + 54) % 7 = 5.
      for (int k = 1; k <= 18; ++k) QCOMPARE(int(ratings.at(r, k)), 1 + (r * 5 + k * 3) % 7);
    }

    const Result analysed =
        RunCli({"analyze", dir.filePath("subject.cry"), "--format", "marked", "--results", dir.path()});
    QVERIFY2(analysed.exitCode == 0, qPrintable(Describe(analysed)));
    QVERIFY(analysed.out.startsWith("C\t#051Код:$ ПВ-12  #051ФИО:$ Петрова Вера  #051Дата теста:$ 15.04.2024\n"));
    QVERIFY(QFile::exists(dir.filePath("ПВ-12.DNorm.Polvec.txt")));
  }

  // Marks in a subject's texts are printed as they stand and never stop the command.
  void marksInSubjectTextsAreText() {
    QTemporaryDir dir;
    QByteArray text = Description(1);
    // The three replacements put mark characters into the code, the name and a label, the places
    // from which text reaches the report and, for the code, a file name as well.
    text.replace("ПВ-12", "#9X").replace("Петрова Вера", "#051Ив$ан").replace("Должность", "#3$Пост");
    QVERIFY(WriteFileBytes(dir.filePath("s.txt"), text));
    QCOMPARE(RunCli({"write-cry", "--input", dir.filePath("s.txt"), "--output", dir.filePath("s.cry")}).exitCode, 0);
    const Result r = RunCli({"analyze", dir.filePath("s.cry"), "--results", dir.path()});
    QVERIFY2(r.exitCode == 0 && r.err.isEmpty(), qPrintable(Describe(r)));
    const QList<QByteArray> lines = r.out.split('\n');
    QCOMPARE(lines[0], QByteArray("Код: #9X  ФИО: #051Ив$ан  Дата теста: 15.04.2024"));
    QCOMPARE(lines[4], QByteArray("#3$Пост:     врач"));
    QVERIFY(QFile::exists(dir.filePath("#9X.DNorm.Polvec.txt")));
  }

  void writeCryWithAnotherKey() {
    QTemporaryDir dir;
    QVERIFY(WriteFileBytes(dir.filePath("s.txt"), Description(3)));
    QCOMPARE(
        RunCli({"write-cry", "--input", dir.filePath("s.txt"), "--output", dir.filePath("s.cry"), "--key", "abcdef"})
            .exitCode,
        0);
    const Result right =
        RunCli({"analyze", dir.filePath("s.cry"), "--key", "abcdef", "--format", "marked", "--results", dir.path()});
    const Result wrong = RunCli({"analyze", dir.filePath("s.cry"), "--format", "marked", "--results", dir.path()});
    QCOMPARE(right.exitCode, 0);
    // The key is not checked against the file, so the exit code cannot tell a caller that the key
    // was wrong. Only the content shows it, which is why the code is looked for in both reports.
    QCOMPARE(wrong.exitCode, 0);  // another key gives nonsense, not an error
    QVERIFY(right.out.contains("ПВ-12"));
    QVERIFY(!wrong.out.contains("ПВ-12"));
  }

  void writeCryRefusesAShortDescription() {
    QTemporaryDir dir;
    QByteArray text = Description(0);
    // The search starts before the final line break and so finds the one that ends row 31.
    // Everything after it is cut off: 18 digits, 17 separators of two characters and the last line
    // break, 53 bytes.
    text.chop(text.size() - text.lastIndexOf('\n', text.size() - 2) - 1);  // 31 rows
    QVERIFY(WriteFileBytes(dir.filePath("short.txt"), text));
    const Result r = RunCli({"write-cry", "--input", dir.filePath("short.txt"), "--output", dir.filePath("s.cry")});
    QVERIFY2(OneClearLine(r, "32"), qPrintable(Describe(r)));
    QVERIFY(!QFile::exists(dir.filePath("s.cry")));
  }

  // Each character of a header line is checked alone: a "?" already in the line
  // lets nothing else through as "?". Latin texts are stored exactly, or refused
  // naming the line and the letter, with the exit of every bad description.
  void writeCryStoresItsTextOrRefuses_data() {
    QTest::addColumn<int>("line");  // 0..8, the description's line minus one
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("refusal");  // what the message names, empty when stored
    QTest::newRow("question mark, then emoji") << 2 << "Кто это? 😀"
                                               << "s.txt:3: the full name holds \"😀\" (U+1F600)";
    QTest::newRow("emoji alone") << 2 << "Кто это 😀"
                                 << "s.txt:3: the full name holds \"😀\"";
    QTest::newRow("question marks stay") << 2 << "Кто это? Ну?"
                                         << "";
    QTest::newRow("tab in a value") << 8 << "врач\tхирург"
                                    << "s.txt:9: value 3 holds a control character (U+0009)";
    QTest::newRow("Latin code") << 1 << "ivanov01"
                                << "";
    QTest::newRow("Latin name") << 2 << "Olga Ivanova"
                                << "";
    QTest::newRow("Latin value") << 8 << "developer"
                                 << "";
    QTest::newRow("code no layout holds") << 1 << "sokolov"
                                          << "s.txt:2: the code \"sokolov\" cannot be stored";
  }
  void writeCryStoresItsTextOrRefuses() {
    QFETCH(int, line);
    QFETCH(QString, text);
    QFETCH(QString, refusal);
    QTemporaryDir dir;
    QList<QByteArray> lines = Description(2).split('\n');
    // The index counts from 0 and the message from 1, so index 8 is reported as "s.txt:9".
    // Splitting leaves an empty last element, and joining therefore restores the final line break.
    lines[line] = text.toUtf8();
    QVERIFY(WriteFileBytes(dir.filePath("s.txt"), lines.join('\n')));
    const Result r = RunCli({"write-cry", "--input", dir.filePath("s.txt"), "--output", dir.filePath("s.cry")});
    if (!refusal.isEmpty()) {
      QVERIFY2(OneClearLine(r, refusal) && r.exitCode == 1, qPrintable(Describe(r)));
      // A refused text must leave no data file, or a later analyze could read a subject who was
      // never stored in full.
      QVERIFY(!QFile::exists(dir.filePath("s.cry")));
      return;
    }
    QVERIFY2(r.exitCode == 0 && r.err.isEmpty(), qPrintable(Describe(r)));
    SubjectInfo subject;
    RatingMatrix ratings;
    ApplyDataFile(LoadDataFile(dir.filePath("s.cry").toStdString(), kDefaultDataFileKey), subject, ratings);
    const HeaderTextLines shown = ShownHeaderTexts(subject);
    // Compares all the header lines, not only the one that was replaced, so a text that spoils its
    // neighbours is noticed as well.
    for (int i = 0; i < kHeaderLineCount; ++i) QCOMPARE(QString::fromStdString(shown[i]), QString::fromUtf8(lines[i]));
  }

  // The sample data files are what their descriptions make.
  void samplesMatchTheirDescriptions_data() {
    QTest::addColumn<QString>("name");
    const QDir descriptions(kSamples + "/descriptions");
    const QStringList files = descriptions.entryList({"*.txt"}, QDir::Files, QDir::Name);
    // An empty or missing folder fails here; otherwise the test would have no samples to compare
    // and nothing would say so.
    QVERIFY(!files.isEmpty());
    for (const QString& file : files) QTest::newRow(qPrintable(file)) << file.chopped(4);
  }
  void samplesMatchTheirDescriptions() {
    QFETCH(QString, name);
    QTemporaryDir dir;
    const Result r = RunCli(
        {"write-cry", "--input", kSamples + "/descriptions/" + name + ".txt", "--output", dir.filePath("made.cry")});
    QVERIFY2(r.exitCode == 0, qPrintable(Describe(r)));
    // Equal bytes are possible only while write-cry is deterministic: anything random or dependent
    // on the time in the data file would break this test. After an intended change of the format
    // the samples have to be made again.
    QCOMPARE(ReadFileBytes(dir.filePath("made.cry")), ReadFileBytes(kSamples + "/" + name + ".cry"));
    const Result analysed = RunCli({"analyze", kSamples + "/" + name + ".cry", "--results", dir.path()});
    QVERIFY2(analysed.exitCode == 0 && analysed.err.isEmpty(), qPrintable(Describe(analysed)));
  }

  // A word processor's reader finds the Cyrillic and the bold text intact.
  void rtfReadsBackInUnrtf() {
    const QString unrtf = QStandardPaths::findExecutable("unrtf");
    // unrtf is an optional tool, so a machine without it skips the test and does not fail it.
    if (unrtf.isEmpty()) QSKIP("unrtf is not installed");
    QTemporaryDir dir;
    const Result r = RunCli({"analyze", kCases + "/realistic_1.cry", "--format", "rtf", "--results", dir.path(),
                             "--output", dir.filePath("r.rtf")});
    QCOMPARE(r.exitCode, 0);
    const QString html = QString::fromUtf8(RunProcess(unrtf, {"--html", dir.filePath("r.rtf")}).out);
    // "Код:" in bold, as character references.
    QVERIFY2(html.contains("<b>&#1050;&#1086;&#1076;:</b>"), qPrintable(html.left(2000)));
    QVERIFY(html.contains("REALISTIC_1"));
  }

 private:
  // Used by messagesInTheUsersLanguage_data as well. As a member it lives until the test object is
  // destroyed, which is after the last row has run.
  QTemporaryDir failuresFolder_;  // the rows of failures_data point into it
};

// Creates an application object without a GUI, so the tests also run on a machine that has no
// display.
QTEST_GUILESS_MAIN(CliTest)
#include "CliTest.moc"
