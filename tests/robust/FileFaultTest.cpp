// Every file the program writes, on a disk that fills up part way through it.

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <cstring>
#include <fstream>

#include "BadDataFiles.h"
#include "ChildProcess.h"
#include "WriteFaults.h"
#include "batch/SummaryXlsx.h"
#include "chart/GifWriter.h"
#include "model/AtomicFile.h"
#include "model/FileError.h"
#include "model/TemporaryFileName.h"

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

// `polvec-cli batch ROOT/in --out ROOT/out` with more options, on one data file
// (or only on the missing ones named in `extra`).
std::vector<std::string> Batch(const fs::path& root, std::vector<std::string> extra, bool withSubject = true) {
  std::vector<std::string> argv = {PolvecCliPath(), "batch", "--out", (root / "out").string()};
  if (withSubject) {
    WriteGoodDataFile(root / "in" / "subject.cry");
    argv.push_back((root / "in").string());
  }
  argv.insert(argv.end(), extra.begin(), extra.end());
  return argv;
}

std::vector<WrittenFile> WrittenFiles() {
  // The distance file is about 5 KB and a report over 60 KB in every format, so
  // 32 KB lets the distance file through and stops the report part way.
  auto report = [](const char* format, const char* file) {
    return WrittenFile{.name = std::string(format) + " report (--output)",
                       .target = std::string("out/") + file,
                       .command =
                           [format, file](const fs::path& root) {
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
             return std::vector<std::string>{
                 PolvecCliPath(), "random", "--seed", "5", "--results", (root / "Results").string()};
           },
       .failAfterBytes = 1024},
      report("rtf", "report.rtf"),
      report("html", "report.html"),
      report("marked", "report.txt"),
      report("text", "report.text"),
      report("pdf", "report.pdf"),
      {.name = "data file (write-cry)",
       .target = "out/subject.cry",
       .command =
           [](const fs::path& root) {
             std::ofstream(root / "in" / "description.txt") << GoodSubjectDescription();
             return std::vector<std::string>{PolvecCliPath(), "write-cry",
                                             "--input",       (root / "in" / "description.txt").string(),
                                             "--output",      (root / "out" / "subject.cry").string()};
           },
       .failAfterBytes = 512},
      // The chart of about 30 KB after the distance file of about 5 KB.
      {.name = "chart (analyze --chart --gif)",
       .target = "out/chart.gif",
       .command =
           [](const fs::path& root) {
             return Analyze(root, {"--chart", "12", "--gif", (root / "out" / "chart.gif").string()});
           },
       .failAfterBytes = 16 * 1024,
       .writtenBefore = {"Results/P-17.DNorm.Polvec.txt"}},
      // A subject's own files fail that subject only; the closing files (a header
      // of about 100 bytes and one line) still come. The workbook, even an empty
      // one, is larger than the limits here: its own row below.
      {.name = "batch: a subject's distance file",
       .target = "out/P-17.DNorm.Polvec.txt",
       .command = [](const fs::path& root) { return Batch(root, {"--no-xlsx"}); },
       .failAfterBytes = 1024,
       .writtenBefore = {"out/failures.txt", "out/summary.csv", "out/warnings.txt"},
       .subjectOf = "in/subject.cry"},
      {.name = "batch: a subject's report (--rtf)",
       .target = "out/P-17 Polvec.rtf",
       .command =
           [](const fs::path& root) {
             return Batch(root, {"--rtf", "--no-xlsx"});
           },
       .failAfterBytes = 32 * 1024,
       .writtenBefore = {"out/P-17.DNorm.Polvec.txt", "out/failures.txt", "out/summary.csv", "out/warnings.txt"},
       .subjectOf = "in/subject.cry"},
      // The chart's PNG and SVG are about 40 KB each.
      {.name = "chart (analyze --chart --png)",
       .target = "out/chart.png",
       .command =
           [](const fs::path& root) {
             return Analyze(root, {"--chart", "12", "--png", (root / "out" / "chart.png").string()});
           },
       .failAfterBytes = 16 * 1024,
       .writtenBefore = {"Results/P-17.DNorm.Polvec.txt"}},
      {.name = "chart (analyze --chart --svg)",
       .target = "out/chart.svg",
       .command =
           [](const fs::path& root) {
             return Analyze(root, {"--chart", "12", "--svg", (root / "out" / "chart.svg").string()});
           },
       .failAfterBytes = 16 * 1024,
       .writtenBefore = {"Results/P-17.DNorm.Polvec.txt"}},
      {.name = "batch: a subject's report (--pdf)",
       .target = "out/P-17 Polvec.pdf",
       .command =
           [](const fs::path& root) {
             return Batch(root, {"--pdf", "--no-xlsx"});
           },
       .failAfterBytes = 32 * 1024,
       .writtenBefore = {"out/P-17.DNorm.Polvec.txt", "out/failures.txt", "out/summary.csv", "out/warnings.txt"},
       .subjectOf = "in/subject.cry"},
      {.name = "batch: a subject's chart (--gif 12)",
       .target = "out/P-17 F12.gif",
       .command =
           [](const fs::path& root) {
             return Batch(root, {"--gif", "12", "--no-xlsx"});
           },
       .failAfterBytes = 16 * 1024,
       .writtenBefore = {"out/P-17.DNorm.Polvec.txt", "out/failures.txt", "out/summary.csv", "out/warnings.txt"},
       .subjectOf = "in/subject.cry"},
      // One subject's rows of the table are about 6.5 KB.
      {.name = "batch: summary.csv",
       .target = "out/summary.csv",
       .command = [](const fs::path& root) { return Batch(root, {"--no-xlsx"}); },
       .failAfterBytes = 6000,
       .writtenBefore = {"out/P-17.DNorm.Polvec.txt"},
       .writtenWithoutLimit = {"out/failures.txt", "out/warnings.txt"}},
      // The workbook's concept rows (about 26 KB before it is zipped to about 13 KB)
      // fail past the table's 6.5 KB: no table is put in place.
      {.name = "batch: summary.xlsx",
       .target = "out/summary.xlsx",
       .command = [](const fs::path& root) { return Batch(root, {}); },
       .failAfterBytes = 12000,
       .writtenBefore = {"out/P-17.DNorm.Polvec.txt"},
       .writtenWithoutLimit = {"out/failures.txt", "out/summary.csv", "out/warnings.txt"}},
      // Forty missing data files with long names make a list of about 9 KB.
      {.name = "batch: failures.txt",
       .target = "out/failures.txt",
       .command =
           [](const fs::path& root) {
             std::vector<std::string> missing;
             for (int i = 0; i < 40; ++i) {
               missing.push_back((root / "in" / (std::to_string(i) + std::string(150, 'm') + ".cry")).string());
             }
             missing.push_back("--no-xlsx");
             return Batch(root, missing, false);
           },
       .failAfterBytes = 4096,
       .writtenBefore = {"out/summary.csv"},
       .writtenWithoutLimit = {"out/warnings.txt"},
       .exitCodeWithoutLimit = 1},
  };
}

}  // namespace

class FileFaultTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // Drawing a chart starts Qt's GUI, which warns on stderr in a session without
    // a runtime folder (cron, a service); that line is not the write's error.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
      QVERIFY(runtimeDir_.isValid());
      qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir_.path()));
    }
  }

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

  // The chart's writer, in the process that drew the picture (the window's Save > Chart).
  void gifWriteOnFullDisk() {
    QTemporaryDir dir;
    const fs::path target = fs::path(dir.path().toStdString()) / "chart.gif";
    std::ofstream(target) << "earlier";
    // Random colours do not compress: far more than the limit.
    QImage picture(400, 300, QImage::Format_RGB32);
    quint32 state = 17;
    for (int y = 0; y < picture.height(); ++y) {
      for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, (state = state * 1664525u + 1013904223u) >> 8);
    }
    std::string reason;
    WithFileSizeLimit(4096, [&] {
      try {
        polvec::WriteGifFile(target, picture);
      } catch (const polvec::FileError& e) {
        reason = e.path() == target.string() ? e.reason() : "another file: " + e.path();
      }
    });
    QCOMPARE(reason, std::string(std::strerror(EFBIG)));
    QCOMPARE(FilesUnder(target.parent_path()), std::vector<std::string>{"chart.gif"});
    QCOMPARE(QFile(QString::fromStdString(target.string())).size(), 7);
    // Control: without the limit the picture replaces the earlier file.
    polvec::WriteGifFile(target, picture);
    QVERIFY(QFile(QString::fromStdString(target.string())).size() > 4096);
    QCOMPARE(FilesUnder(target.parent_path()), std::vector<std::string>{"chart.gif"});
  }

  // The piece-by-piece writer (the workbook, the group's tables): a link at the
  // target is replaced and its target untouched; a user-named FIFO receives the
  // bytes; a process that dies before commit leaves a temporary of the one
  // pattern, which a later batch recognises as stale.
  void pieceByPieceWriterTargets_data() {
    QTest::addColumn<QString>("target");
    QTest::newRow("link to another file") << "link";
    QTest::newRow("user-named FIFO") << "fifo";
    QTest::newRow("workbook into a user-named FIFO") << "workbook fifo";
    QTest::newRow("writer killed before commit") << "killed";
  }
  void pieceByPieceWriterTargets() {
    QFETCH(QString, target);
    QTemporaryDir dir;
    const fs::path root(dir.path().toStdString());
    const fs::path path = root / "table.csv";
    std::ofstream(root / "victim.txt") << "victim";
    if (target == "link") {
      fs::create_symlink(root / "victim.txt", path);
      polvec::AtomicOutputFile file(path);
      file.write("a,b\n");
      file.commit();
      QCOMPARE(fs::symlink_status(path).type(), fs::file_type::regular);
      QCOMPARE(QFile(QString::fromStdString((root / "victim.txt").string())).size(), 6);
    } else if (target == "fifo") {
      QCOMPARE(mkfifo(path.c_str(), 0600), 0);
      FifoReader reader(path);
      QVERIFY(reader.isOpen());
      {
        polvec::AtomicOutputFile file(path, polvec::kUserNamedOutput);
        // Not beside the FIFO: a device's folder (/dev) is no place for our files.
        QVERIFY(file.temporaryPath().parent_path() != root);
        file.write("a,b\n");
        file.commit();
      }
      QCOMPARE(reader.finish(), std::string("a,b\n"));
      QVERIFY(fs::is_fifo(path));
    } else if (target == "workbook fifo") {
      QCOMPARE(mkfifo(path.c_str(), 0600), 0);
      FifoReader reader(path);
      QVERIFY(reader.isOpen());
      {
        polvec::batch::SummaryXlsx book(path, false, polvec::batch::SummaryXlsx::kSheetRows, polvec::kUserNamedOutput);
        polvec::batch::SubjectRow row;
        row.code = "A1";
        book.addSubject(row);
        book.commit();
      }
      const std::string bytes = reader.finish();
      QVERIFY2(bytes.rfind("PK", 0) == 0 && bytes.size() > 1000, std::to_string(bytes.size()).c_str());
      QVERIFY(fs::is_fifo(path));
    } else {
      const pid_t child = fork();
      if (child == 0) {
        auto* file = new polvec::AtomicOutputFile(path);  // never destroyed: the process dies holding it
        file->write("a,b\n");
        _exit(0);
      }
      int status = 0;
      QCOMPARE(waitpid(child, &status, 0), child);
      std::vector<std::string> left = FilesUnder(root);
      left.erase(std::remove(left.begin(), left.end(), "victim.txt"), left.end());
      QCOMPARE(left.size(), size_t{1});
      QVERIFY2(polvec::IsStaleTemporaryFileName(left[0], std::time(nullptr)), left[0].c_str());
      return;
    }
    QCOMPARE(FilesUnder(root), (std::vector<std::string>{"table.csv", "victim.txt"}));
  }

  // Whatever a command prints, an output that cannot reach standard output is
  // a failure, not a success: the report, the help and the version alike.
  void fullStandardOutput_data() {
    QTest::addColumn<QStringList>("args");  // after the program; ANALYZE: analyze's command line
    QTest::newRow("report") << QStringList{"ANALYZE"};
    QTest::newRow("PDF report") << QStringList{"ANALYZE", "--format", "pdf"};
    QTest::newRow("comparison") << QStringList{"compare", "IN", "IN", "--format", "json"};
    QTest::newRow("--help") << QStringList{"--help"};
    QTest::newRow("-h") << QStringList{"-h"};
    QTest::newRow("a command's --help") << QStringList{"batch", "--help"};
    QTest::newRow("--version") << QStringList{"--version"};
  }
  void fullStandardOutput() {
    QFETCH(QStringList, args);
    QTemporaryDir dir;
    const fs::path root(dir.path().toStdString());
    fs::create_directories(root / "in");
    fs::create_directories(root / "Results");
    std::vector<std::string> argv = {PolvecCliPath()};
    if (args.first() == "ANALYZE") {
      argv = Analyze(root, {});
      args.removeFirst();
    } else {
      WriteGoodDataFile(root / "in" / "subject.cry");
    }
    for (const QString& arg : args) {
      argv.push_back(arg == "IN" ? (root / "in" / "subject.cry").string() : arg.toStdString());
    }
    const ChildResult run = RunChild(argv, {.workDir = root, .stdoutFile = fs::path("/dev/full")});
    QVERIFY2(
        run.exitCode == 1 && run.err == "polvec-cli: standard output: " + std::string(std::strerror(ENOSPC)) + "\n",
        run.describe().c_str());
  }

 private:
  QTemporaryDir runtimeDir_;
};

QTEST_GUILESS_MAIN(FileFaultTest)
#include "FileFaultTest.moc"
