// The Group menu through the window: a folder of a few hundred subjects (and a
// file that is no data file, a FIFO and a link to a subject) analysed in the background with the batch engine,
// the table sorted, searched, opened from and exported, and a run cancelled
// half-way that leaves the finished subjects and no temporary file.

#include <sys/stat.h>

#include <QDirIterator>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTableView>
#include <QTest>

#include "TestFiles.h"
#include "WindowFixture.h"
#include "analysis/DataCommands.h"
#include "app/group/BackgroundGroupRun.h"
#include "app/group/GroupController.h"
#include "app/group/GroupTableModel.h"
#include "app/group/GroupWindow.h"
#include "batch/OutFolderLock.h"
#include "model/DataFile.h"
#include "model/RandomRatings.h"

namespace {

constexpr int kSubjects = 300;

// Subject i: code "G" + i, a Cyrillic name, ratings from seed i.
void WriteGroup(const QString& folder, int count) {
  QDir().mkpath(folder);
  for (int i = 0; i < count; ++i) {
    polvec::DataFileContent content;
    polvec::GenerateRandomRatings(content.Ratings, static_cast<uint64_t>(i) + 1);
    const std::string code = "G" + std::to_string(1000 + i);
    content.Header = {"05.06.2024", code,   (i % 2 ? "Смирнова Ольга " : "Кузнецов Иван ") + std::to_string(i),
                      "Возраст",    "30",   "Пол",
                      "ж",          "Стаж", "7"};
    QFile file(folder + QStringLiteral("/s%1.cry").arg(i, 4, 10, QChar('0')));
    QVERIFY(file.open(QIODevice::WriteOnly));
    const std::string bytes = polvec::BuildDataFileBytes(content, polvec::kDefaultDataFileKey);
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
  }
}

// Hidden (temporary) files and the visible ones of a results folder.
QStringList Hidden(const QString& folder) {
  return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot).filter(QRegularExpression("^\\."));
}

}  // namespace

class GroupCommandTest : public QObject {
  Q_OBJECT

 private:
  WindowFixture f_;
  QString group_;

  GroupWindow* groupWindow() const { return f_.window->findChild<GroupWindow*>(QStringLiteral("GroupWindow")); }
  // The last run's folder of the group named `name`.
  QString resultsFolder(const QString& name) const {
    const QStringList folders = QDir(f_.folder.filePath("Results")).entryList({name + " *"}, QDir::Dirs);
    return folders.isEmpty() ? QString() : f_.folder.filePath("Results/" + folders.last());
  }
  bool runFinished() const { return f_.window->findChild<QProgressDialog*>("groupProgress") == nullptr; }

 private slots:
  void initTestCase() {
    group_ = f_.folder.filePath("Отдел продаж");
    WriteGroup(group_, kSubjects);
    QFile broken(group_ + "/broken.cry");
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write(QByteArray(2 << 20, 'A'));  // one line of 2 MiB after unscrambling
    broken.close();
    // A FIFO named like a data file is a failure, never waited for; a link to a
    // subject of the group is that subject, analysed once.
    QCOMPARE(mkfifo(QFile::encodeName(group_ + "/pipe.cry").constData(), 0600), 0);
    QVERIFY(QFile::link(group_ + "/s0000.cry", group_ + "/z-again.cry"));
    f_.dialogs.folderAnswers << group_;
    f_.trigger("mmGroupOpen");
    const auto* progress = f_.window->findChild<QProgressDialog*>("groupProgress");
    QVERIFY(progress != nullptr);
    // Its title whole, and inside the screen.
    const QRect screen = f_.window->screen()->availableGeometry();
    QVERIFY(progress->width() > progress->fontMetrics().horizontalAdvance(progress->windowTitle()));
    QVERIFY(screen.contains(progress->geometry()));
    QTRY_VERIFY_WITH_TIMEOUT(runFinished(), 120000);
    QVERIFY(groupWindow() && groupWindow()->isVisible());
    QVERIFY(screen.contains(groupWindow()->geometry()));
  }

  void groupMenuFollowsSave() {
    QStringList menus;
    for (QAction* action : f_.window->menuBar()->actions()) {
      menus << (action->menu() ? action->menu()->objectName() : action->objectName());
    }
    QCOMPARE(menus.indexOf("mmGroup"), menus.indexOf("mmSaveData") + 1);
  }

