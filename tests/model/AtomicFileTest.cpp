// The atomic writer's permissions and temporary names: a file the user made
// private stays private when it is written again, a new one gets what the umask
// gives, the umask itself is never touched (other threads create files), and a
// run clears only the leftovers of its own machine.

#include <sys/stat.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <thread>

#include "model/AtomicFile.h"
#include "model/TemporaryFileName.h"

using namespace polvec;
namespace fs = std::filesystem;

Q_DECLARE_METATYPE(std::string)

namespace {

// The umask as the kernel shows it, read without setting it.
mode_t UmaskNow() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
  }
  return 07777;  // not shown: the tests that need it fail
}

mode_t ModeOf(const fs::path& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 07777;
}

// A process id that no process has: above the kernel's largest.
std::string GonePid() {
  long pidMax = 4194304;
  std::ifstream("/proc/sys/kernel/pid_max") >> pidMax;
  return std::to_string(pidMax + 1);
}

// This machine's temporary name for `name` written by process `pid`.
std::string OwnTemporary(const std::string& name, const std::string& pid) {
  std::string prefix = TemporaryNamePrefix(name);  // ends with this process's id and "-"
  prefix.erase(prefix.rfind('-', prefix.size() - 2) + 1);
  return prefix + pid + "-Ab3dE9";
}

}  // namespace

class AtomicFileTest : public QObject {
  Q_OBJECT

 private slots:
  void staleTemporaries_data() {
    QTest::addColumn<std::string>("name");
    QTest::addColumn<int>("hoursUnchanged");
    QTest::addColumn<bool>("stale");
    const std::string gone = GonePid();
    const std::string own = std::to_string(::getpid());
    QTest::newRow("this machine, process gone") << OwnTemporary("summary.csv", gone) << 0 << true;
    QTest::newRow("this machine, process gone, the target named like a temporary")
        << OwnTemporary("a.polvec-x-1-abcdef", gone) << 0 << true;
    QTest::newRow("this machine, process 1 runs") << OwnTemporary("summary.csv", "1") << 48 << false;
    QTest::newRow("this machine, this process") << OwnTemporary("summary.csv", own) << 48 << false;
    // On a shared folder another machine's batch may still be writing.
    QTest::newRow("another machine, process gone here")
        << ".summary.csv.polvec-other-host.lab-" + gone + "-Ab3dE9" << 48 << false;
    QTest::newRow("no machine between mark and id") << ".summary.csv.polvec--" + gone + "-Ab3dE9" << 48 << false;
    // The earlier form names no machine: a leftover only once nothing has written to it for a day.
    QTest::newRow("earlier form, process gone, a day unchanged")
        << ".summary.csv.polvec-" + gone + "-Ab3dE9" << 25 << true;
    QTest::newRow("earlier form, process gone, written an hour ago")
        << ".summary.csv.polvec-" + gone + "-Ab3dE9" << 1 << false;
    QTest::newRow("earlier form, process 1 runs") << std::string(".summary.csv.polvec-1-Ab3dE9") << 48 << false;
    QTest::newRow("five letters") << ".summary.csv.polvec-" + gone + "-Ab3dE" << 48 << false;
    QTest::newRow("a letter not of the writer's") << ".summary.csv.polvec-" + gone + "-Ab3d_9" << 48 << false;
    QTest::newRow("not hidden") << "summary.csv.polvec-" + gone + "-Ab3dE9" << 48 << false;
    QTest::newRow("id too long") << std::string(".summary.csv.polvec-1234567890-Ab3dE9") << 48 << false;
  }
  void staleTemporaries() {
    QFETCH(std::string, name);
    QFETCH(int, hoursUnchanged);
    QFETCH(bool, stale);
    QCOMPARE(IsStaleTemporaryFileName(name, std::time(nullptr) - std::time_t{hoursUnchanged} * 3600), stale);
  }

