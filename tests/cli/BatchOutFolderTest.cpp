// polvec-cli batch and its output folder across runs: two or three batches into
// one folder at once (one writes, the others are refused and write nothing), a
// rerun with other options (the folder describes the last run alone), the
// permissions a user gave the outputs (kept), and the temporary files of other
// machines on a shared folder (left alone).

#include <signal.h>
#include <sys/stat.h>
#include <utime.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>

#include "TestFiles.h"
#include "TestProcess.h"
#include "model/DataFile.h"
#include "model/RandomRatings.h"
#include "model/TemporaryFileName.h"

using namespace polvec;
namespace fs = std::filesystem;

namespace {

const QString kCases = QStringLiteral(POLVEC_TEST_DATA "/conformance");
const QString kCli = PolvecCliProgram();

using Run = ProcessResult;

Run RunCli(const QStringList& arguments) { return RunPolvecCli(arguments); }

// Every entry of `folder`, hidden ones and links included, sorted.
QStringList Entries(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// `count` subjects with codes "<letter>0000", "<letter>0001" ...: each group's
// files are told apart by their names.
void WriteGroup(const QString& folder, char letter, int count) {
  QVERIFY(QDir().mkpath(folder));
  for (int i = 0; i < count; ++i) {
    DataFileContent content;
    GenerateRandomRatings(content.Ratings, static_cast<uint64_t>(i) * 31 + static_cast<uint64_t>(letter));
    const std::string code = letter + QStringLiteral("%1").arg(i, 4, 10, QChar('0')).toStdString();
    content.Header = {"05.06.2024", code, "Испытуемый " + code, "Возраст", "30", "Пол", "ж", "Стаж", "7"};
    std::ofstream(QDir(folder).filePath(QString::fromStdString(code) + ".cry").toStdString(), std::ios::binary)
        << BuildDataFileBytes(content, kDefaultDataFileKey);
  }
}

mode_t ModeOf(const QString& path) {
  struct stat st {};
  return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 07777;
}

mode_t Umask() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
  }
  return 07777;
}

QString InUseLine(const QString& out) {
  return "polvec-cli batch: another batch is writing into " + out +
         "; choose another --out, or start this one when that one is done\n";
}

}  // namespace

class BatchOutFolderTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir temp_;
  static constexpr int kGroupSize = 3000;  // about a second a batch: the others start well within it
  QString group(char letter) const { return temp_.filePath(QStringLiteral("group-%1").arg(QChar(letter))); }

 private slots:
  void initTestCase() {
    QVERIFY(temp_.isValid());
    for (char letter : {'A', 'B', 'C'}) WriteGroup(group(letter), letter, kGroupSize);
  }

  // Started together: exactly one batch writes the folder, with its own group
  // alone in it; every other is refused with one line and exit 2.
  void concurrentBatches_data() {
    QTest::addColumn<int>("batches");
    QTest::newRow("two") << 2;
    QTest::newRow("three") << 3;
  }
  void concurrentBatches() {
    QFETCH(int, batches);
    QTemporaryDir box;
    const QString out = box.filePath("out");
    std::vector<std::unique_ptr<QProcess>> processes;
    const QList<QStringList> options = {{"--group-report"}, {"--no-xlsx"}, {"--csv", "excel"}};
    for (int b = 0; b < batches; ++b) {
      processes.push_back(std::make_unique<QProcess>());
      processes.back()->start(kCli,
                              QStringList{"batch", group(char('A' + b)), "--out", out, "--jobs", "2"} + options[b]);
    }
    int winner = -1;
    for (int b = 0; b < batches; ++b) {
      QProcess& p = *processes[size_t(b)];
      QVERIFY(p.waitForFinished(120000));
      const QByteArray err = p.readAllStandardError();
      if (p.exitCode() == 0) {
        QVERIFY2(winner == -1, "two batches wrote the folder");
        winner = b;
      } else {
        QCOMPARE(p.exitCode(), 2);
        QCOMPARE(QString::fromUtf8(err), InUseLine(out));
      }
    }
    QVERIFY(winner >= 0);

    // The winner's files, all of them, and nothing else.
    const char letter = char('A' + winner);
    QStringList expected = {"failures.txt", "summary.csv", "warnings.txt"};
    if (winner == 0)
      expected << "group.json"
               << "group.rtf";
    if (winner != 1) expected << "summary.xlsx";
    for (int i = 0; i < kGroupSize; ++i) {
      const QString code = QString(QChar(letter)) + QStringLiteral("%1").arg(i, 4, 10, QChar('0'));
      expected << code + ".DNorm.Polvec.txt";
    }
    expected.sort();
    QCOMPARE(Entries(out), expected);
    const QList<QByteArray> rows = ReadFileOrMark(out + "/summary.csv").split('\n');
    QCOMPARE(rows.size(), 1 + 32 * kGroupSize + 1);
    for (qsizetype r = 1; r + 1 < rows.size(); ++r) QVERIFY(rows[r].startsWith(group(letter).toUtf8() + "/"));
  }

  // One that starts while the other is certainly at work (stopped there): refused,
  // and it writes nothing; the first then completes.
  void batchBesideARunningOne() {
    QTemporaryDir box;
    const QString out = box.filePath("out");
    QProcess first;
    first.start(kCli, {"batch", group('A'), "--out", out, "--jobs", "1"});
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(out + "/.polvec-batch.lock"), 30000);
    QCOMPARE(::kill(static_cast<pid_t>(first.processId()), SIGSTOP), 0);
    const QStringList before = Entries(out);
    const Run second = RunCli({"batch", group('B'), "--out", out, "--group-report"});
    QCOMPARE(second.exitCode, 2);
    QCOMPARE(QString::fromUtf8(second.err), InUseLine(out));
    QCOMPARE(Entries(out), before);
    QCOMPARE(::kill(static_cast<pid_t>(first.processId()), SIGCONT), 0);
    QVERIFY(first.waitForFinished(120000));
    QCOMPARE(first.exitCode(), 0);
    QVERIFY(!QFile::exists(out + "/group.json"));
    QCOMPARE(ReadFileOrMark(out + "/summary.csv").count('\n'), 1 + 32 * kGroupSize);
    QVERIFY(!Entries(out).contains(".polvec-batch.lock"));
  }

  // A rerun with other options: the group files of the earlier run that this one
  // does not write are gone; every other file stays (the user's own, a link or a
  // file with a second name at one of the program's names, the subjects' files).
  void rerunDescribesOneRun_data() {
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<QStringList>("second");
    QTest::addColumn<QStringList>("gone");
    QTest::addColumn<QStringList>("kept");
    QTest::newRow("report with --html, then none")
        << QStringList{"--group-report", "--html"} << QStringList{}
        << QStringList{"group.json", "group.rtf", "group.html"} << QStringList{"summary.xlsx"};
    QTest::newRow("report with --html, then report")
        << QStringList{"--group-report", "--html"} << QStringList{"--group-report"} << QStringList{"group.html"}
        << QStringList{"group.json", "group.rtf", "summary.xlsx"};
    QTest::newRow("workbook, then --no-xlsx")
        << QStringList{"--group-report"} << QStringList{"--no-xlsx"}
        << QStringList{"summary.xlsx", "group.json", "group.rtf"} << QStringList{};
    // Per-subject files of an earlier run stay: a report named "<code>.rtf" cannot
    // be told from the user's own, and a subject gone from the group may have no
    // other copy of its results.
    QTest::newRow("--rtf and a third subject, then neither")
        << QStringList{"--rtf", kCases + "/grid_exact.cry"} << QStringList{} << QStringList{}
        << QStringList{"ALL4 Polvec.rtf", "GRID_EXACT.DNorm.Polvec.txt", "GRID_EXACT Polvec.rtf"};
  }
  void rerunDescribesOneRun() {
    QFETCH(QStringList, first);
    QFETCH(QStringList, second);
    QFETCH(QStringList, gone);
    QFETCH(QStringList, kept);
    QTemporaryDir box;
    const QString out = box.filePath("out");
    const QStringList inputs = {kCases + "/all4.cry", kCases + "/random_01.cry"};
    QCOMPARE(RunCli(QStringList{"batch"} + inputs + QStringList{"--out", out} + first).exitCode, 0);
    // The user's own beside them: a file, a link at group.pdf, a second name of group.txt at group.xml.
    QFile::copy(kCases + "/all4.cry", out + "/group.txt");
    QVERIFY(QFile::link(out + "/group.txt", out + "/group.pdf"));
    fs::create_hard_link((out + "/group.txt").toStdString(), (out + "/group.xml").toStdString());
    for (const QString& name : gone) QVERIFY2(QFile::exists(out + "/" + name), qPrintable(name));

    const Run rerun = RunCli(QStringList{"batch"} + inputs + QStringList{"--out", out} + second);
    QVERIFY2(rerun.exitCode == 0, rerun.err.constData());
    for (const QString& name : gone) QVERIFY2(!QFile::exists(out + "/" + name), qPrintable(name));
    for (const QString& name :
         kept + QStringList{"summary.csv", "failures.txt", "warnings.txt", "ALL4.DNorm.Polvec.txt",
                            "RANDOM_01.DNorm.Polvec.txt", "group.txt", "group.xml"}) {
      QVERIFY2(QFile::exists(out + "/" + name), qPrintable(name));
    }
    QVERIFY(QFileInfo(out + "/group.pdf").isSymLink());
    QCOMPARE(ReadFileOrMark(out + "/group.txt"), ReadFileOrMark(kCases + "/all4.cry"));
  }

  // chmod 600 (or 640) of every output holds through a rerun; the first run's
  // files get what the umask gives.
  void modesCarryOver_data() {
    QTest::addColumn<int>("mode");
    QTest::newRow("0600") << 0600;
    QTest::newRow("0640") << 0640;
  }
  void modesCarryOver() {
    QFETCH(int, mode);
    QTemporaryDir box;
    const QString out = box.filePath("out");
    const QStringList run = {
        "batch", kCases + "/all4.cry", kCases + "/field_conversions.cry", "--out", out, "--rtf", "--group-report",
        "--html"};
    QCOMPARE(RunCli(run).exitCode, 0);
    const QStringList files = Entries(out);
    QCOMPARE(files.size(), 4 + 3 + 2 * 2);  // the tables, the description, two subjects' distance files and reports
    for (const QString& name : files) {
      QCOMPARE(ModeOf(out + "/" + name), mode_t(0666 & ~Umask()));
      QCOMPARE(::chmod(QFile::encodeName(out + "/" + name).constData(), mode_t(mode)), 0);
    }
    QCOMPARE(RunCli(run).exitCode, 0);
    QCOMPARE(Entries(out), files);
    for (const QString& name : files) QCOMPARE(ModeOf(out + "/" + name), mode_t(mode));
  }

  // Only this machine's leftovers are cleared; a temporary of the earlier form,
  // which names no machine, only once nothing has written to it for a day.
  void temporariesOfOtherMachinesStay() {
    QTemporaryDir box;
    const QString out = box.filePath("out");
    QVERIFY(QDir().mkpath(out));
    long pidMax = 4194304;
    std::ifstream("/proc/sys/kernel/pid_max") >> pidMax;
    const std::string gone = std::to_string(pidMax + 1);
    std::string own = TemporaryNamePrefix("summary.csv");  // ends with this process's id and "-"
    own.erase(own.rfind('-', own.size() - 2) + 1);
    const QString ours = QString::fromStdString(own + gone + "-Ab3dE9");
    const QString foreign = QString::fromStdString(".summary.csv.polvec-another-machine-" + gone + "-Ab3dE9");
    const QString earlierFresh = QString::fromStdString(".summary.xlsx.polvec-" + gone + "-Cd4eF0");
    const QString earlierOld = QString::fromStdString(".failures.txt.polvec-" + gone + "-Gh5iJ1");
    for (const QString& name : {ours, foreign, earlierFresh, earlierOld}) {
      std::ofstream((out + "/" + name).toStdString()) << "left by a batch";
    }
    const time_t twoDaysAgo = std::time(nullptr) - 2 * 24 * 3600;
    const utimbuf times{twoDaysAgo, twoDaysAgo};
    QCOMPARE(::utime(QFile::encodeName(out + "/" + earlierOld).constData(), &times), 0);

    QCOMPARE(RunCli({"batch", kCases + "/all4.cry", "--out", out}).exitCode, 0);
    const QStringList entries = Entries(out);
    QVERIFY(!entries.contains(ours));
    QVERIFY(!entries.contains(earlierOld));
    QVERIFY(entries.contains(foreign));
    QVERIFY(entries.contains(earlierFresh));
    QCOMPARE(ReadFileOrMark(out + "/" + foreign), QByteArray("left by a batch"));
  }
};

QTEST_GUILESS_MAIN(BatchOutFolderTest)
#include "BatchOutFolderTest.moc"
