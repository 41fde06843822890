// A batch on a disk that is really full: a small memory file system of its own
// (a mount namespace of the test's, so no privilege is needed where the kernel
// allows user namespaces), at many sizes. Whatever the size, the batch either
// ends with 0 and complete tables, or with 1 and a line naming each file that
// failed; a workbook is never left cut short, read back by unzip and counted
// here; no temporary file stays; the library's own "[ERROR]" lines never reach
// the user. Too small a disk for the workbook is refused before the batch
// starts, in one sentence.

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>

#include "ChildProcess.h"
#include "TestFiles.h"

using namespace polvec::testing;
namespace fs = std::filesystem;

namespace {

constexpr int kSubjects = 100;
const char* const kCases[] = {"realistic_1", "random_01", "f1_ties_617", "cl_repeat", "grid_exact", "cl_four_mutual"};

std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// A program's standard output; empty when it failed.
std::string Output(const std::vector<std::string>& argv) {
  const ChildResult r = RunChild(argv, {.workDir = fs::temp_directory_path()});
  return r.exitCode == 0 ? r.out : std::string();
}

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

}  // namespace

class FullDiskTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir temp_;
  fs::path root_;
  bool mounts_ = false;

  // Runs the batch with `options` on a fresh file system of `kilobytes`; its
  // output folder is copied to result/ and its standard error returned in `run`.
  ChildResult runOnDisk(int kilobytes, const std::string& options) {
    const fs::path disk = root_ / "disk";
    const fs::path result = root_ / "result";
    fs::remove_all(result);
    fs::create_directories(disk);
    fs::create_directories(result);
    const std::string script = "mount -t tmpfs -o size=" + std::to_string(kilobytes) + "k polvec-test " + Quoted(disk) +
                               " || exit 99; mkdir " + Quoted(disk / "out") + "; " + Quoted(PolvecCliPath()) +
                               " batch " + Quoted(root_ / "in") + " --out " + Quoted(disk / "out") +
                               " --key quibog --jobs 3 " + options + "; code=$?; cp -a " + Quoted(disk / "out") +
                               "/. " + Quoted(result) + "; exit $code";
    return RunChild({"/usr/bin/unshare", "--user", "--map-root-user", "--mount", "sh", "-c", script},
                    {.workDir = root_, .timeout = std::chrono::seconds(300)});
  }

 private slots:
  void initTestCase() {
    QVERIFY(temp_.isValid());
    root_ = temp_.path().toStdString();
    fs::create_directories(root_ / "in");
    for (int s = 0; s < kSubjects; ++s) {
      const std::string name = kCases[s % std::size(kCases)];
      fs::copy_file(fs::path(POLVEC_TEST_DATA) / "conformance" / (name + ".cry"),
                    root_ / "in" / (name + "-" + std::to_string(s) + ".cry"));
    }
    const ChildResult probe = RunChild({"/usr/bin/unshare", "--user", "--map-root-user", "--mount", "sh", "-c",
                                        "mount -t tmpfs -o size=64k polvec-test " + Quoted(root_ / "in")},
                                       {.workDir = root_});
    mounts_ = probe.exitCode == 0;
  }

  void batchOnAFullDisk_data() {
    QTest::addColumn<int>("kilobytes");
    QTest::addColumn<QString>("options");
    QTest::addColumn<bool>("refused");  // too small for the workbook: refused before the batch
    // The workbook of 100 subjects needs about 9 MB while it is written.
    for (int kb : {256, 2048, 6144}) QTest::addRow("%d KB: refused", kb) << kb << QString() << true;
    // The reports (about 250 KB each) fill the disk as the batch goes, and a
    // table fails part way: summary.csv, the workbook's rows, or (from about
    // 26 MB) the workbook as the library assembles its sheets at the end, which
    // it does not report itself. From about 28.5 MB all fits.
    for (int kb : {9800, 12500, 16000, 23000, 26000, 26500, 27000, 27500, 28000, 28250, 30000}) {
      QTest::addRow("%d KB with reports", kb) << kb << QString("--rtf") << false;
    }
    QTest::addRow("room enough") << 65536 << QString() << false;
  }

  void batchOnAFullDisk() {
    if (!mounts_) QSKIP("this system lets no user namespace mount a file system of its own");
    QFETCH(int, kilobytes);
    QFETCH(QString, options);
    QFETCH(bool, refused);
    const ChildResult run = runOnDisk(kilobytes, options.toStdString());
    const fs::path result = root_ / "result";
    QVERIFY2(run.signal == 0 && (run.exitCode == 0 || run.exitCode == 1), run.describe().c_str());
    // Only sentences of ours, each naming the file.
    const QStringList lines = QString::fromStdString(run.err).split('\n', Qt::SkipEmptyParts);
    for (const QString& line : lines) {
      QVERIFY2(line.startsWith("polvec-cli: ") && !line.contains("[ERROR]") && !line.contains("[WARNING]"),
               run.describe().c_str());
    }
    for (const std::string& name : FilesUnder(result)) {
      QVERIFY2(name.find(".polvec-") == std::string::npos, name.c_str());
    }
    const fs::path xlsx = result / "summary.xlsx";
    if (refused) {
      QCOMPARE(run.exitCode, 1);
      QCOMPARE(lines.size(), 1);
      QVERIFY2(lines[0].contains("summary.xlsx: not enough free space to write the workbook"), qPrintable(lines[0]));
      for (const std::string& name : FilesUnder(result)) {  // nothing started
        QVERIFY2(name.find("summary") == std::string::npos && name.find("Polvec") == std::string::npos, name.c_str());
      }
      return;
    }
    if (run.exitCode == 0) QVERIFY2(fs::exists(xlsx), run.describe().c_str());
    if (!fs::exists(xlsx)) {
      QVERIFY2(run.err.find("summary.") != std::string::npos, run.describe().c_str());
      return;
    }
    // The workbook that is there is whole: every member matches its CRC, and it
    // holds the rows of every subject that summary.csv lists.
    QVERIFY2(RunChild({"/usr/bin/unzip", "-tq", xlsx.string()}, {.workDir = root_}).exitCode == 0,
             run.describe().c_str());
    QVERIFY(fs::exists(result / "summary.csv"));
    const int csvRows = Count(ReadFileString(result / "summary.csv"), "\r\n") - 1;
    QVERIFY(csvRows > 0 && csvRows % 32 == 0);
    const std::string subjects = Output({"/usr/bin/unzip", "-p", xlsx.string(), "xl/worksheets/sheet1.xml"});
    const std::string concepts = Output({"/usr/bin/unzip", "-p", xlsx.string(), "xl/worksheets/sheet2.xml"});
    QCOMPARE(Count(subjects, "<row "), 1 + csvRows / 32);
    QCOMPARE(Count(concepts, "<row "), 1 + csvRows);
    QVERIFY(concepts.size() > 12 && concepts.substr(concepts.size() - 12) == "</worksheet>");
    if (kilobytes == 65536) QCOMPARE(csvRows, 32 * kSubjects);
  }
};

QTEST_GUILESS_MAIN(FullDiskTest)
#include "FullDiskTest.moc"
