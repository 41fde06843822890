// The cores a batch counts are those it may run on: held to a few of the
// machine's cores (a cpuset, taskset), it starts that many workers by default
// and four times that at most.

#include <sched.h>

#include <QTest>

#include "batch/WorkerThreads.h"

class WorkerThreadsTest : public QObject {
  Q_OBJECT

 private slots:
  void coresAreTheAllowedOnes_data() {
    QTest::addColumn<int>("allowed");
    QTest::newRow("one core") << 1;
    QTest::newRow("two cores") << 2;
    QTest::newRow("three cores") << 3;
  }

  void coresAreTheAllowedOnes() {
    QFETCH(int, allowed);
    cpu_set_t original;
    CPU_ZERO(&original);
    QCOMPARE(sched_getaffinity(0, sizeof original, &original), 0);
    if (CPU_COUNT(&original) < allowed) QSKIP("this test may not run on that many cores");
    cpu_set_t fewer;
    CPU_ZERO(&fewer);
    for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < allowed; ++cpu) {
      if (CPU_ISSET(cpu, &original)) {
        CPU_SET(cpu, &fewer);
        ++taken;
      }
    }
    QCOMPARE(sched_setaffinity(0, sizeof fewer, &fewer), 0);
    const unsigned cores = polvec::batch::CoreCount();
    const unsigned most = polvec::batch::MaxWorkerCount();
    QCOMPARE(sched_setaffinity(0, sizeof original, &original), 0);
    QCOMPARE(cores, static_cast<unsigned>(allowed));
    QCOMPARE(most, polvec::batch::kThreadsPerCore * static_cast<unsigned>(allowed));
    QCOMPARE(polvec::batch::CoreCount(), static_cast<unsigned>(CPU_COUNT(&original)));
  }
};

QTEST_GUILESS_MAIN(WorkerThreadsTest)
#include "WorkerThreadsTest.moc"
