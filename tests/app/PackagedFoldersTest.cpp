// The window as the installed package runs it: a read-only program folder
// without Data or Results, whose polvec.ini sends every user to ~/Polvec/Data
// and ~/Polvec/Results. Every command that reads or writes a folder starts its
// dialog in the user's folder, writes there, makes the folders on first use and
// leaves the program folder as it was; a user's folder that cannot be made is
// named in a message, and the command's dialog still opens.

#include <QDate>
#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>

#include "WindowFixture.h"
#include "app/collect/RatingsGrid.h"
#include "app/collect/SubjectCollection.h"
#include "app/collect/SubjectHeaderForm.h"
#include "app/group/GroupWindow.h"
#include "model/DataFile.h"
#include "model/RandomRatings.h"

namespace {

// A data file named `name` in `folder`, of the subject `code`.
QString WriteSubject(const QString& folder, const QString& name, const std::string& code, uint64_t seed) {
  // Makes missing parents too and succeeds when the folder is already there, so several subjects
  // can go into one folder.
  QDir().mkpath(folder);
  polvec::DataFileContent content;
  polvec::GenerateRandomRatings(content.Ratings, seed);
  // Nine header lines: date, code and full name, then three pairs of label and value.
  content.Header = {"05.06.2024", code, "Смирнова Ольга", "Возраст", "30", "Пол", "ж", "Стаж", "7"};
  const std::string bytes = polvec::BuildDataFileBytes(content, polvec::kDefaultDataFileKey);
  QFile file(folder + QLatin1Char('/') + name);
  // A short write counts as a failure just like a failed open. The run is aborted, since no later
  // check would mean anything without the file.
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()))
    qFatal("cannot write %s", qPrintable(file.fileName()));
  return file.fileName();
}

// Adds to the packaged layout a set of subjects that lie outside the user's folders. Reading them
// therefore makes nothing below ~/Polvec, and whatever appears there comes from the command under
// test. Drafts and kept versions get temporary folders of their own.
struct PackagedFixture : WindowFixture {
  QTemporaryDir drafts;
  QTemporaryDir versions;
  QString elsewhere;  // subjects outside every folder of the program's
  // Null until addCollection() is called, so a test that saves a subject or a blank form has to
  // call that first.
  SubjectCollection* collection = nullptr;

  PackagedFixture() : WindowFixture(FolderLayout::Packaged), elsewhere(folder.filePath("elsewhere")) {
    WriteSubject(elsewhere, "a.cry", "SUBJ-A", 1);
    WriteSubject(elsewhere, "b.cry", "SUBJ-B", 2);
    // Gives g0.cry to g2.cry with the codes G0 to G2, in a subfolder of their own so that a group
    // run does not pick up a.cry and b.cry.
    for (int i = 0; i < 3; ++i)
      WriteSubject(elsewhere + "/Группа", QStringLiteral("g%1.cry").arg(i), "G" + std::to_string(i), 10 + i);
  }
  // The New menu and the empty window's hint, as the program starts them.
  void addCollection() { collection = new SubjectCollection(window.get(), &dialogs, drafts.path(), versions.path()); }
  // Looked up afresh on each call and null when no grid is open, so tests can wait both for it to
  // appear and for it to go.
  RatingsGrid* grid() const { return window->findChild<RatingsGrid*>(); }
  SubjectHeaderForm* form() const { return window->findChild<SubjectHeaderForm*>(); }
  // Judges by the absence of the progress dialog, which also holds before a run, so ask only after
  // the group command was triggered.
  bool groupRunFinished() const { return !window->findChild<QProgressDialog*>("groupProgress"); }
};

}  // namespace

class PackagedFoldersTest : public QObject {
  Q_OBJECT

 private slots:
  // QtTest fills the table from the function ending in _data, then calls its namesake once for
  // each row, each time with a new fixture.
  void commandsUseTheUsersFolders_data();
  void commandsUseTheUsersFolders();
  void hintNamesTheUsersData();
  void folderThatCannotBeMadeIsNamed_data();
  void folderThatCannotBeMadeIsNamed();
};

