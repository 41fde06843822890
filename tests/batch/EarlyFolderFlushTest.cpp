// The output folder flushed early while a batch runs: its end must not wait
// for the next round of flushing, and a folder it cannot open leaves all to
// the flush at the end.

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include "batch/BatchFiles.h"

using namespace polvec;

class EarlyFolderFlushTest : public QObject {
  Q_OBJECT

 private slots:
  void endsAtOnce_data() {
    QTest::addColumn<bool>("folderThere");
    QTest::newRow("the output folder") << true;
    QTest::newRow("a folder that is not there") << false;
  }

  void endsAtOnce() {
    QFETCH(bool, folderThere);
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const std::filesystem::path folder = temp.path().toStdString() + (folderThere ? "" : "/missing");
    // Ended before its first round: the flush waits half a second between
    // rounds, which the batch's end must not.
    for (int waitMs : {0, 100}) {
      QElapsedTimer clock;
      std::optional<batch::EarlyFolderFlush> flush(std::in_place, folder);
      QTest::qWait(waitMs);
      clock.start();
      flush.reset();
      QVERIFY2(clock.elapsed() < 300, qPrintable(QString("took %1 ms").arg(clock.elapsed())));
    }
    batch::FlushBatchFolder(temp.path().toStdString());
  }
};

QTEST_GUILESS_MAIN(EarlyFolderFlushTest)
#include "EarlyFolderFlushTest.moc"
