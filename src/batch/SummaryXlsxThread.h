#pragma once
// summary.xlsx written on a thread of its own. The library writes a workbook's
// cells on one thread, and at a few hundred microseconds a subject that thread
// would set the pace of a batch on many cores; here the subjects' rows wait in
// a short queue, in path order, and the workbook is written beside the analysis.
// The queue holds at most kQueued subjects: when the workbook falls behind, the
// batch waits for it, so its memory does not grow with the group. The bytes
// depend on the order of the rows alone, never on the timing.
//
// The rows change hands in blocks: the workbook's thread takes every queued
// subject at once, and when it has caught up it waits until half the queue is
// full again (or the last row is in); a full queue wakes its one feeder only
// once half of it is free. So the threads meet once every few dozen subjects,
// not twice a subject, also when one worker feeds a workbook that keeps up. The two blocks swap places and
// keep their subjects from one round to the next: a subject's rows are copied
// into lists that already have their room, and nothing is freed on the other
// thread.

#include <atomic>
#include <condition_variable>
#include <exception>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "analysis/AnalysisResults.h"
#include "batch/SubjectRow.h"
#include "batch/SummaryXlsx.h"

namespace polvec::batch {

class SummaryXlsxThread {
 public:
  // With the block being written, at most 2 x kQueued subjects are held.
  static constexpr size_t kQueued = 32;
  // The workbook's thread, once it waits, goes on with this many subjects.
  static constexpr size_t kBlock = kQueued / 2;

  // Starts the workbook for `subjects` (throws FileError as SummaryXlsx does,
  // also when its folders lack the room) and its thread; `norms` as for SummaryXlsx.
  SummaryXlsxThread(const std::filesystem::path& target, bool withConcepts, size_t subjects,
                    const NormSet* norms = nullptr);
  ~SummaryXlsxThread();  // without commit: the workbook is abandoned
  SummaryXlsxThread(const SummaryXlsxThread&) = delete;
  SummaryXlsxThread& operator=(const SummaryXlsxThread&) = delete;

  // Queues a subject's rows; waits while the queue is full. Throws the error
  // that stopped the workbook, if any. Called on one thread at a time.
  void add(const SubjectRow& row, const AnalysisResults& results);
  // Whether add() would wait now: the caller may do other work first.
  bool full() const { return queued_.load(std::memory_order_relaxed) >= kQueued; }
  // No more rows: waits until the workbook is zipped in its temporary file; its
  // thread then reads it back, while the caller does other work. Throws
  // FileError.
  void waitPacked();
  // No more rows: waits until the workbook is finished in its temporary file and
  // checked. Throws FileError.
  void wait();
  // Waits for the workbook and puts it under its name. Throws FileError.
  void commit();

  // After commit(): the number of "Concepts" sheets.
  int conceptSheetCount() const { return book_.conceptSheetCount(); }

 private:
  struct Subject {
    SubjectRow row;
    AnalysisResults results;
  };
  void run();
  void stopAndJoin();

  SummaryXlsx book_;
  std::mutex mutex_;
  std::condition_variable work_;  // the workbook's thread waits for rows
  std::condition_variable room_;  // the feeder waits for room
  std::condition_variable packedOrFailed_;
  std::vector<Subject> queue_;  // its first queuedCount_ subjects are queued
  size_t queuedCount_ = 0;
  std::atomic<size_t> queued_{0};  // queuedCount_, read without the lock
  bool writerWaiting_ = false;
  bool feederWaiting_ = false;
  bool finished_ = false;   // no more rows will come
  bool packed_ = false;     // the zip is written; it is being read back
  bool abandoned_ = false;  // the rows left are not wanted
  std::exception_ptr error_;
  std::thread thread_;
};

}  // namespace polvec::batch
