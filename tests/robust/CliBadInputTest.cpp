// polvec-cli on data files and folders that are not what they should be: every
// row ends in the report it describes or in one clear line on stderr naming the
// file and the reason, never in a crash, a hang, unbounded memory, raw marks, a
// file outside Results or a temporary file left behind.

#include <QTemporaryDir>
#include <QtTest>
#include <cstring>
#include <fstream>

#include "BadDataFiles.h"
#include "ChildProcess.h"

using namespace polvec::testing;
namespace fs = std::filesystem;

namespace {

// Far below the 100 MB inputs: reading one of them whole would break it. The
// sanitizer build's shadow memory and allocator add their own share.
#if defined(__SANITIZE_ADDRESS__)
constexpr long kPeakRssLimitKb = 400 * 1024;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr long kPeakRssLimitKb = 400 * 1024;
#else
constexpr long kPeakRssLimitKb = 240 * 1024;
#endif
#else
constexpr long kPeakRssLimitKb = 240 * 1024;
#endif

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// One line on stderr, from the tool, naming the file and the reason; nothing on stdout.
void VerifyReportedError(const ChildResult& run, const std::string& path, const std::string& reason) {
  QCOMPARE(run.exitCode, 1);
  QVERIFY2(run.out.empty(), "no report on error");
  const std::vector<std::string> lines = Lines(run.err);
  QVERIFY2(lines.size() == 1 && run.err.back() == '\n', run.describe().c_str());
  QVERIFY2(lines[0].rfind("polvec-cli: " + path + ": ", 0) == 0, run.describe().c_str());
  QVERIFY2(lines[0].find(reason) != std::string::npos, run.describe().c_str());
}

struct Sandbox {
  QTemporaryDir dir;
  fs::path root() const { return fs::path(dir.path().toStdString()); }
  fs::path input() const { return root() / "in" / "subject.cry"; }
  Sandbox() {
    fs::create_directories(root() / "in");
    fs::create_directories(root() / "work");
    fs::create_directories(root() / "Results");
  }
  ChildResult analyze(const fs::path& results, std::vector<std::string> extra = {}) const {
    std::vector<std::string> argv = {PolvecCliPath(), "analyze", input().string(), "--results", results.string()};
    argv.insert(argv.end(), extra.begin(), extra.end());
    return RunChild(argv, {.workDir = root() / "work", .timeout = std::chrono::seconds(60)});
  }
};

}  // namespace

class CliBadInputTest : public QObject {
  Q_OBJECT

 private slots:
  void badDataFile_data() {
    QTest::addColumn<int>("row");
    const auto files = BadDataFiles();
    for (size_t i = 0; i < files.size(); ++i) QTest::newRow(files[i].name.c_str()) << static_cast<int>(i);
  }

  void badDataFile() {
    QFETCH(int, row);
    const BadDataFile file = BadDataFiles()[static_cast<size_t>(row)];
    Sandbox box;
    QVERIFY(box.dir.isValid());
    file.make(box.input());
    const std::vector<std::string> inputs = FilesUnder(box.root());
    const ChildResult run = box.analyze(box.root() / "Results");
    qInfo("%s: %s, peak RSS %ld KB, %.2f s", file.name.c_str(), run.timedOut ? "timed out" : "ended", run.peakRssKb,
          run.seconds);
    QVERIFY2(!run.timedOut && run.signal == 0, run.describe().c_str());
    QVERIFY2(run.peakRssKb < kPeakRssLimitKb, "memory bounded whatever the file's size");

    if (file.failure) {
      VerifyReportedError(run, box.input().string(), *file.failure);
      QCOMPARE(FilesUnder(box.root()), inputs);
      return;
    }
    QVERIFY2(run.exitCode == 0, run.describe().c_str());
    // A doubtful file: one warning line naming the file, after a full report.
    if (file.warning) {
      const std::string prefix = "polvec-cli: " + box.input().string() + ": ";
      QVERIFY2(run.err.rfind(prefix, 0) == 0 && run.err.find('\n') == run.err.size() - 1, run.describe().c_str());
      QVERIFY2(run.err.find(*file.warning) != std::string::npos, run.describe().c_str());
      QVERIFY2(run.err.size() > std::strlen(kWarningEnd) &&
                   run.err.compare(run.err.size() - 1 - std::strlen(kWarningEnd), std::strlen(kWarningEnd), kWarningEnd) == 0,
               run.describe().c_str());
    } else {
      QVERIFY2(run.err.empty(), run.describe().c_str());
    }
    const std::vector<std::string> lines = Lines(run.out);
    QVERIFY(lines.size() > 100);
    if (file.header) QCOMPARE(lines[0], *file.header);
    if (file.headerStart) QVERIFY(lines[0].rfind(*file.headerStart, 0) == 0);
    QCOMPARE(lines.back(), std::string(kLastReportLine));
    for (const std::string& wanted : file.reportHolds) {
      QVERIFY2(run.out.find(wanted) != std::string::npos, wanted.c_str());
    }
    for (const std::string& unwanted : file.reportLacks) QVERIFY(run.out.find(unwanted) == std::string::npos);
    // Past the subject's header lines the report's own marks are all gone.
    for (size_t i = 5; i < lines.size(); ++i) {
      QVERIFY2(lines[i].find_first_of("#$") == std::string::npos, lines[i].c_str());
    }

    // Exactly the distance file, in Results, and nothing else anywhere.
    const std::vector<std::string> files = FilesUnder(box.root());
    QCOMPARE(files.size(), size_t(2));
    QCOMPARE(files[1], std::string("in/subject.cry"));
    if (file.distanceFile) {
      QCOMPARE(files[0], "Results/" + *file.distanceFile);
    } else {
      QVERIFY2(files[0].rfind("Results/", 0) == 0 && files[0].find('/', 8) == std::string::npos &&
                   files[0].size() >= 25 && files[0].substr(files[0].size() - 17) == ".DNorm.Polvec.txt",
               files[0].c_str());
    }
  }

