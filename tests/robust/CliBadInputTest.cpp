// polvec-cli on data files and folders that are not what they should be: every
// row ends in the report it describes or in one clear line on stderr naming the
// file and the reason, never in a crash, a hang, unbounded memory, raw marks, a
// file outside Results or a temporary file left behind.

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "BadDataFiles.h"
#include "ChildProcess.h"
#include "TestFiles.h"

using namespace polvec::testing;
namespace fs = std::filesystem;

namespace {

// Far below the 100 MB inputs: reading one of them whole would break it. The
// sanitizer build's shadow memory and allocator add their own share.
#if defined(__SANITIZE_ADDRESS__)
constexpr long kPeakRssLimitKb = 400 * 1024;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// GCC announces the sanitizer with a macro, Clang through __has_feature. That call sits in an #if
// of its own because a preprocessor without __has_feature could not parse it beside the defined()
// test.
constexpr long kPeakRssLimitKb = 400 * 1024;
#else
// 240 * 1024 KB is 245760 KB. The measured peak can include the resident size of this test process
// at fork, so large buffers held here would eat into the limit as well.
constexpr long kPeakRssLimitKb = 240 * 1024;
#endif
#else
// For compilers without __has_feature. Keep it equal to the plain Clang value above, or the same
// test gets a different limit on another compiler.
constexpr long kPeakRssLimitKb = 240 * 1024;
#endif

// Splits at each '\n' and drops it: "a\n\nb\n" gives "a", "" and "b", and an empty text gives no
// lines. The result does not tell whether the last line was terminated, so a caller that cares
// must look at the text itself.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  // Keeps a last line without a newline. After a final newline start equals the size, so no empty
  // line is added.
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// One line on stderr, from the tool, naming the file and the reason; nothing on stdout.
void VerifyReportedError(const ChildResult& run, const std::string& path, const std::string& reason) {
  // A child that crashed or was killed has exit code -1 and fails here too. The check macros
  // return from this helper only, so the calling test goes on after a failure recorded here.
  QCOMPARE(run.exitCode, 1);
  QVERIFY2(run.out.empty(), "no report on error");
  const std::vector<std::string> lines = Lines(run.err);
  // The count comes first: with empty stderr there are no lines, and back() and lines[0] below are
  // never reached. The newline is tested apart because Lines also accepts an unterminated line.
  QVERIFY2(lines.size() == 1 && run.err.back() == '\n', run.describe().c_str());
  // rfind with position 0 can match at the very start only, so this means "starts with". The ": "
  // after the path keeps a longer path with the same beginning from passing.
  QVERIFY2(lines[0].rfind("polvec-cli: " + path + ": ", 0) == 0, run.describe().c_str());
  QVERIFY2(lines[0].find(reason) != std::string::npos, run.describe().c_str());
}

// A temporary tree of its own for each row, removed with the object. The child runs in "work", so
// a file it drops under a relative name still lands inside the tree, where FilesUnder finds it.
// The constructor makes folders only; the test plants the files.
struct Sandbox {
  QTemporaryDir dir;
  fs::path root() const { return fs::path(dir.path().toStdString()); }
  fs::path input() const { return root() / "in" / "subject.cry"; }
  Sandbox() {
    fs::create_directories(root() / "in");
    fs::create_directories(root() / "work");
    fs::create_directories(root() / "Results");
  }
  // The results folder is passed on as given and not created here, so a row can hand in a path
  // that cannot be used. Extra options follow it on the command line.
  ChildResult analyze(const fs::path& results, std::vector<std::string> extra = {}) const {
    std::vector<std::string> argv = {PolvecCliPath(), "analyze", input().string(), "--results", results.string()};
    argv.insert(argv.end(), extra.begin(), extra.end());
    return RunChild(argv, {.workDir = root() / "work", .timeout = std::chrono::seconds(60)});
  }
};

// The first column of summary.csv's rows, one a subject (32 rows each).
std::vector<std::string> SubjectsInSummary(const fs::path& out) {
  std::vector<std::string> files;
  const std::vector<std::string> lines = Lines(ReadFileString(out / "summary.csv"));
  for (size_t i = 1; i < lines.size(); i += 32) files.push_back(lines[i].substr(0, lines[i].find(',')));
  return files;
}

// A socket bound at `path`; false when it cannot be made.
bool MakeSocket(const fs::path& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // sun_path is a fixed array and strcpy also writes the terminating zero, so a path as long as
  // the array is already refused. With the 108 bytes of Linux the longest path accepted has 107.
  if (path.string().size() >= sizeof(address.sun_path)) return false;
  std::strcpy(address.sun_path, path.c_str());
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  // bind runs only when socket gave a descriptor, and it is bind that creates the entry in the
  // file system.
  const bool bound = fd >= 0 && bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
  // Closing the descriptor does not remove the entry, so the socket file stays behind for the
  // batch to meet.
  if (fd >= 0) close(fd);
  return bound;
}

}  // namespace

