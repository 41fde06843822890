// The window's Save > Analysis, Save > Chart and a correction that replaces its
// data file on a disk that fills up part way through the file: an error box
// naming the file and the system's reason, the earlier file of that name intact,
// nothing else left in the folder.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <cstring>

#include "ChildProcess.h"
#include "WindowFixture.h"
#include "WriteFaults.h"
#include "app/collect/SubjectCollection.h"
#include "model/DataFile.h"
#include "model/DataFileLayout.h"

using namespace polvec::testing;
namespace fs = std::filesystem;

class WindowSaveFaultTest : public QObject {
  Q_OBJECT

 private slots:
  void saveOnFullDisk_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("file");
    QTest::addColumn<qint64>("limit");
    // The report as RTF is about 200 KB, the chart about 30 KB.
    QTest::newRow("Save > Analysis") << "Analys1"
                                     << "saved.rtf" << qint64(32 * 1024);
    QTest::newRow("Save > Chart") << "mmSaveChart"
                                  << "saved.gif" << qint64(8 * 1024);
  }

  void saveOnFullDisk() {
    QFETCH(QString, command);
    QFETCH(QString, file);
    QFETCH(qint64, limit);
    WindowFixture f;
    f.open(ConformanceFile("realistic_1.cry"));
    f.trigger("mmFactors12");
    if (command == "Analys1") f.trigger("mmAnalys");  // the report in front, as a user saves it
    QVERIFY(f.dialogs.errors.isEmpty());
    const QString target = f.folder.filePath("Results/" + file);
    {
      QFile earlier(target);
      QVERIFY(earlier.open(QIODevice::WriteOnly));
      earlier.write("earlier");
    }
    const fs::path results(f.folder.filePath("Results").toStdString());
    const std::vector<std::string> before = FilesUnder(results);
    const QString shownReport = f.report()->toPlainText();

    f.dialogs.answers << target;
    WithFileSizeLimit(static_cast<uint64_t>(limit), [&] { f.trigger(command.toLatin1().constData()); });
    QCOMPARE(f.dialogs.errors.size(), 1);
    const QString message = f.dialogs.errors.first();
    QVERIFY2(message.contains(target) && message.contains(QString::fromUtf8(std::strerror(EFBIG))),
             qPrintable(message));
    QFile earlier(target);
    QVERIFY(earlier.open(QIODevice::ReadOnly));
    QCOMPARE(earlier.readAll(), QByteArray("earlier"));
    QCOMPARE(FilesUnder(results), before);
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(f.report()->toPlainText(), shownReport);

    // Control: without the limit the same command replaces the file.
    f.dialogs.answers << target;
    f.trigger(command.toLatin1().constData());
    QCOMPARE(f.dialogs.errors.size(), 1);
    QVERIFY(QFileInfo(target).size() > limit);
    QCOMPARE(FilesUnder(results), before);
  }

  // A correction that replaces its data file on a disk that fills up: the file
  // as it was, no previous version of it kept twice, nothing left in Data.
  void correctionOnFullDisk() {
    WindowFixture f;
    QTemporaryDir drafts;
    QTemporaryDir versions;
    auto* collection = new SubjectCollection(f.window.get(), &f.dialogs, drafts.path(), versions.path());
    const QString source = f.folder.filePath("Data/subject.cry");
    QVERIFY(QFile::copy(ConformanceFile("realistic_1.cry"), source));
    QFile original(source);
    QVERIFY(original.open(QIODevice::ReadOnly));
    const QByteArray first = original.readAll();
    f.open(source);
    // The correction names the subject's post at length, so its file is larger than the old one.
    polvec::DataFileContent corrected;
    corrected.Header = polvec::ShownHeaderTexts(f.window->analysis()->Subject);
    corrected.Header[8] = std::string(1500, 'X');  // capitals: storable at every place
    corrected.Ratings = f.window->analysis()->Ratings;
    const std::vector<std::string> data = FilesUnder(fs::path(f.folder.filePath("Data").toStdString()));
    const SubjectCollection::Correction correction{source, f.window->currentDataFileStamp()};
    f.dialogs.choices << 0;  // replace
    bool saved = true;
    WithFileSizeLimit(uint64_t(first.size()) + 200,
                      [&] { saved = collection->saveSubject(f.window.get(), corrected, correction); });
    QVERIFY(!saved);
    QCOMPARE(f.dialogs.errors.size(), 1);
    QVERIFY2(
        f.dialogs.errors[0].contains(source) && f.dialogs.errors[0].contains(QString::fromUtf8(std::strerror(EFBIG))),
        qPrintable(f.dialogs.errors[0]));
    QFile after(source);
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), first);
    QCOMPARE(FilesUnder(fs::path(f.folder.filePath("Data").toStdString())), data);
    QVERIFY(QDir(versions.path()).isEmpty());

    // Control: without the limit the file is replaced and its old bytes kept once.
    f.dialogs.choices << 0;
    QVERIFY(collection->saveSubject(f.window.get(), corrected, correction));
    QVERIFY(QFileInfo(source).size() > first.size() + 200);
    QCOMPARE(QDir(versions.path()).entryList({"*.cry"}, QDir::Files).size(), 1);
  }
};

QTEST_MAIN(WindowSaveFaultTest)
#include "WindowSaveFaultTest.moc"