  // The Results folder and the files in it as they may be found.
  void resultsFolder_data() {
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing Results folder") << "missing" << "No such file or directory";
    QTest::newRow("Results is a regular file") << "file" << "Not a directory";
    QTest::newRow("read-only Results folder") << "read-only" << "Permission denied";
    QTest::newRow("distance file's name taken by a folder") << "name-taken" << "Is a directory";
  }

  void resultsFolder() {
    QFETCH(QString, setup);
    QFETCH(QString, reason);
    Sandbox box;
    const std::string distanceName = WriteGoodDataFile(box.input());
    fs::path results = box.root() / "Results";
    std::vector<std::string> expectedFiles = {"in/subject.cry"};
    if (setup == "missing") {
      results = box.root() / "NoResults";
    } else if (setup == "file") {
      results = box.root() / "ResultsFile";
      std::ofstream(results) << "kept";
      expectedFiles.insert(expectedFiles.begin(), "ResultsFile");
    } else if (setup == "read-only") {
      fs::permissions(results, fs::perms::owner_read | fs::perms::owner_exec);
      std::ofstream probe(results / "probe");
      if (probe) {
        fs::permissions(results, fs::perms::owner_all);
        QSKIP("permission bits do not stop this user (root): the regular-file row covers a Results that refuses writes");
      }
    } else if (setup == "name-taken") {
      fs::create_directory(results / distanceName);
    }
    const ChildResult run = box.analyze(results);
    if (setup == "read-only") fs::permissions(results, fs::perms::owner_all);
    VerifyReportedError(run, (results / distanceName).string(), reason.toStdString());
    QCOMPARE(FilesUnder(box.root()), expectedFiles);
    if (setup == "missing") QVERIFY2(!fs::exists(results), "the tool never creates Results");
    if (setup == "file") QCOMPARE(QFile(QString::fromStdString(results.string())).size(), 4);
    if (setup == "name-taken") QVERIFY(fs::is_directory(results / distanceName) && fs::is_empty(results / distanceName));
  }

  // --output naming a folder: the report cannot be written, nothing is printed instead.
  void outputNamesAFolder() {
    Sandbox box;
    const std::string distanceName = WriteGoodDataFile(box.input());
    const fs::path output = box.root() / "work" / "report.rtf";
    fs::create_directory(output);
    const ChildResult run = box.analyze(box.root() / "Results", {"--format", "rtf", "--output", output.string()});
    VerifyReportedError(run, output.string(), "Is a directory");
    QVERIFY(fs::is_directory(output) && fs::is_empty(output));
    const std::vector<std::string> expected = {"Results/" + distanceName, "in/subject.cry"};
    QCOMPARE(FilesUnder(box.root()), expected);
  }
};

QTEST_GUILESS_MAIN(CliBadInputTest)
#include "CliBadInputTest.moc"