  void resultsAreTheBatchFiles() {
    const QString out = resultsFolder("Отдел продаж");
    QCOMPARE(QDir(out).dirName(), "Отдел продаж " + QDate::currentDate().toString(Qt::ISODate));
    QCOMPARE(QDir(out).entryList({"*.DNorm.Polvec.txt"}, QDir::Files).size(), kSubjects);
    QCOMPARE(ReadFileBytes(out + "/summary.csv").count('\n'), 1 + kSubjects * 32);
    QVERIFY(ReadFileBytes(out + "/summary.xlsx").startsWith("PK"));
    const QByteArray failed = ReadFileBytes(out + "/failures.txt");
    QVERIFY(failed.startsWith((group_ + "/broken.cry: ").toUtf8()));
    QVERIFY(failed.endsWith("\n" + (group_ + "/pipe.cry: not a regular file\n").toUtf8()));
    QVERIFY(QFile::exists(out + "/warnings.txt"));  // the same engine: written, and empty for a sound group
    QCOMPARE(ReadFileBytes(out + "/warnings.txt"), QByteArray());
    // The group description of the analysed subjects, with the failed file counted.
    const QJsonObject group = QJsonDocument::fromJson(ReadFileBytes(out + "/group.json")).object();
    QCOMPARE(group.value("subjects").toInt(-1), kSubjects);
    QCOMPARE(group.value("failed").toInt(-1), 2);
    QCOMPARE(group.value("concepts").toArray().size(), 32);
    QVERIFY(ReadFileBytes(out + "/group.rtf").startsWith("{\\rtf1"));
    QCOMPARE(Hidden(out), QStringList());
    // The failure is listed below the table with its reason.
    const QString failures = groupWindow()->findChild<QPlainTextEdit*>("groupFailures")->toPlainText();
    QVERIFY(failures.startsWith(group_ + "/broken.cry: "));
    QVERIFY(groupWindow()->findChild<QPlainTextEdit*>("groupFailures")->isVisible());
  }

  void tableHoldsEverySubjectInPathOrder() {
    QTableView* table = groupWindow()->table();
    QCOMPARE(table->model()->rowCount(), kSubjects);
    // s0007.cry against a single analysis of the same file.
    polvec::SubjectAnalysis a;
    polvec::AnalyzeDataFile(polvec::LoadDataFile((group_ + "/s0007.cry").toStdString(), polvec::kDefaultDataFileKey),
                            polvec::AnalysisSettings(), a);
    const QAbstractItemModel* m = table->model();
    QCOMPARE(m->index(7, GroupTableModel::Code).data().toString(), QString("G1007"));
    QCOMPARE(m->index(7, GroupTableModel::Name).data().toString(), QString::fromStdString(a.Subject.FullName));
    QCOMPARE(m->index(7, GroupTableModel::F2Mean).data(GroupTableModel::SortRole).toDouble(),
             static_cast<double>(a.Results.FactorMean[1]));
    QCOMPARE(m->index(7, GroupTableModel::F3SD).data(GroupTableModel::SortRole).toDouble(),
             static_cast<double>(a.Results.FactorSD[2]));
  }

  void sortsByNumberAndSearchesCodeAndName() {
    QTableView* table = groupWindow()->table();
    const QAbstractItemModel* m = table->model();
    table->sortByColumn(GroupTableModel::F1Mean, Qt::DescendingOrder);
    for (int r = 1; r < m->rowCount(); ++r) {
      QVERIFY(m->index(r - 1, GroupTableModel::F1Mean).data(GroupTableModel::SortRole).toDouble() >=
              m->index(r, GroupTableModel::F1Mean).data(GroupTableModel::SortRole).toDouble());
    }
    auto* search = groupWindow()->findChild<QLineEdit*>("groupSearch");
    search->setText("g101");  // codes G1010 .. G1019, any case
    QCOMPARE(m->rowCount(), 10);
    search->setText("ОЛЬГА 29");  // names "Смирнова Ольга 29", "... 290" ... "299"
    QCOMPARE(m->rowCount(), 6);
    search->clear();
    QCOMPARE(m->rowCount(), kSubjects);
    table->sortByColumn(GroupTableModel::Code, Qt::AscendingOrder);
  }

