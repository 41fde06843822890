// Where the program's folders are: beside the program, or where polvec.ini
// names them; the named ones made on first use with the sample subjects, the
// ones beside the program never made, and a folder that cannot be made named.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "model/FileError.h"
#include "model/ProgramFolders.h"

using namespace polvec;
namespace fs = std::filesystem;

namespace {

// Creates or truncates the file, but not its folder, which must exist. QVERIFY returns from this
// helper only: a failed open marks the test as failed, yet the caller goes on. The file is closed
// on return, so the text can be read at once.
void WriteText(const QString& path, const QByteArray& text) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(text);
}

// Names only, sorted by QDir's default order, so a result can be compared with a literal list.
// Hidden entries are included so that a stray dot file shows up. A folder that does not exist
// gives an empty list as well.
QStringList Entries(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

}  // namespace

// Tests the two steps a program start goes through: LoadProgramFolders works out the paths from
// polvec.ini, then PrepareProgramFolders makes the folders on disk. Each test builds its own
// program folder under a QTemporaryDir, so nothing is shared between tests except the HOME
// variable, which folderSettings changes and puts back.
class ProgramFoldersTest : public QObject {
  Q_OBJECT

 private slots:
  void folderSettings_data() {
    QTest::addColumn<QByteArray>("ini");  // "-" for no polvec.ini
    QTest::addColumn<QString>("data");    // expected; PROGRAM and HOME stand for the folders
    QTest::addColumn<QString>("results");
    QTest::newRow("no polvec.ini") << QByteArray("-") << "PROGRAM/Data"
                                   << "PROGRAM/Results";
    QTest::newRow("no [Folders]") << QByteArray("[DataFile]\nKey=quibog\n") << "PROGRAM/Data"
                                  << "PROGRAM/Results";
    QTest::newRow("the package's: the user's home")
        << QByteArray("[Folders]\nData=~/Polvec/Data\nResults=~/Polvec/Results\n") << "HOME/Polvec/Data"
        << "HOME/Polvec/Results";
    // Data and Results are settled separately: the one not named keeps its place beside the
    // program.
    QTest::newRow("relative to the program") << QByteArray("[Folders]\nData=subjects\n") << "PROGRAM/subjects"
                                             << "PROGRAM/Results";
    QTest::newRow("absolute") << QByteArray("[Folders]\nResults=/srv/polvec/out\n") << "PROGRAM/Data"
                              << "/srv/polvec/out";
  }
  void folderSettings() {
    QFETCH(QByteArray, ini);
    QFETCH(QString, data);
    QFETCH(QString, results);
    QTemporaryDir root;
    const QString program = root.filePath("program");
    const QString home = root.filePath("home");
    QVERIFY(QDir().mkpath(program));
    if (ini != "-") WriteText(program + "/polvec.ini", ini);
    const QByteArray savedHome = qgetenv("HOME");
    // "~" is expected to follow HOME, so HOME must be set before the load and is restored right
    // after it, ahead of the checks that may return early. The home folder itself is not created
    // here.
    qputenv("HOME", QFile::encodeName(home));
    const ProgramFolders folders = LoadProgramFolders(program.toStdString());
    qputenv("HOME", savedHome);
    // Takes the text by value because replace() changes it in place. "HOME/Polvec/Data" becomes
    // the temporary root plus "/home/Polvec/Data".
    auto expected = [&](QString text) { return text.replace("PROGRAM", program).replace("HOME", home).toStdString(); };
    QCOMPARE(folders.Data.string(), expected(data));
    QCOMPARE(folders.Results.string(), expected(results));
    // The settings path is filled in even for the row that has no polvec.ini.
    QCOMPARE(folders.Settings.string(), (program + "/polvec.ini").toStdString());
    QCOMPARE(SettingsFileIn(program.toStdString()), folders.Settings);
  }

  // The user's folders are made once, Data with a copy of the samples; an
  // existing Data keeps what the user put there; the program folder is unchanged.
  void usersFoldersMadeOnFirstUse() {
    QTemporaryDir root;
    const QString program = root.filePath("program");
    QVERIFY(QDir().mkpath(program + "/Data"));
    WriteText(program + "/Data/sample.cry", "sample");
    // Neither "user" nor the folders in it exist yet, so the parent has to be made too.
    WriteText(program + "/polvec.ini", "[Folders]\nData=" + QFile::encodeName(root.filePath("user/Data")) +
                                           "\nResults=" + QFile::encodeName(root.filePath("user/Results")) + "\n");
    const ProgramFolders folders = LoadProgramFolders(program.toStdString());
    PrepareProgramFolders(folders, program.toStdString());
    QCOMPARE(Entries(root.filePath("user/Data")), QStringList{"sample.cry"});
    QCOMPARE(Entries(root.filePath("user/Results")), QStringList{});
    QFile copy(root.filePath("user/Data/sample.cry"));
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), QByteArray("sample"));
    copy.close();

    // The second start: the sample is deleted, a file of the user's is added and Results is gone.
    // Data still exists, so the sample must not return, while Results is made again.
    QVERIFY(QFile::remove(root.filePath("user/Data/sample.cry")));
    WriteText(root.filePath("user/Data/mine.cry"), "mine");
    QVERIFY(QDir(root.filePath("user/Results")).removeRecursively());
    PrepareProgramFolders(folders, program.toStdString());
    QCOMPARE(Entries(root.filePath("user/Data")), QStringList{"mine.cry"});
    QVERIFY(QFileInfo(root.filePath("user/Results")).isDir());
    // An exact list: it would also show a Results folder made beside the program by mistake.
    QCOMPARE(Entries(program), (QStringList{"Data", "polvec.ini"}));
    QCOMPARE(Entries(program + "/Data"), QStringList{"sample.cry"});
  }

  // Data and Results beside the program are the portable folder's own: never made.
  void foldersBesideTheProgramNeverMade() {
    QTemporaryDir program;
    // What counts is being named in polvec.ini, not the location: "elsewhere" lies in the program
    // folder and is made, while the unnamed Data is not.
    WriteText(program.filePath("polvec.ini"), "[Folders]\nResults=elsewhere\n");
    PrepareProgramFolders(LoadProgramFolders(program.path().toStdString()), program.path().toStdString());
    QCOMPARE(Entries(program.path()), (QStringList{"elsewhere", "polvec.ini"}));
  }

  void folderThatCannotBeMadeIsNamed() {
    QTemporaryDir root;
    WriteText(root.filePath("file"), "x");
    // A path below a plain file fails with "Not a directory" for every user, root included, which
    // a read-only folder would not ensure.
    const std::string folder = root.filePath("file/Results").toStdString();
    try {
      MakeFolderOnFirstUse(folder);
      QFAIL("a folder was made below a file");
    } catch (const FileError& e) {
      QCOMPARE(e.path(), folder);
      QCOMPARE(e.reason(), std::string("the folder cannot be made: Not a directory"));
    }
    // Missing parents are made in the same call.
    MakeFolderOnFirstUse(root.filePath("a/b/c").toStdString());
    QVERIFY(QFileInfo(root.filePath("a/b/c")).isDir());
  }
};

QTEST_MAIN(ProgramFoldersTest)
#include "ProgramFoldersTest.moc"