void PackagedFoldersTest::commandsUseTheUsersFolders_data() {
  QTest::addColumn<QString>("command");
  QTest::addColumn<QString>("dialogFolder");  // Data or Results: where the command's dialog starts; "" for none
  QTest::addColumn<QStringList>("written");   // below ~/Polvec
  // The folder of a group run carries the day's date in ISO form, as in "Группа 2024-06-05".
  const QString group = "Results/Группа " + QDate::currentDate().toString(Qt::ISODate);
  QTest::newRow("Open") << "open"
                        << "Data" << QStringList{"Results/SUBJ-A.DNorm.Polvec.txt"};
  QTest::newRow("Random") << "random"
                          << "" << QStringList{"Results/Random.DNorm.Polvec.txt"};
  QTest::newRow("New, saved") << "new"
                              << "Data" << QStringList{"Data/NEW-01.cry", "Results/NEW-01.DNorm.Polvec.txt"};
  QTest::newRow("Edit ratings, saved as a new file") << "edit"
                                                     << "Data" << QStringList{"Data/fixed.cry"};
  // No dialog is expected, because the file is written back under the name it already has.
  QTest::newRow("Edit ratings, replacing the file") << "edit in place"
                                                    << "" << QStringList{"Data/old.cry"};
  QTest::newRow("blank form") << "blank form"
                              << "Results" << QStringList{"Results/form.pdf"};
  QTest::newRow("Compare with") << "compare"
                                << "Data" << QStringList{"Results/SUBJ-A.DNorm.Polvec.txt"};
  // One member's report, G1, stands for those of all three subjects.
  QTest::newRow("Group > Open folder") << "group"
                                       << "Data"
                                       << QStringList{group + "/summary.csv", group + "/summary.xlsx",
                                                      group + "/G1.DNorm.Polvec.txt"};
  QTest::newRow("Group > Export") << "group export"
                                  << "Results" << QStringList{"Results/table.xlsx"};
  QTest::newRow("Save > Analysis") << "save report"
                                   << "Results" << QStringList{"Results/report.rtf"};
  QTest::newRow("Save > Chart") << "save chart"
                                << "Results" << QStringList{"Results/chart.gif"};
}

void PackagedFoldersTest::commandsUseTheUsersFolders() {
  QFETCH(QString, command);
  QFETCH(QString, dialogFolder);
  QFETCH(QStringList, written);
  PackagedFixture f;
  // The common parent of Data and Results, that is ~/Polvec.
  const QString polvec = QFileInfo(f.dataFolder).path();
  QVERIFY(!QFileInfo::exists(polvec));  // made by the first command
  const bool withCollection = command == "new" || command.startsWith("edit") || command == "blank form";
  if (withCollection) f.addCollection();
  // The list of requests checked at the end. It holds file dialogs unless a branch below switches
  // it, as the group command does for its folder dialog.
  QList<FileDialogRequest>* requests = &f.dialogs.requests;

  if (command == "open") {
    f.open(f.elsewhere + "/a.cry");
  } else if (command == "random") {
    f.trigger("mmRandom");
  } else if (command == "new") {
    polvec::DataFileContent content;
    polvec::GenerateRandomRatings(content.Ratings, 3);
    content.Header = {"05.06.2024", "NEW-01", "Иванов Иван", "", "", "", "", "", ""};
    f.dialogs.answers << f.dataFolder + "/NEW-01.cry";
    QVERIFY(f.collection->saveSubject(f.window.get(), content, {}));
    QCOMPARE(requests->last().proposedName, QStringLiteral("NEW-01.cry"));
  } else if (command.startsWith("edit")) {
    // This helper makes the Data folder itself, so in the edit rows the folder exists before the
    // command runs.
    f.open(WriteSubject(f.dataFolder, "old.cry", "SUBJ-E", 4));
    // Forgets the requests made so far, so the checks at the end see only those of the edit. The
    // row that replaces the file demands an empty list.
    f.dialogs.requests.clear();
    f.trigger("mmEditRatings");
    // Editing takes two steps, first the header form and then the grid. Each opens from the event
    // loop, so the test waits for it instead of looking once.
    QTRY_VERIFY(f.form());
    f.form()->accept();
    QTRY_VERIFY(f.grid());
    RatingsTable* table = f.grid()->table();
    table->setCurrentCell(0, 0);
    // Cell (0, 0) shows rating (1, 1), as the matrix counts from 1. The key must differ from the
    // present rating or there would be no change to save: a 4 becomes 5, anything else becomes 4.
    QTest::keyClick(table, f.window->analysis()->Ratings.at(1, 1) == 4 ? '5' : '4');
    if (command == "edit") {
      f.dialogs.choices << 1;  // save as a new file
      f.dialogs.answers << f.dataFolder + "/fixed.cry";
    } else {
      f.dialogs.choices << 0;  // replace, the file as it was kept outside the folders
    }
    auto* save = f.grid()->findChild<QPushButton*>("save");
    QVERIFY(save && save->isEnabled());
    save->click();
    QTRY_VERIFY(!f.grid());
    // Replacing leaves exactly one kept copy of the old file; saving under a new name leaves none,
    // because the old file stays in place.
    QCOMPARE(QDir(f.versions.path()).entryList({"*.cry"}, QDir::Files).size(), command == "edit" ? 0 : 1);
  } else if (command == "blank form") {
    f.dialogs.answers << f.resultsFolder + "/form.pdf";
    f.collection->saveBlankForm();
  } else if (command == "compare") {
    f.open(f.elsewhere + "/a.cry");
    f.dialogs.requests.clear();
    f.dialogs.answers << f.elsewhere + "/b.cry";
    f.trigger("mmCompare");
    QVERIFY(f.window->comparison());
  } else if (command == "group" || command == "group export") {
    f.dialogs.folderAnswers << f.elsewhere + "/Группа";
    f.trigger("mmGroupOpen");
    // The run goes on after the trigger returns, so the wait is a generous minute.
    QTRY_VERIFY_WITH_TIMEOUT(f.groupRunFinished(), 60000);
    QVERIFY(f.window->findChild<GroupWindow*>());
    requests = &f.dialogs.folderRequests;
    if (command == "group export") {
      // Export asks for a file, so the check goes back to the file dialogs and leaves the folder
      // request of the run aside.
      requests = &f.dialogs.requests;
      f.dialogs.answers << f.resultsFolder + "/table.xlsx";
      f.trigger("mmGroupExport");
    }
  } else if (command == "save report") {
    f.open(f.elsewhere + "/a.cry");
    f.dialogs.requests.clear();
    f.dialogs.answers << f.resultsFolder + "/report.rtf";
    f.trigger("Analys1");
  } else if (command == "save chart") {
    f.open(f.elsewhere + "/a.cry");
    // Brings a factor plane to the front, so that there is a chart to save.
    f.trigger("mmFactors12");
    f.dialogs.requests.clear();
    f.dialogs.answers << f.resultsFolder + "/chart.gif";
    f.trigger("mmSaveChart");
  }

  // From here on the checks are the same for each row, whichever branch ran.
  QVERIFY2(f.dialogs.errors.isEmpty(), qPrintable(f.dialogs.errors.join('\n')));
  if (dialogFolder.isEmpty()) {
    QVERIFY(requests->isEmpty());
  } else {
    QVERIFY(!requests->isEmpty());
    // Only the last request counts, and it must start in the user's folder even where the answer
    // lay elsewhere, as with Open.
    QCOMPARE(requests->last().folder, polvec + '/' + dialogFolder);
  }
  for (const QString& file : written) QVERIFY2(QFileInfo(polvec + '/' + file).isFile(), qPrintable(file));
  // Both folders must exist even if the command wrote to one only: the blank form goes to Results,
  // yet Data has to be there too.
  QVERIFY(QFileInfo(f.dataFolder).isDir() && QFileInfo(f.resultsFolder).isDir());
  QCOMPARE(FolderListing(f.program), f.programAtStart);
}