  void enterOpensTheSubjectAsOpenDoes() {
    QTableView* table = groupWindow()->table();
    table->setFocus();
    table->setCurrentIndex(table->model()->index(42, 0));
    QTest::keyClick(table, Qt::Key_Return);
    QVERIFY(f_.window->analysis() != nullptr);
    QCOMPARE(QString::fromStdString(f_.window->analysis()->Subject.Code), QString("G1042"));
    QVERIFY(f_.report()->toPlainText().contains("G1042"));
    // The menus of a freshly opened subject: the chart to be drawn, the report to be saved.
    QVERIFY(f_.find<QMenu>("mmChart")->isEnabled() && f_.find<QMenu>("mmSaveData")->isEnabled());
    QVERIFY(!f_.find("mmAnalys")->isEnabled());
    QCOMPARE(f_.panel()->currentWidget(), f_.report());
    // Open writes the distance file into Results, as for a file chosen in the dialog.
    QVERIFY(QFile::exists(f_.folder.filePath("Results/G1042.DNorm.Polvec.txt")));
    QVERIFY(groupWindow()->isVisible());
    // A double click on another row opens that one.
    table->scrollTo(table->model()->index(3, GroupTableModel::Name));
    const QRect cell = table->visualRect(table->model()->index(3, GroupTableModel::Name));
    // A double click as the window system sends it: press, release, then the second press as a double click.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(QString::fromStdString(f_.window->analysis()->Subject.Code), QString("G1003"));
  }

