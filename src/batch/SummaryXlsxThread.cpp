#include "SummaryXlsxThread.h"

#include <utility>

namespace polvec::batch {

SummaryXlsxThread::SummaryXlsxThread(const std::filesystem::path& target, bool withConcepts, size_t subjects,
                                     const NormSet* norms)
    : book_(target, withConcepts, SummaryXlsx::kSheetRows, {}, norms) {
  book_.checkRoom(subjects);
  thread_ = std::thread([this] { run(); });
}

SummaryXlsxThread::~SummaryXlsxThread() {
  {
    std::lock_guard lock(mutex_);
    abandoned_ = true;
  }
  stopAndJoin();
}

void SummaryXlsxThread::stopAndJoin() {
  {
    std::lock_guard lock(mutex_);
    finished_ = true;
  }
  work_.notify_one();
  if (thread_.joinable()) thread_.join();
}

void SummaryXlsxThread::add(const SubjectRow& row, const AnalysisResults& results) {
  Subject subject{row, results};
  std::unique_lock lock(mutex_);
  if (!error_ && queue_.size() >= kQueued) {
    feederWaiting_ = true;
    room_.wait(lock, [&] { return error_ || queue_.size() <= kQueued / 2; });
    feederWaiting_ = false;
  }
  if (error_) std::rethrow_exception(error_);
  queue_.push_back(std::move(subject));
  queued_.store(queue_.size(), std::memory_order_relaxed);
  const bool wake = writerWaiting_;
  lock.unlock();
  if (wake) work_.notify_one();
}

void SummaryXlsxThread::wait() {
  stopAndJoin();
  if (error_) std::rethrow_exception(error_);
}

void SummaryXlsxThread::commit() {
  wait();
  book_.commit();
}

void SummaryXlsxThread::run() {
  try {
    std::deque<Subject> block;
    std::unique_lock lock(mutex_);
    for (;;) {
      if (!finished_ && queue_.empty()) {
        writerWaiting_ = true;
        work_.wait(lock, [&] { return finished_ || !queue_.empty(); });
        writerWaiting_ = false;
      }
      if (abandoned_) return;
      if (queue_.empty()) break;  // finished, every row written
      block.swap(queue_);
      queued_.store(0, std::memory_order_relaxed);
      const bool wake = feederWaiting_;
      lock.unlock();
      if (wake) room_.notify_one();
      for (const Subject& subject : block) {
        book_.addSubject(subject.row);
        book_.addConcepts(subject.row, subject.results);
      }
      block.clear();
      lock.lock();
    }
    lock.unlock();
    // The cells are done: zipping the sheets is the long part of the close.
    book_.close();
  } catch (...) {
    std::lock_guard lock(mutex_);
    error_ = std::current_exception();
    queue_.clear();
    queued_.store(0, std::memory_order_relaxed);
    room_.notify_one();
  }
}

}  // namespace polvec::batch
