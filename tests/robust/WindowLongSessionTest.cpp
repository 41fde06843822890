// A day's work in the window: data commands alternating Random and Open of a
// data file, each followed by a factor-plane plot of the next pair, in one
// process, with the event loop running between them as it does for a user.
// Resident memory stays flat and the last commands are as fast as the first.

#include <QApplication>
#include <QTest>

#include "SessionMeasures.h"
#include "WindowFixture.h"

using namespace polvec::robust;

namespace {

// What the event loop does between two commands: paint, and delete the
// documents and pictures that the last command let go.
void ReturnToEventLoop() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QApplication::processEvents();
}

}  // namespace

class WindowLongSessionTest : public QObject {
  Q_OBJECT

 private slots:
  void manyCommandsInOneWindow() {
    const int commands = CommandCount();
    const int warmUp = std::min(100, commands / 10);
    const int block = std::max(1, std::min(1000, (commands - warmUp) / 2));
    WindowFixture f;
    const QString dataFile = ConformanceFile("realistic_1.cry");
    const char* const pairs[] = {"mmFactors12", "mmFactors13", "mmFactors23"};
    const long beforeKb = ResidentKb();
    long startKb = 0;
    double firstBlock = 0, blockStart = 0;
    const double sessionStart = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    for (int i = 0; i < commands; ++i) {
      if (i == warmUp) {
        startKb = ResidentKb();
        blockStart = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
      }
      if (i == warmUp + block) firstBlock = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - blockStart;
      if (i == commands - block) blockStart = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
      if (i % 2 == 0) {
        f.trigger("mmRandom");
      } else {
        f.open(dataFile);
      }
      ReturnToEventLoop();
      f.trigger(pairs[i % 3]);
      ReturnToEventLoop();
      // Every command succeeded and put its chart in front.
      if (!f.dialogs.errors.isEmpty()) QFAIL(qPrintable(f.dialogs.errors.join('\n')));
      QCOMPARE(f.panel()->currentWidget()->objectName(), QStringLiteral("ChartD"));
    }
    const double lastBlock = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - blockStart;
    const long endKb = ResidentKb();
    qInfo(
        "%d commands, CPU %.1f s; resident %ld KB before, %ld KB after %d, %ld KB at the end; "
        "CPU %.2f s for the first %d after those, %.2f s for the last %d",
        commands, CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - sessionStart, beforeKb, startKb, warmUp, endKb, firstBlock,
        block, lastBlock, block);
    QCOMPARE(f.window->analysis()->Subject.Code, std::string(commands % 2 == 0 ? "REALISTIC_1" : "Random"));
    QVERIFY2(lastBlock <= 1.5 * firstBlock + 0.05, "the last commands are not slower than the first");
    if (kResidentMemoryMeaningful) QVERIFY2(endKb - startKb < 8 * 1024, "resident memory stays flat");
  }
};

QTEST_MAIN(WindowLongSessionTest)
#include "WindowLongSessionTest.moc"
