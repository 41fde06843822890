// The previous versions of corrected data files: kept whole under names that
// never collide, listed newest first with the file they came from, and nothing
// left of a version that could not be written.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "TestFiles.h"
#include "model/FileError.h"
#include "model/FileIdentity.h"
#include "model/PreviousVersions.h"

using namespace polvec;

class PreviousVersionsTest : public QObject {
  Q_OBJECT

 private slots:
  void versionsKeptAndListed() {
    QTemporaryDir root;
    const std::filesystem::path base(root.path().toStdString());
    const VersionFolder versions(base / "user" / "versions");
    QVERIFY(versions.list().empty());  // no folder yet
    const std::filesystem::path source = base / "Data" / "kuznetsova_teacher.cry";
    // Three versions of one file within a second, and one of another file.
    const VersionFolder::Entry a = versions.keep(source, "first\r\n");
    const VersionFolder::Entry b = versions.keep(source, std::string("second\0x", 8));
    const VersionFolder::Entry c = versions.keep(source, "third");
    versions.keep(base / "Data" / "orlov.cry", "orlov");
    QVERIFY(a.File != b.File && b.File != c.File && a.File != c.File);
    QVERIFY2(a.File.filename().string().starts_with("kuznetsova_teacher-"), a.File.c_str());
    QCOMPARE(a.File.extension().string(), std::string(".cry"));
    QCOMPARE(ReadFileBytes(b.File), QByteArray("second\0x", 8));
    QCOMPARE(a.Source, source);

    std::vector<VersionFolder::Entry> listed = versions.list();
    QCOMPARE(listed.size(), size_t(4));
    for (size_t i = 1; i < listed.size(); ++i) QVERIFY(listed[i - 1].KeptAt >= listed[i].KeptAt);
    size_t ofSource = 0;
    for (const auto& entry : listed) ofSource += entry.Source == source;
    QCOMPARE(ofSource, size_t(3));

    // A version whose note was lost is still listed, as of unknown origin.
    std::filesystem::remove(std::filesystem::path(c.File).replace_extension(".json"));
    listed = versions.list();
    QCOMPARE(listed.size(), size_t(4));
    const auto lost = std::find_if(listed.begin(), listed.end(), [&](const auto& e) { return e.File == c.File; });
    QVERIFY(lost != listed.end() && lost->Source.empty() && !lost->KeptAt.empty());
  }

  void versionThatCannotBeWrittenLeavesNothing() {
    QTemporaryDir root;
    // A file in the folder's place.
    const VersionFolder blocked(std::filesystem::path(root.path().toStdString()) / "file" / "versions");
    QVERIFY(QFile(root.filePath("file")).open(QIODevice::WriteOnly));
    QVERIFY_THROWS_EXCEPTION(FileError, blocked.keep("/data/x.cry", "bytes"));
    if (::geteuid() == 0) QSKIP("root writes into a read-only folder");
    const std::filesystem::path folder = std::filesystem::path(root.path().toStdString()) / "versions";
    std::filesystem::create_directories(folder);
    ::chmod(folder.c_str(), 0500);
    const VersionFolder versions(folder);
    QVERIFY_THROWS_EXCEPTION(FileError, versions.keep("/data/x.cry", "bytes"));
    ::chmod(folder.c_str(), 0700);
    QVERIFY(std::filesystem::is_empty(folder));
  }

  void changeStampTellsAChangedFile() {
    QTemporaryDir root;
    const std::filesystem::path file = std::filesystem::path(root.path().toStdString()) / "a.cry";
    QCOMPARE(FileChangeStamp(file), std::string());
    QFile f(QString::fromStdString(file.string()));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("abc");
    f.close();
    const std::string first = FileChangeStamp(file);
    QVERIFY(!first.empty());
    QCOMPARE(FileChangeStamp(file), first);
    // Rewritten in place with bytes of the same size: told by the time, to the nanosecond.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("xyz");
    f.close();
    const timespec times[2] = {{0, UTIME_OMIT}, {1700000000, 123456789}};
    QCOMPARE(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    const std::string rewritten = FileChangeStamp(file);
    QVERIFY(rewritten != first);
    const timespec later[2] = {{0, UTIME_OMIT}, {1700000000, 123456790}};
    QCOMPARE(::utimensat(AT_FDCWD, file.c_str(), later, 0), 0);
    const std::string touched = FileChangeStamp(file);
    QVERIFY(touched != rewritten);
    // Replaced by another file under the name (a new inode), its time and size set alike.
    const std::filesystem::path other = file.parent_path() / "b.cry";
    std::filesystem::copy_file(file, other);
    QCOMPARE(::utimensat(AT_FDCWD, other.c_str(), later, 0), 0);
    std::filesystem::rename(other, file);
    QVERIFY(FileChangeStamp(file) != touched);
  }
};

QTEST_GUILESS_MAIN(PreviousVersionsTest)
#include "PreviousVersionsTest.moc"