  void exportsTheShownTable_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("workbook") << "table.xlsx";
    QTest::newRow("CSV") << "table.csv";
  }
  void exportsTheShownTable() {
    QFETCH(QString, name);
    groupWindow()->findChild<QLineEdit*>("groupSearch")->setText("G102");
    const QString path = f_.folder.filePath(name);
    f_.dialogs.answers << path;
    f_.trigger("mmGroupExport");
    QVERIFY(f_.dialogs.errors.isEmpty());
    QVERIFY(f_.window->statusBar()->currentMessage().endsWith(QDir::toNativeSeparators(path)));
    const QByteArray bytes = ReadFileBytes(path);
    if (name.endsWith(".csv")) {
      // The user's locale here is C: "," between fields, "." in numbers.
      QVERIFY(
          bytes.startsWith("\xEF\xBB\xBF"
                           "file,output_name,code,name,date,"));
      QCOMPARE(bytes.count('\n'), 1 + 10);
      QVERIFY(bytes.contains(",G1025,G1025,"));
    } else {
      QVERIFY(bytes.startsWith("PK"));
    }
    groupWindow()->findChild<QLineEdit*>("groupSearch")->clear();
  }

  void cancelHalfWayKeepsTheFinishedSubjects() {
    const QString big = f_.folder.filePath("big");
    WriteGroup(big, 1500);
    f_.window->group()->setGroupThreads(1);  // slow enough to stop half-way
    f_.window->group()->openGroupFolder(big);
    auto* progress = f_.window->findChild<QProgressDialog*>("groupProgress");
    QVERIFY(progress);
    QTRY_VERIFY_WITH_TIMEOUT(progress->value() >= 50, 60000);
    // A batch into the folder the window writes is refused, and writes nothing there.
    const QString writing = resultsFolder("big");
    QProcess batch;
    batch.start(QStringLiteral(POLVEC_BIN_DIR "/polvec-cli"), {"batch", group_, "--out", writing, "--group-report"});
    QVERIFY(batch.waitForFinished(60000));
    QCOMPARE(batch.exitCode(), 2);
    QCOMPARE(QString::fromUtf8(batch.readAllStandardError()),
             "polvec-cli batch: another batch is writing into " + writing +
                 "; choose another --out, or start this one when that one is done\n");
    QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(runFinished(), 60000);
    const int analysed = groupWindow()->table()->model()->rowCount();
    QVERIFY2(analysed >= 50 && analysed < 1500, qPrintable(QString::number(analysed)));
    const QString out = resultsFolder("big");
    QVERIFY(!out.isEmpty());
    QCOMPARE(QDir(out).entryList({"*.DNorm.Polvec.txt"}, QDir::Files).size(), analysed);
    QCOMPARE(ReadFileBytes(out + "/summary.csv").count('\n'), 1 + analysed * 32);
    QVERIFY(ReadFileBytes(out + "/summary.xlsx").startsWith("PK"));
    QCOMPARE(ReadFileBytes(out + "/failures.txt"),
             QStringLiteral("The batch was interrupted: %1 of 1500 data files were not started.\n")
                 .arg(1500 - analysed)
                 .toUtf8());
    QCOMPARE(QJsonDocument::fromJson(ReadFileBytes(out + "/group.json")).object().value("subjects").toInt(-1),
             analysed);
    QCOMPARE(Hidden(out), QStringList());
    QVERIFY(groupWindow()->findChild<QLabel*>("groupSummary")->text().contains("cancelled"));
  }

  // The window's run into a folder another batch holds: one sentence naming the
  // folder, nothing written; the lock file goes with the lock.
  void groupRunIntoALockedFolder() {
    const QString out = f_.folder.filePath("Results/held");
    QVERIFY(QDir().mkpath(out));
    const auto entries = [&] {
      return QDir(out).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    };
    {
      const polvec::batch::OutFolderLock lock(std::filesystem::path(QFile::encodeName(out).toStdString()));
      QVERIFY(lock.held());
      BackgroundGroupRun run(group_, std::filesystem::path(QFile::encodeName(out).toStdString()),
                             std::string(polvec::kDefaultDataFileKey), 1);
      QSignalSpy finished(&run, &BackgroundGroupRun::finished);
      QVERIFY(finished.wait(60000));
      QCOMPARE(run.error(), "Another batch is writing into " + out + ": the group's files were not written");
      QCOMPARE(entries(), QStringList{".polvec-batch.lock"});
    }
    QCOMPARE(entries(), QStringList());
  }

  void secondRunOfAGroupGetsItsOwnFolder() {
    f_.window->group()->setGroupThreads(0);
    f_.window->group()->openGroupFolder(group_);
    QTRY_VERIFY_WITH_TIMEOUT(runFinished(), 120000);
    QStringList runs = QDir(f_.folder.filePath("Results")).entryList({"Отдел продаж *"}, QDir::Dirs);
    QCOMPARE(runs.size(), 2);
    QVERIFY(runs.last().endsWith(" (2)"));
  }

  // Where the run's folder cannot go: a file of its name is passed over; a
  // Results folder that is not there (beside the program, never made) stops the
  // run before it starts, with a message naming the folder.
  void runFolderInTheWay_data() {
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("error");  // "" for a run into the next free name
    QTest::newRow("a file of the run's name") << "file"
                                              << "";
    QTest::newRow("no Results folder") << "no results"
                                       << "the folder cannot be made: No such file or directory";
  }
  void runFolderInTheWay() {
    QFETCH(QString, setup);
    QFETCH(QString, error);
    WindowFixture f;
    const QString group = f.folder.filePath("Отдел кадров");
    WriteGroup(group, 2);
    const QString run = f.resultsFolder + "/Отдел кадров " + QDate::currentDate().toString(Qt::ISODate);
    if (setup == "file") {
      QFile file(run);
      QVERIFY(file.open(QIODevice::WriteOnly));
    } else {
      QVERIFY(QDir(f.resultsFolder).removeRecursively());
    }
    f.window->group()->openGroupFolder(group);
    QTRY_VERIFY_WITH_TIMEOUT(!f.window->findChild<QProgressDialog*>("groupProgress"), 60000);
    if (error.isEmpty()) {
      QVERIFY2(f.dialogs.errors.isEmpty(), qPrintable(f.dialogs.errors.join('\n')));
      QCOMPARE(QDir(run + " (2)").entryList({"*.DNorm.Polvec.txt"}, QDir::Files).size(), 2);
    } else {
      QCOMPARE(f.dialogs.errors, QStringList{run + "\n\n" + error});
      QVERIFY(!QFileInfo::exists(f.resultsFolder));
    }
  }
};

QTEST_MAIN(GroupCommandTest)
#include "GroupCommandTest.moc"
