// polvec-cli batch as the system meets it: a Ctrl+C or a kill part way, and far
// more threads asked for than the machine has. An interrupted batch finishes the
// running subjects, leaves no temporary file, lists what was done in its tables
// and says it was interrupted; a second signal ends it at once, and the next
// batch into the folder clears what it left.

#include <sched.h>
#include <signal.h>

#include <QTest>
#include <fstream>
#include <iterator>
#include <thread>

#include "BadDataFiles.h"
#include "ChildProcess.h"
#include "TestFiles.h"
#include "model/TemporaryFileName.h"

using namespace polvec::testing;
namespace fs = std::filesystem;

namespace {

constexpr int kSubjects = 60;

size_t Count(const std::string& text, char c) { return static_cast<size_t>(std::count(text.begin(), text.end(), c)); }

// The names under `folder` that a listing hides: temporary files.
std::vector<std::string> Hidden(const fs::path& folder) {
  std::vector<std::string> hidden;
  for (const std::string& file : FilesUnder(folder)) {
    if (fs::path(file).filename().string().front() == '.') hidden.push_back(file);
  }
  return hidden;
}

struct Group {
  QTemporaryDir dir;
  fs::path root() const { return fs::path(dir.path().toStdString()); }
  fs::path in() const { return root() / "in"; }
  fs::path out() const { return root() / "out"; }
  explicit Group(int subjects) {
    fs::create_directories(in());
    fs::create_directories(out());
    for (int i = 0; i < subjects; ++i) WriteGoodDataFile(in() / ("s" + std::to_string(1000 + i) + ".cry"));
  }
  std::vector<std::string> batch(std::vector<std::string> extra) const {
    std::vector<std::string> argv = {PolvecCliPath(), "batch", in().string(), "--out", out().string()};
    argv.insert(argv.end(), extra.begin(), extra.end());
    return argv;
  }
};

// A temporary file of this machine's atomic writer from a process that cannot be running.
std::string StaleTemporaryName() {
  long pidMax = 4194304;
  std::ifstream("/proc/sys/kernel/pid_max") >> pidMax;
  std::string prefix = polvec::TemporaryNamePrefix("summary.csv");  // ends with this process's id and "-"
  prefix.erase(prefix.rfind('-', prefix.size() - 2) + 1);
  return prefix + std::to_string(pidMax + 1) + "-Ab3dE9";
}

}  // namespace

class BatchSignalTest : public QObject {
  Q_OBJECT

 private slots:
  void interrupted_data() {
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");  // 0: none
    QTest::newRow("Ctrl+C (SIGINT)") << SIGINT << 0;
    QTest::newRow("kill (SIGTERM)") << SIGTERM << 0;
    QTest::newRow("a second signal") << SIGINT << SIGTERM;
  }

  void interrupted() {
    QFETCH(int, first);
    QFETCH(int, second);
    Group group(kSubjects);
    std::ofstream(group.out() / StaleTemporaryName()) << "left by a batch that was killed";
    ChildOptions options{.workDir = group.root(), .timeout = std::chrono::seconds(120)};
    // Once the first subject's file is there, the batch is part way: each PDF
    // report takes a while, so the running ones are still at it for the second signal.
    options.signalsAfterFile = group.out() / "P-17.DNorm.Polvec.txt";
    options.sendSignals = {{std::chrono::milliseconds(0), first}};
    if (second != 0) options.sendSignals.push_back({std::chrono::milliseconds(1), second});
    const ChildResult run = RunChild(group.batch({"--jobs", "2", "--pdf"}), options);
    QVERIFY2(!run.timedOut, run.describe().c_str());

    if (second != 0) {
      QVERIFY2(run.signal == second, run.describe().c_str());
      // The next batch into the folder clears what the killed one left, and completes.
      const ChildResult next = RunChild(group.batch({"--jobs", "2"}), {.workDir = group.root()});
      QVERIFY2(next.exitCode == 0, next.describe().c_str());
      QCOMPARE(Hidden(group.out()), std::vector<std::string>());
      QCOMPARE(Count(ReadFileString(group.out() / "summary.csv"), '\n'), size_t{1 + 32 * kSubjects});
      return;
    }
    QVERIFY2(run.exitCode == 128 + first && run.signal == 0, run.describe().c_str());
    QCOMPARE(Hidden(group.out()), std::vector<std::string>());  // the stale one too
    // failures.txt: no file failed, then the line that the batch was interrupted.
    const std::string failures = ReadFileString(group.out() / "failures.txt");
    const std::string lead = "The batch was interrupted: ";
    QVERIFY2(failures.rfind(lead, 0) == 0 && Count(failures, '\n') == 1, failures.c_str());
    const int notStarted = std::stoi(failures.substr(lead.size()));
    QVERIFY2(failures == lead + std::to_string(notStarted) + " of " + std::to_string(kSubjects) +
                             " data files were not started.\n",
             failures.c_str());
    QVERIFY2(notStarted > 0 && notStarted < kSubjects, failures.c_str());
    QVERIFY2(run.err.find("polvec-cli: " + failures) != std::string::npos, run.describe().c_str());
    // The tables and the subjects' files hold exactly the subjects done.
    const size_t done = static_cast<size_t>(kSubjects - notStarted);
    QCOMPARE(Count(ReadFileString(group.out() / "summary.csv"), '\n'), 1 + 32 * done);
    size_t distanceFiles = 0, reports = 0;
    for (const std::string& file : FilesUnder(group.out())) {
      distanceFiles += file.ends_with(".DNorm.Polvec.txt");
      reports += file.ends_with(" Polvec.pdf");
    }
    QCOMPARE(distanceFiles, done);
    QCOMPARE(reports, done);
    QVERIFY(ReadFileString(group.out() / "summary.xlsx").rfind("PK", 0) == 0);
    QCOMPARE(ReadFileString(group.out() / "warnings.txt"), std::string());
  }

  // Ten thousand threads asked for: no more than one per subject and four per
  // core are started, and the tool says so.
  void threadsAreBounded() {
    // The cores the tool may use: the ones this test may (a cpuset, taskset).
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    QCOMPARE(sched_getaffinity(0, sizeof allowed, &allowed), 0);
    const auto cores = static_cast<unsigned>(CPU_COUNT(&allowed));
    const int subjects = static_cast<int>(4 * cores + 10);
    Group group(subjects);
    const ChildResult run = RunChild(group.batch({"--jobs", "9999", "--no-xlsx"}), {.workDir = group.root()});
    QVERIFY2(run.exitCode == 0, run.describe().c_str());
    const std::string line = "polvec-cli: --jobs 9999: " + std::to_string(4 * cores) +
                             " threads (at most one per data file, " + std::to_string(subjects) +
                             ", and four per core, " + std::to_string(4 * cores) + ")\n";
    QVERIFY2(run.err.find(line) != std::string::npos, run.describe().c_str());
    qInfo("--jobs 9999 on %d subjects: peak RSS %ld KB", subjects, run.peakRssKb);
    // A thread's stack and its analysis take about a megabyte: 9999 of them took gigabytes.
    QVERIFY2(run.peakRssKb < 600 * 1024, run.describe().c_str());
    QCOMPARE(Count(ReadFileString(group.out() / "summary.csv"), '\n'), size_t(1 + 32 * subjects));
  }
};

QTEST_GUILESS_MAIN(BatchSignalTest)
#include "BatchSignalTest.moc"
