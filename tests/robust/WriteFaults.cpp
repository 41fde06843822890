/*
 * Runs a row's command twice in one temporary sandbox, first under the file-size limit and then
 * without it, and compares messages, contents and file listings after each run. The second run
 * starts from what the first left, so the expected listings build on one another. A failed QVERIFY
 * or QCOMPARE returns at once, so later checks rely on earlier ones.
 */
#include "WriteFaults.h"

#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "ChildProcess.h"
#include "TestFiles.h"

namespace polvec::testing {
namespace {

namespace fs = std::filesystem;
const std::string kEarlier = "the earlier file of this name\n";

// Sorts because comparing vectors depends on order. Duplicates stay, so a row must not list a file
// that is already there.
std::vector<std::string> With(std::vector<std::string> files, const std::vector<std::string>& more) {
  files.insert(files.end(), more.begin(), more.end());
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

void VerifyFailedWriteKeepsEarlierFile(const WrittenFile& row) {
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const fs::path root(dir.path().toStdString());
  for (const char* sub : {"in", "out", "Results", "work"}) fs::create_directories(root / sub);
  const std::vector<std::string> argv = row.command(root);
  const fs::path target = root / row.target;
  std::ofstream(target, std::ios::binary) << kEarlier;
  // Taken after the inputs and the earlier target exist, so neither belongs in the row's lists.
  const std::vector<std::string> before = FilesUnder(root);

  const ChildResult failed = RunChild(argv, {.workDir = root / "work", .fileSizeLimitBytes = row.failAfterBytes});
  // SIGXFSZ kills a process by default; signal 0 shows that the command itself reported the error.
  QVERIFY2(failed.exitCode == 1 && failed.signal == 0, failed.describe().c_str());
  QVERIFY2(failed.out.empty(), "nothing on stdout when the command fails");
  const std::string reason = target.string() + ": " + std::strerror(EFBIG);
  if (row.subjectOf.empty()) {
    // rfind at position 0 tests the prefix; a first newline at the last position means exactly one
    // line.
    QVERIFY2(failed.err.rfind("polvec-cli: " + target.string() + ": ", 0) == 0 &&
                 failed.err.find('\n') == failed.err.size() - 1,
             failed.describe().c_str());
    QVERIFY2(failed.err.find(std::strerror(EFBIG)) != std::string::npos, "the reason is the system's");
  } else {
    // The subject's line, then the count of failed data files.
    const std::string input = (root / row.subjectOf).string();
    const std::string line = "polvec-cli: " + input + ": " + reason + "\n";
    QVERIFY2(failed.err.rfind(line, 0) == 0, failed.describe().c_str());
    // Searching from line.size() and matching there means the count follows directly.
    QVERIFY2(failed.err.find("polvec-cli: 1 of 1 data files could not be analysed", line.size()) == line.size(),
             failed.describe().c_str());
    QCOMPARE(ReadFileString(fs::path(target).parent_path() / "failures.txt"), input + ": " + reason + "\n");
  }
  QCOMPARE(ReadFileString(target), kEarlier);
  QCOMPARE(FilesUnder(root), With(before, row.writtenBefore));

  // Control: without the limit the same command replaces the file, and leaves nothing else.
  const ChildResult done = RunChild(argv, {.workDir = root / "work"});
  QVERIFY2(done.exitCode == row.exitCodeWithoutLimit, done.describe().c_str());
  const std::string written = ReadFileString(target);
  // With a limit of 1024, a 1024-byte file would still fit, hence strictly greater.
  QVERIFY2(written != kEarlier && written.size() > row.failAfterBytes, "the limit is what made the write fail");
  QCOMPARE(FilesUnder(root), With(With(before, row.writtenBefore), row.writtenWithoutLimit));
}

}  // namespace polvec::testing
