// Every file the program writes, on a disk that fills up part way through it.

#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <cstring>
#include <fstream>

#include "AtomicFile.h"
#include "BadDataFiles.h"
#include "ChildProcess.h"
#include "FileError.h"
#include "WriteFaults.h"

using namespace polvec::testing;
namespace fs = std::filesystem;

namespace {

std::vector<std::string> Analyze(const fs::path& root, std::vector<std::string> extra) {
  WriteGoodDataFile(root / "in" / "subject.cry");
  std::vector<std::string> argv = {PolvecCliPath(), "analyze", (root / "in" / "subject.cry").string(), "--results",
                                   (root / "Results").string()};
  argv.insert(argv.end(), extra.begin(), extra.end());
  return argv;
}

std::vector<WrittenFile> WrittenFiles() {
  // The distance file is about 5 KB and a report over 60 KB in every format, so
  // 32 KB lets the distance file through and stops the report part way.
  auto report = [](const char* format, const char* file) {
    return WrittenFile{.name = std::string(format) + " report (--output)",
                       .target = std::string("out/") + file,
                       .command = [format, file](const fs::path& root) {
                         return Analyze(root, {"--format", format, "--output", (root / "out" / file).string()});
                       },
                       .failAfterBytes = 32 * 1024,
                       .writtenBefore = {"Results/P-17.DNorm.Polvec.txt"}};
  };
  return {
      {.name = "distance file (data file)",
       .target = "Results/P-17.DNorm.Polvec.txt",
       .command = [](const fs::path& root) { return Analyze(root, {}); },
       .failAfterBytes = 1024},
      {.name = "distance file (random ratings)",
       .target = "Results/Random.DNorm.Polvec.txt",
       .command =
           [](const fs::path& root) {
             return std::vector<std::string>{PolvecCliPath(), "random", "--seed", "5", "--results",
                                             (root / "Results").string()};
           },
       .failAfterBytes = 1024},
      report("rtf", "report.rtf"),
      report("html", "report.html"),
      report("marked", "report.txt"),
      report("text", "report.text"),
      {.name = "data file (write-cry)",
       .target = "out/subject.cry",
       .command =
           [](const fs::path& root) {
             std::ofstream(root / "in" / "description.txt") << GoodSubjectDescription();
             return std::vector<std::string>{PolvecCliPath(), "write-cry", "--input",
                                             (root / "in" / "description.txt").string(), "--output",
                                             (root / "out" / "subject.cry").string()};
           },
       .failAfterBytes = 512},
  };
}

}  // namespace

class FileFaultTest : public QObject {
  Q_OBJECT

 private slots:
  void failedWriteKeepsEarlierFile_data() {
    QTest::addColumn<int>("row");
    const auto rows = WrittenFiles();
    for (size_t i = 0; i < rows.size(); ++i) QTest::newRow(rows[i].name.c_str()) << static_cast<int>(i);
  }

  void failedWriteKeepsEarlierFile() {
    QFETCH(int, row);
    VerifyFailedWriteKeepsEarlierFile(WrittenFiles()[static_cast<size_t>(row)]);
  }

  // The in-process writer that the window's Save uses: the error names the file.
  void atomicWriteOnFullDisk() {
    QTemporaryDir dir;
    const fs::path target = fs::path(dir.path().toStdString()) / "report.rtf";
    std::ofstream(target) << "earlier";
    bool thrown = false;
    WithFileSizeLimit(4096, [&] {
      try {
        polvec::WriteFileAtomically(target, std::string(1 << 20, 'x'));
      } catch (const polvec::FileError& e) {
        thrown = e.path() == target.string() && !e.reason().empty();
      }
    });
    QVERIFY2(thrown, "a write past the free space throws FileError naming the file");
    QCOMPARE(FilesUnder(target.parent_path()), std::vector<std::string>{"report.rtf"});
    QCOMPARE(QFile(QString::fromStdString(target.string())).size(), 7);
  }

  // A report that cannot reach standard output is a failure, not a success.
  void reportToFullStandardOutput() {
    QTemporaryDir dir;
    const fs::path root(dir.path().toStdString());
    fs::create_directories(root / "in");
    fs::create_directories(root / "Results");
    const ChildResult run =
        RunChild(Analyze(root, {}), {.workDir = root, .stdoutFile = fs::path("/dev/full")});
    QVERIFY2(run.exitCode == 1 && run.err == "polvec-cli: standard output: " + std::string(std::strerror(ENOSPC)) + "\n",
             run.describe().c_str());
  }
};

QTEST_GUILESS_MAIN(FileFaultTest)
#include "FileFaultTest.moc"
