// The reorder window between the batch's workers and its tables: results handed
// on in index order, each once, never two hand-ons at a time, never more than the
// window's size started and not yet handed on, with a receiver that is often
// busy (the ready results then wait for a later worker or for drain()); a
// worker that had to wait goes on only once half the window is free; and a
// hand-on that throws stops every worker instead of leaving one waiting.

#include <QTest>
#include <atomic>
#include <chrono>
#include <random>
#include <stdexcept>
#include <thread>
#include <vector>

#include "batch/ReorderWindow.h"

using polvec::batch::ReorderWindow;

namespace {

struct Run {
  std::vector<size_t> handed;
  size_t maxAhead = 0;
  bool overlapped = false;
  bool threw = false;
};

// `threads` workers take items 0..items-1 in turn as the batch's do, finish each
// after a random short while and complete it; the receiver is busy on one call
// of canHandOn in `busyEvery` (0: never); handing on item `throwAt` throws.
Run RunWindow(unsigned threads, size_t size, size_t items, unsigned busyEvery, size_t throwAt) {
  ReorderWindow<size_t> window(size);
  Run run;
  std::atomic<size_t> next{0};
  std::atomic<size_t> started{0};
  std::atomic<size_t> handedCount{0};
  std::atomic<bool> inHandOn{false};
  std::atomic<unsigned> asked{0};
  std::mutex maxMutex;
  auto handOn = [&](size_t item) {
    if (inHandOn.exchange(true)) run.overlapped = true;
    if (item == throwAt) {
      inHandOn = false;
      throw std::runtime_error("receiver failed");
    }
    run.handed.push_back(item);
    ++handedCount;
    inHandOn = false;
  };
  auto canHandOn = [&] { return busyEvery == 0 || asked.fetch_add(1) % busyEvery != 0; };
  auto work = [&](unsigned worker) {
    std::mt19937 random(worker);
    for (size_t i; (i = next.fetch_add(1)) < items;) {
      if (!window.waitForRoom(i, handOn)) return;
      {
        std::lock_guard lock(maxMutex);
        run.maxAhead = std::max(run.maxAhead, ++started - handedCount.load());
      }
      std::this_thread::sleep_for(std::chrono::microseconds(random() % 50));
      window.complete(i, i, handOn, canHandOn);
    }
  };
  std::vector<std::thread> pool;
  for (unsigned w = 0; w < threads; ++w) pool.emplace_back(work, w);
  for (std::thread& t : pool) t.join();
  window.drain(handOn);
  try {
    window.rethrow();
  } catch (const std::runtime_error&) {
    run.threw = true;
  }
  return run;
}

}  // namespace

class ReorderWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void handsOnInOrder_data() {
    QTest::addColumn<unsigned>("threads");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("items");
    QTest::addColumn<unsigned>("busyEvery");
    QTest::newRow("one thread") << 1u << 4 << 500 << 0u;
    QTest::newRow("one thread, receiver often busy") << 1u << 4 << 500 << 2u;
    QTest::newRow("window of one") << 8u << 1 << 300 << 0u;
    QTest::newRow("eight threads") << 8u << 32 << 3000 << 0u;
    QTest::newRow("eight threads, receiver busy every 3rd ask") << 8u << 32 << 3000 << 3u;
    QTest::newRow("many threads, small window, receiver mostly busy") << 16u << 4 << 2000 << 1u;
  }
  void handsOnInOrder() {
    QFETCH(unsigned, threads);
    QFETCH(int, size);
    QFETCH(int, items);
    QFETCH(unsigned, busyEvery);
    const Run run = RunWindow(threads, size, items, busyEvery, size_t(-1));
    QVERIFY(!run.threw);
    QVERIFY(!run.overlapped);
    QCOMPARE(run.handed.size(), size_t(items));
    for (size_t i = 0; i < run.handed.size(); ++i) QCOMPARE(run.handed[i], i);
    QVERIFY2(run.maxAhead <= size_t(size), qPrintable(QString::number(run.maxAhead)));
  }

  // One worker waits for room for `item` while the window's first `size` items
  // are handed on one by one: it must go on exactly when half the window
  // (rounded up) is free ahead of its item, neither at the first free slot
  // nor later.
  void waiterGoesOnOnceHalfTheWindowIsFree_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("handedWhenItGoes");
    QTest::newRow("window of 8, the next item") << 8 << 8 << 5;
    QTest::newRow("window of 7, the next item") << 7 << 7 << 4;
    QTest::newRow("window of 8, an item further on") << 8 << 11 << 8;
    QTest::newRow("window of 2") << 2 << 2 << 2;
    QTest::newRow("window of 1") << 1 << 1 << 1;
  }
  void waiterGoesOnOnceHalfTheWindowIsFree() {
    QFETCH(int, size);
    QFETCH(int, item);
    QFETCH(int, handedWhenItGoes);
    ReorderWindow<size_t> window(size);
    auto handOn = [](size_t) {};
    for (int i = 0; i < size; ++i) QVERIFY(window.waitForRoom(i, handOn));
    std::atomic<long> handedAtRelease{-1};
    std::thread waiter([&] {
      const bool room = window.waitForRoom(item, handOn);
      handedAtRelease = room ? static_cast<long>(window.handedOn()) : -2;
    });
    QTRY_COMPARE(window.waiting(), size_t(1));
    using namespace std::chrono;
    for (int i = 0; i < size && handedAtRelease < 0; ++i) {
      window.complete(i, i, handOn, [] { return true; });
      // Long enough for an early release to show; at the expected point, long
      // enough for a loaded machine to run the waiter.
      const auto patience = i + 1 < handedWhenItGoes ? milliseconds(20) : seconds(10);
      for (const auto until = steady_clock::now() + patience; handedAtRelease < 0 && steady_clock::now() < until;) {
        std::this_thread::sleep_for(microseconds(200));
      }
    }
    waiter.join();
    QCOMPARE(handedAtRelease.load(), long(handedWhenItGoes));
  }

  // Returning at all is half the check: a worker left waiting would hang here.
  void failedHandOnStopsEveryone_data() {
    QTest::addColumn<unsigned>("busyEvery");
    QTest::newRow("receiver ready") << 0u;
    QTest::newRow("receiver often busy") << 2u;
  }
  void failedHandOnStopsEveryone() {
    QFETCH(unsigned, busyEvery);
    const Run run = RunWindow(8, 8, 5000, busyEvery, 700);
    QVERIFY(run.threw);
    QCOMPARE(run.handed.size(), size_t(700));
    for (size_t i = 0; i < run.handed.size(); ++i) QCOMPARE(run.handed[i], i);
  }
};

QTEST_GUILESS_MAIN(ReorderWindowTest)
#include "ReorderWindowTest.moc"