// Qt Test runs every private slot as a test. A slot named with _data fills the table for the slot
// of the same name, which then runs once for each row, and QFETCH reads the row's columns. The
// rows share nothing: each makes its own Sandbox, plants its files, runs the tool as a child and
// judges the exit code, the streams and the files left.
class CliBadInputTest : public QObject {
  Q_OBJECT

 private slots:
  // The rows must carry an int column "row", an index into BadDataFiles(), because that is what
  // badDataFile fetches.
  void badDataFile_data() { AddBadDataFileRows(); }

  // Two outcomes are possible. A row with a failure must give the one error line and leave the
  // tree as it was. A row without one must give a full report, with or without a warning, and
  // exactly one new file.
  void badDataFile() {
    QFETCH(int, row);
    // A copy, so the entry does not depend on how long the list it came from lives.
    const BadDataFile file = BadDataFiles()[static_cast<size_t>(row)];
    Sandbox box;
    QVERIFY(box.dir.isValid());
    file.make(box.input());
    // Taken after the odd file is planted and before the child starts, so a difference later is
    // the child's doing. It holds names only, not contents.
    const std::vector<std::string> inputs = FilesUnder(box.root());
    const ChildResult run = box.analyze(box.root() / "Results");
    // Logged ahead of the checks, so the measured memory and time are on record even when one of
    // them ends the row.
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
      // The first newline being the last character proves there is exactly one line. The prefix
      // test before it rules out empty stderr.
      QVERIFY2(run.err.rfind(prefix, 0) == 0 && run.err.find('\n') == run.err.size() - 1, run.describe().c_str());
      QVERIFY2(run.err.find(*file.warning) != std::string::npos, run.describe().c_str());
      // The ending is compared just before the final newline, at size - 1 - length. With an ending
      // of 5 characters and 11 characters on stderr it starts at 5 and covers 5 to 9. The size
      // test keeps this unsigned subtraction from wrapping round.
      QVERIFY2(
          run.err.size() > std::strlen(kWarningEnd) && run.err.compare(run.err.size() - 1 - std::strlen(kWarningEnd),
                                                                       std::strlen(kWarningEnd), kWarningEnd) == 0,
          run.describe().c_str());
    } else {
      QVERIFY2(run.err.empty(), run.describe().c_str());
    }
    const std::vector<std::string> lines = Lines(run.out);
    // Also makes lines[0] and lines.back() below valid, since a failed check leaves the test at
    // once.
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
    // FilesUnder sorts by bytes and 'R' comes before 'i', so with two files the one in Results is
    // at index 0 and the input at index 1. The count must hold before either is read.
    QCOMPARE(files.size(), size_t(2));
    QCOMPARE(files[1], std::string("in/subject.cry"));
    if (file.distanceFile) {
      QCOMPARE(files[0], "Results/" + *file.distanceFile);
    } else {
      // "Results/" has 8 characters, so a slash found from position 8 on would mean a subfolder.
      // The ending has 17, and 8 + 17 = 25 is the shortest name for which the substr start is
      // still past the folder.
      QVERIFY2(files[0].rfind("Results/", 0) == 0 && files[0].find('/', 8) == std::string::npos &&
                   files[0].size() >= 25 && files[0].substr(files[0].size() - 17) == ".DNorm.Polvec.txt",
               files[0].c_str());
    }
  }

  // The same files compared with a sound subject, as B and as A: compare warns
  // as analyze does, one line naming each doubtful file after the comparison,
  // or fails naming the file; it writes nothing.
  void badDataFileCompared_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("asB");
    const auto files = BadDataFiles();
    for (size_t i = 0; i < files.size(); ++i) {
      for (const bool asB : {true, false}) {
        // Each file gives two rows, one for each side. The values must have exactly the types of
        // the columns, hence the cast of the size_t index to int.
        QTest::addRow("%s as %s", files[i].name.c_str(), asB ? "B" : "A") << static_cast<int>(i) << asB;
      }
    }
  }

  // Only the position of the odd file changes between the two rows of a file; the expected failure
  // or warning is the same on both sides. Both files are in place before the list of names is
  // taken.
  void badDataFileCompared() {
    QFETCH(int, row);
    QFETCH(bool, asB);
    const BadDataFile file = BadDataFiles()[static_cast<size_t>(row)];
    Sandbox box;
    const fs::path good = box.root() / "in" / "good.cry";
    WriteGoodDataFile(good);
    file.make(box.input());
    const std::vector<std::string> inputs = FilesUnder(box.root());
    const fs::path a = asB ? good : box.input(), b = asB ? box.input() : good;
    const ChildResult run = RunChild({PolvecCliPath(), "compare", a.string(), b.string()},
                                     {.workDir = box.root() / "work", .timeout = std::chrono::seconds(60)});
    QVERIFY2(!run.timedOut && run.signal == 0, run.describe().c_str());
    // Checked ahead of the branches because it holds for both: unlike analyze, compare leaves no
    // distance file even when it succeeds.
    QCOMPARE(FilesUnder(box.root()), inputs);
    if (file.failure) {
      VerifyReportedError(run, box.input().string(), *file.failure);
      return;
    }
    QVERIFY2(run.exitCode == 0, run.describe().c_str());
    QVERIFY(run.out.rfind("Сравнение двух результатов семантического дифференциала\n", 0) == 0);
    if (!file.warning) {
      QVERIFY2(run.err.empty(), run.describe().c_str());
      return;
    }
    const std::vector<std::string> lines = Lines(run.err);
    // Lines has already dropped the newline, so the ending can be compared directly here, while
    // badDataFile has to step over it.
    QVERIFY2(lines.size() == 1 && lines[0].rfind("polvec-cli: " + box.input().string() + ": ", 0) == 0 &&
                 lines[0].find(*file.warning) != std::string::npos && lines[0].ends_with(kWarningEnd),
             run.describe().c_str());
  }

  // The same files in one batch: each doubtful one is analysed and listed in
  // warnings.txt with the sentence that analyze prints, in path order; the sound
  // ones are not. (The 100 MB files are left to the single runs above.)
  void badDataFilesInOneBatch() {
    Sandbox box;
    const auto files = BadDataFiles();
    // The pointers lead into the list above, which is const and outlives them. Copying or
    // rebuilding that list in between would leave them dangling.
    std::vector<std::pair<fs::path, const BadDataFile*>> made;
    for (size_t i = 0; i < files.size(); ++i) {
      char name[32];
      // Two digits make byte order equal to index order, so "made" is already in the order
      // expected of warnings.txt. This holds up to 100 files: "100.cry" would sort between
      // "10.cry" and "11.cry" and upset the match below.
      std::snprintf(name, sizeof name, "%02zu.cry", i);
      const fs::path path = box.root() / "in" / name;
      files[i].make(path);
      std::error_code ec;
      // With an error code the query answers false for a path that is missing or cannot be
      // examined, instead of throwing. Such a row stays out of "made" and so out of all the
      // counts.
      if (!fs::is_regular_file(path, ec)) continue;
      // 1 << 20 is 1048576 bytes, and a file of just that size is kept. A larger one must be
      // deleted, not merely skipped, because the batch is given the whole folder and would analyse
      // it uncounted.
      if (fs::file_size(path) > (1 << 20)) {
        fs::remove(path);
        continue;
      }
      made.emplace_back(path, &files[i]);
    }
    const fs::path out = box.root() / "out";
    const ChildResult run =
        RunChild({PolvecCliPath(), "batch", (box.root() / "in").string(), "--out", out.string(), "--no-xlsx"},
                 {.workDir = box.root() / "work", .timeout = std::chrono::seconds(120)});
    QVERIFY2(!run.timedOut && run.signal == 0, run.describe().c_str());
    std::vector<std::string> expected;  // the start of each line: the file, then words of its warning
    size_t failed = 0;
    for (const auto& [path, file] : made) {
      failed += file->failure.has_value();
      if (file->warning) expected.push_back(path.string() + ": ");
    }
    // A single failed file turns the exit code to 1, yet the batch must still have finished the
    // others: warnings.txt is checked in full either way.
    QVERIFY2(run.exitCode == (failed == 0 ? 0 : 1), run.describe().c_str());
    const std::vector<std::string> lines = Lines(ReadFileString(out / "warnings.txt"));
    QCOMPARE(lines.size(), expected.size());
    size_t n = 0;
    for (const auto& [path, file] : made) {
      // n moves on only for files with a warning, so lines[n] belongs to the n-th of them. The
      // equal counts checked above keep n inside both lists.
      if (!file->warning) continue;
      QVERIFY2(lines[n].rfind(expected[n], 0) == 0 && lines[n].find(*file->warning) != std::string::npos &&
                   lines[n].ends_with(kWarningEnd),
               lines[n].c_str());
      ++n;
    }
    // Failed files are left out of the total, since they gave no result to doubt. With 20 files
    // made, 4 failed and 6 doubtful, the text begins "6 of 16 data files".
    const std::string count = std::to_string(expected.size()) + " of " + std::to_string(made.size() - failed) +
                              " data files do not look like a subject's result (listed in " +
                              (out / "warnings.txt").string() + ")";
    QVERIFY2(run.err.find(count) != std::string::npos, run.describe().c_str());
  }

  // The Results folder and the files in it as they may be found (a missing one
  // is made: see cli_test). The message names the folder when it cannot be made,
  // else the distance file.
  void resultsFolder_data() {
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("reason");
    QTest::newRow("Results is a regular file") << "file"
                                               << "Not a directory";
    QTest::newRow("Results below a regular file") << "below file"
                                                  << "Not a directory";
    QTest::newRow("read-only Results folder") << "read-only"
                                              << "Permission denied";
    QTest::newRow("distance file's name taken by a folder") << "name-taken"
                                                            << "Is a directory";
  }

  // "named" is the path the error line must start with. It begins as the distance file and is
  // changed to the folder in the two rows where the folder itself cannot be made.
  void resultsFolder() {
    QFETCH(QString, setup);
    QFETCH(QString, reason);
    Sandbox box;
    const std::string distanceName = WriteGoodDataFile(box.input());
    fs::path results = box.root() / "Results";
    fs::path named = results / distanceName;
    std::vector<std::string> expectedFiles = {"in/subject.cry"};
    if (setup == "file" || setup == "below file") {
      results = box.root() / "ResultsFile";
      std::ofstream(results) << "kept";
      // Goes to the front because the list is compared with the sorted output of FilesUnder, where
      // "ResultsFile" comes before "in/subject.cry".
      expectedFiles.insert(expectedFiles.begin(), "ResultsFile");
      if (setup == "below file") results /= "sub";
      named = results;
    } else if (setup == "read-only") {
      // Without the write bit the folder can still be listed and entered, but no file can be
      // created in it.
      fs::permissions(results, fs::perms::owner_read | fs::perms::owner_exec);
      // Permission bits do not bind root, so the row tries a write of its own first. If that
      // succeeds the setup proves nothing and the row is skipped.
      std::ofstream probe(results / "probe");
      if (probe) {
        fs::permissions(results, fs::perms::owner_all);
        QSKIP(
            "permission bits do not stop this user (root): the regular-file row covers a Results that refuses writes");
      }
    } else if (setup == "name-taken") {
      // FilesUnder does not list folders, so the expected files stay the same and the last check
      // looks at this folder by itself.
      fs::create_directory(results / distanceName);
    }
    const ChildResult run = box.analyze(results);
    // Given back before the first check can leave the test, so that the sandbox can be cleaned up
    // whatever the child left in it.
    if (setup == "read-only") fs::permissions(results, fs::perms::owner_all);
    VerifyReportedError(run, named.string(), reason.toStdString());
    QCOMPARE(FilesUnder(box.root()), expectedFiles);
    // "kept" is 4 bytes long, so a size of 4 shows the file was neither emptied nor added to.
    if (setup == "file" || setup == "below file")
      QCOMPARE(QFile(QString::fromStdString((box.root() / "ResultsFile").string())).size(), 4);
    if (setup == "name-taken")
      QVERIFY(fs::is_directory(results / distanceName) && fs::is_empty(results / distanceName));
  }

  // A batch over a folder holding one sound subject (in/subject.cry) and what a
  // row plants beside it: never a hang; each failure one line of failures.txt
  // (exit 1); a file reached twice analysed once, under its first path in byte order.
  void oddBatchInput_data() {
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("failure");   // failures.txt's line, the path below the sandbox; "" for none
    QTest::addColumn<QString>("listedAs");  // the subject's file in summary.csv
    QTest::newRow("FIFO named .cry in the folder") << "fifo"
                                                   << "in/pipe.cry: not a regular file"
                                                   << "in/subject.cry";
    QTest::newRow("FIFO named on the command line") << "fifo named"
                                                    << "in/pipe.cry: not a regular file"
                                                    << "in/subject.cry";
    QTest::newRow("character device named .cry") << "device"
                                                 << "in/null.cry: not a regular file"
                                                 << "in/subject.cry";
    QTest::newRow("socket named .cry") << "socket"
                                       << "in/sock.cry: not a regular file"
                                       << "in/subject.cry";
    QTest::newRow("dangling link named .cry") << "dangling"
                                              << "in/gone.cry: No such file or directory"
                                              << "in/subject.cry";
    // 'a' sorts before 's', so the subject is expected under the name of the link and not under
    // that of the real file.
    QTest::newRow("link to the subject, sorted first") << "link"
                                                       << ""
                                                       << "in/again.cry";
    QTest::newRow("hard link to the subject") << "hard link"
                                              << ""
                                              << "in/again.cry";
    // The path through the link, in/loop.cry/subject.cry, would sort before in/subject.cry.
    // Expecting the plain path therefore also checks that the subject is not taken through the
    // link.
    QTest::newRow("link to the folder itself") << "folder link"
                                               << ""
                                               << "in/subject.cry";
    // Paths are listed as they were spelled, not normalised. '.' sorts before 's', so
    // in/./subject.cry comes first and gives the name.
    QTest::newRow("subject named twice") << "named twice"
                                         << ""
                                         << "in/./subject.cry";
    QTest::newRow("folder named twice") << "folder twice"
                                        << ""
                                        << "in/subject.cry";
    QTest::newRow("folder and its subject named") << "named and found"
                                                  << ""
                                                  << "in/subject.cry";
    QTest::newRow("folder inside a folder named") << "nested"
                                                  << ""
                                                  << "in/../in/subject.cry";
    QTest::newRow("unreadable subfolder (unprivileged user)") << "unreadable"
                                                              << "in/locked: cannot read the folder: Permission denied"
                                                              << "in/subject.cry";
  }

  // The setup word picks what is planted, what is named on the command line and as which user the
  // batch runs; the checks after the run are common to all rows. Unless a branch says otherwise,
  // the batch gets the folder "in" as its one input.
  void oddBatchInput() {
    QFETCH(QString, setup);
    QFETCH(QString, failure);
    QFETCH(QString, listedAs);
    Sandbox box;
    const fs::path in = box.root() / "in";
    const fs::path out = box.root() / "out";
    WriteGoodDataFile(in / "subject.cry");
    std::vector<std::string> args = {in.string()};
    ChildOptions options{.workDir = box.root(), .timeout = std::chrono::seconds(60)};
    // Covers both FIFO rows. Nobody ever opens the other end, so a batch that opened the FIFO for
    // plain reading would block until the deadline and show as timed out.
    if (setup.startsWith("fifo")) {
      QCOMPARE(mkfifo((in / "pipe.cry").c_str(), 0600), 0);
      if (setup == "fifo named") args = {(in / "subject.cry").string(), (in / "pipe.cry").string()};
    } else if (setup == "device") {
      if (mknod((in / "null.cry").c_str(), S_IFCHR | 0600, makedev(1, 3)) != 0) {
        QSKIP("this user may not make device nodes");
      }
    } else if (setup == "socket") {
      QVERIFY(MakeSocket(in / "sock.cry"));
    } else if (setup == "dangling") {
      fs::create_symlink("gone", in / "gone.cry");
    } else if (setup == "link") {
      fs::create_symlink("subject.cry", in / "again.cry");
    } else if (setup == "hard link") {
      // A hard link has no target to resolve: the two names can be recognised as one file only by
      // device and inode.
      fs::create_hard_link(in / "subject.cry", in / "again.cry");
    } else if (setup == "folder link") {
      // "." is resolved from the folder holding the link, so it leads back to "in" itself.
      // Following it without a check would go round in a loop.
      fs::create_directory_symlink(".", in / "loop.cry");
    } else if (setup == "named twice") {
      args = {(in / "subject.cry").string(), (in / "." / "subject.cry").string()};
    } else if (setup == "folder twice") {
      args = {in.string(), in.string()};
    } else if (setup == "named and found") {
      args = {(in / "subject.cry").string(), in.string()};
    } else if (setup == "nested") {
      args = {box.root().string(), (in / ".." / "in").string()};
    } else if (setup == "unreadable") {
      const auto uid = UnprivilegedUid();
      if (!uid) QSKIP("not run as root: no other user to run the batch as, and this user can read its own folders");
      fs::create_directories(in / "locked");
      // If the batch got into this folder after all, the file would appear as a second subject in
      // the summary.
      WriteGoodDataFile(in / "locked" / "hidden.cry");
      // The other user has to pass through the sandbox and "in" to reach the subject, so both are
      // opened to others for reading and entering. Only "locked" stays closed.
      const auto readable = fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec;
      fs::permissions(box.root(), readable);
      fs::permissions(in, readable);
      fs::permissions(in / "subject.cry", fs::perms::owner_all | fs::perms::others_read);
      fs::permissions(in / "locked", fs::perms::owner_all);
      // Made here and handed over with chown, because the other user has no right to create
      // anything in the sandbox itself.
      fs::create_directory(out);
      QCOMPARE(chown(out.c_str(), *uid, *uid), 0);
      options.runAsUid = uid;
    }
    std::vector<std::string> argv = {PolvecCliPath(), "batch", "--out", out.string(), "--no-xlsx"};
    argv.insert(argv.end(), args.begin(), args.end());
    const ChildResult run = RunChild(argv, options);
    // For the unprivileged run these codes are taken as the child not having started, for instance
    // because that user cannot reach the build folder. In the other rows they are not excused and
    // fail the checks below.
    if (options.runAsUid && run.exitCode >= 125 && run.exitCode <= 127)
      QSKIP("the unprivileged user cannot run the built program here");
    QVERIFY2(!run.timedOut && run.signal == 0, run.describe().c_str());
    const std::string failures = ReadFileString(out / "failures.txt");
    if (failure.isEmpty()) {
      QVERIFY2(run.exitCode == 0 && failures.empty(), run.describe().c_str());
    } else {
      QVERIFY2(run.exitCode == 1, run.describe().c_str());
      // The whole file is compared, so a second failure or any other extra line shows up too.
      QCOMPARE(failures, (box.root() / failure.toStdString()).string() + "\n");
    }
    // Comparing with a list of one checks two things at once: the path under which the subject is
    // listed, and that it was analysed a single time.
    QCOMPARE(SubjectsInSummary(out), std::vector<std::string>{(box.root() / listedAs.toStdString()).string()});
  }

  // A FIFO or a device named as the input of any command: refused at once, never waited for.
  void inputNotARegularFile_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("args");  // IN: the odd input
    QTest::newRow("analyze a FIFO") << "fifo" << QStringList{"analyze", "IN", "--results", "../Results"};
    QTest::newRow("analyze a character device") << "device" << QStringList{"analyze", "IN", "--results", "../Results"};
    QTest::newRow("compare a FIFO as B") << "fifo" << QStringList{"compare", "../in/subject.cry", "IN"};
    QTest::newRow("write-cry --input a FIFO")
        << "fifo" << QStringList{"write-cry", "--input", "IN", "--output", "made.cry"};
    QTest::newRow("write-cry --input a character device")
        << "device" << QStringList{"write-cry", "--input", "IN", "--output", "made.cry"};
  }
  void inputNotARegularFile() {
    QFETCH(QString, kind);
    QFETCH(QStringList, args);
    Sandbox box;
    WriteGoodDataFile(box.input());
    const fs::path odd = box.root() / "in" / "odd.cry";
    if (kind == "fifo") {
      QCOMPARE(mkfifo(odd.c_str(), 0600), 0);
    } else if (mknod(odd.c_str(), S_IFCHR | 0600, makedev(1, 5)) != 0) {  // the zero device: endless
      QSKIP("this user cannot make device nodes");
    }
    std::vector<std::string> argv = {PolvecCliPath()};
    for (const QString& a : args) argv.push_back(a == "IN" ? odd.string() : a.toStdString());
    // A shorter deadline than elsewhere: the tool has to refuse the input without reading it, so a
    // healthy run has no long work to do.
    const ChildResult run = RunChild(argv, {.workDir = box.root() / "work", .timeout = std::chrono::seconds(20)});
    QVERIFY2(!run.timedOut, "not waited for");
    VerifyReportedError(run, odd.string(), "not a regular file");
    // The write-cry rows name made.cry relative to "work", so an empty folder shows that the
    // output was not even begun.
    QVERIFY2(fs::is_empty(box.root() / "work") && fs::is_empty(box.root() / "Results"), "nothing written");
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
    // The distance file is there although the command failed: only the report was stopped by the
    // folder at its name. The folder itself is not listed, which is why it is checked separately
    // above.
    const std::vector<std::string> expected = {"Results/" + distanceName, "in/subject.cry"};
    QCOMPARE(FilesUnder(box.root()), expected);
  }
};

// Supplies main with a QCoreApplication, so no display is needed. The .moc include has to follow
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(CliBadInputTest)
#include "CliBadInputTest.moc"