  // The temporary carries this machine's name and stays within a file name's 255 bytes.
  void temporaryNames_data() {
    QTest::addColumn<std::string>("name");
    QTest::newRow("short") << std::string("summary.xlsx");
    QTest::newRow("255 bytes") << std::string(255, 'x');
    std::string cyrillic;
    for (int i = 0; i < 118; ++i) cyrillic += "ж";
    QTest::newRow("253 bytes of Cyrillic and a suffix") << cyrillic + ".DNorm.Polvec.txt";
  }
  void temporaryNames() {
    QFETCH(std::string, name);
    QTemporaryDir dir;
    const fs::path target = fs::path(dir.path().toStdString()) / name;
    char host[256] = {};
    QCOMPARE(::gethostname(host, sizeof host - 1), 0);
    {
      AtomicOutputFile file(target);
      const std::string temporary = file.temporaryPath().filename().string();
      QVERIFY2(temporary.size() <= 255, temporary.c_str());
      QVERIFY2(temporary.find(".polvec-" + std::string(host).substr(0, 64) + "-" + std::to_string(::getpid()) + "-") !=
                   std::string::npos,
               temporary.c_str());
      QVERIFY(!IsStaleTemporaryFileName(temporary, std::time(nullptr)));  // this process's: live
      file.write("x");
      file.commit();
    }
    QVERIFY(fs::is_regular_file(target));
    WriteFileAtomically(target, "y");
    QCOMPARE(fs::file_size(target), uintmax_t{1});
  }

  // chmod 600 (or 640, or 444) of an output holds when it is written again, by
  // every writer; a new file gets the umask's mode, and so does one written
  // over a link, which is replaced. The batch's unflushed writes give a free
  // name its file in one step, and fall back on the rename where the name is
  // taken.
  void modesCarryOver_data() {
    QTest::addColumn<int>("writer");   // 0: piece by piece; 1: at once; 2: at once, unflushed (a batch's)
    QTest::addColumn<int>("earlier");  // -1: none; -2: a link to a 0600 file
    for (const int writer : {0, 1, 2}) {
      const char* name = writer == 0 ? "piece by piece" : writer == 1 ? "at once" : "unflushed";
      QTest::addRow("%s, over 0600", name) << writer << 0600;
      QTest::addRow("%s, over 0640", name) << writer << 0640;
      QTest::addRow("%s, over 0444", name) << writer << 0444;
      QTest::addRow("%s, over 0666", name) << writer << 0666;
      QTest::addRow("%s, new", name) << writer << -1;
      QTest::addRow("%s, over a link", name) << writer << -2;
    }
  }
  void modesCarryOver() {
    QFETCH(int, writer);
    QFETCH(int, earlier);
    QTemporaryDir dir;
    const fs::path folder(dir.path().toStdString());
    const fs::path target = folder / "summary.csv";
    const fs::path linked = folder / "linked.csv";
    if (earlier >= 0) {
      std::ofstream(target) << "earlier";
      QCOMPARE(::chmod(target.c_str(), static_cast<mode_t>(earlier)), 0);
    } else if (earlier == -2) {
      std::ofstream(linked) << "earlier";
      QCOMPARE(::chmod(linked.c_str(), 0600), 0);
      fs::create_symlink(linked, target);
    }
    if (writer == 0) {
      AtomicOutputFile file(target);
      file.write("new");
      file.commit();
    } else {
      WriteFileAtomically(target, "new", {.flush = writer == 1});
    }
    const mode_t expected = earlier >= 0 ? static_cast<mode_t>(earlier) : 0666 & ~UmaskNow();
    QCOMPARE(ModeOf(target), expected);
    QVERIFY(fs::is_regular_file(fs::symlink_status(target)));
    std::string bytes;
    std::getline(std::ifstream(target), bytes);
    QCOMPARE(bytes, std::string("new"));
    if (earlier == -2) QCOMPARE(ModeOf(linked), mode_t{0600});
    // Nothing else in the folder: no temporary left beside the file.
    QCOMPARE(static_cast<int>(std::distance(fs::directory_iterator(folder), fs::directory_iterator())),
             earlier == -2 ? 2 : 1);
  }

  // The writer reads the umask and never sets it: a moment's 0 while it wrote
  // would let another thread's new file be readable by everyone.
  void umaskIsNeverChanged() {
    const mode_t before = UmaskNow();
    QVERIFY(before != 07777);
    QTemporaryDir dir;
    const fs::path folder(dir.path().toStdString());
    std::atomic<bool> done{false};
    std::atomic<int> changes{0};
    std::thread watcher([&] {
      while (!done.load()) {
        if (UmaskNow() != before) changes.fetch_add(1);
      }
    });
    for (int i = 0; i < 3000; ++i) {
      AtomicOutputFile file(folder / ("t" + std::to_string(i % 10)), {.flush = false});
      file.write("x");
      file.commit();
      WriteFileAtomically(folder / ("w" + std::to_string(i % 10)), "y", {.flush = false});
    }
    done.store(true);
    watcher.join();
    QCOMPARE(changes.load(), 0);
    QCOMPARE(UmaskNow(), before);
  }
};

QTEST_GUILESS_MAIN(AtomicFileTest)
#include "AtomicFileTest.moc"