void PackagedFoldersTest::hintNamesTheUsersData() {
  PackagedFixture f;
  f.addCollection();
  const QString hint = f.window->findChild<QLabel*>("emptyHint")->text();
  // The hint is rich text, so the path is sought as it stands there, with native separators and
  // HTML escapes.
  QVERIFY2(hint.contains(QDir::toNativeSeparators(f.dataFolder).toHtmlEscaped()), qPrintable(hint));
  QVERIFY(!hint.contains(f.program));
}

// ~/Polvec is a file, so neither user folder can be made.
void PackagedFoldersTest::folderThatCannotBeMadeIsNamed_data() {
  QTest::addColumn<QString>("command");
  QTest::addColumn<bool>("dialogOpens");  // a dialog follows the message, so the user can choose another folder
  QTest::newRow("Open") << "open" << true;
  QTest::newRow("Random") << "random" << false;
  QTest::newRow("New, saved") << "new" << true;
  QTest::newRow("Group > Open folder") << "group" << true;
}

void PackagedFoldersTest::folderThatCannotBeMadeIsNamed() {
  QFETCH(QString, command);
  QFETCH(bool, dialogOpens);
  PackagedFixture f;
  const QString polvec = QFileInfo(f.dataFolder).path();
  // An empty file takes the place of the folder, so making anything below it fails with "Not a
  // directory", the system's text expected further down.
  QFile blocker(polvec);
  QVERIFY(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  // Has to come after the blocker, so that the hint too meets the folder that cannot be made.
  f.addCollection();
  f.dialogs.errors.clear();  // the hint's own, at start
  if (command == "open") {
    // No answer is queued, so the dialog counts as cancelled, but its request is still recorded
    // for the check below.
    f.trigger("mmOpen");
  } else if (command == "random") {
    f.trigger("mmRandom");
    // The command stops at the message and leaves no subject in the window.
    QVERIFY(!f.window->analysis());
  } else if (command == "new") {
    polvec::DataFileContent content;
    polvec::GenerateRandomRatings(content.Ratings, 3);
    content.Header = {"05.06.2024", "NEW-01", "", "", "", "", "", "", ""};
    QVERIFY(!f.collection->saveSubject(f.window.get(), content, {}));  // cancelled in the dialog
  } else if (command == "group") {
    f.trigger("mmGroupOpen");
  }
  // Exactly one message, even though neither of the two folders can be made.
  QCOMPARE(f.dialogs.errors.size(), 1);
  const QString error = f.dialogs.errors.first();
  // Which folder is named depends on the command, so either is accepted.
  QVERIFY2(error.contains(polvec + "/Data") || error.contains(polvec + "/Results"), qPrintable(error));
  QVERIFY2(error.contains("the folder cannot be made: Not a directory"), qPrintable(error));
  // Open and New ask for a file and Group asks for a folder, so a request in either list counts as
  // the dialog.
  QCOMPARE(!f.dialogs.requests.isEmpty() || !f.dialogs.folderRequests.isEmpty(), dialogOpens);
  QCOMPARE(FolderListing(f.program), f.programAtStart);
}

QTEST_MAIN(PackagedFoldersTest)
#include "PackagedFoldersTest.moc"
