#pragma once
// summary.xlsx written on a thread of its own. The library writes a workbook's
// cells on one thread, and at a few hundred microseconds a subject that thread
// would set the pace of a batch on many cores; here the subjects' rows wait in
// a short queue, in path order, and the workbook is written beside the analysis.
// The queue holds at most kQueued subjects: when the workbook falls behind, the
// batch waits for it, so its memory does not grow with the group. The bytes
// depend on the order of the rows alone, never on the timing.

#include <condition_variable>
#include <deque>
#include <exception>
#include <filesystem>
#include <mutex>
#include <thread>

#include "AnalysisResults.h"
#include "SubjectRow.h"
#include "SummaryXlsx.h"

namespace polvec::batch {

class SummaryXlsxThread {
 public:
  static constexpr size_t kQueued = 64;

  // Starts the workbook for `subjects` (throws FileError as SummaryXlsx does,
  // also when its folders lack the room) and its thread.
  SummaryXlsxThread(const std::filesystem::path& target, bool withConcepts, size_t subjects);
  ~SummaryXlsxThread();  // without commit: the workbook is abandoned
  SummaryXlsxThread(const SummaryXlsxThread&) = delete;
  SummaryXlsxThread& operator=(const SummaryXlsxThread&) = delete;

  // Queues a subject's rows; waits while the queue is full. Throws the error
  // that stopped the workbook, if any.
  void add(const SubjectRow& row, const AnalysisResults& results);
  // No more rows: waits until the workbook is finished in its temporary file.
  // Throws FileError.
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
  std::condition_variable changed_;
  std::deque<Subject> queue_;
  bool finished_ = false;   // no more rows will come
  bool abandoned_ = false;  // the rows left are not wanted
  std::exception_ptr error_;
  std::thread thread_;
};

}  // namespace polvec::batch
