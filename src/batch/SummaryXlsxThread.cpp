#include "SummaryXlsxThread.h"

namespace polvec::batch {

SummaryXlsxThread::SummaryXlsxThread(const std::filesystem::path& target, bool withConcepts, size_t subjects)
    : book_(target, withConcepts) {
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
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void SummaryXlsxThread::add(const SubjectRow& row, const AnalysisResults& results) {
  Subject subject{row, results};
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return error_ || queue_.size() < kQueued; });
  if (error_) std::rethrow_exception(error_);
  queue_.push_back(std::move(subject));
  lock.unlock();
  changed_.notify_all();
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
    std::unique_lock lock(mutex_);
    for (;;) {
      changed_.wait(lock, [&] { return finished_ || !queue_.empty(); });
      if (abandoned_) return;
      if (queue_.empty()) break;  // finished, every row written
      Subject subject = std::move(queue_.front());
      queue_.pop_front();
      lock.unlock();
      changed_.notify_all();
      book_.addSubject(subject.row);
      book_.addConcepts(subject.row, subject.results);
      lock.lock();
    }
    lock.unlock();
    // The cells are done: zipping the sheets is the long part of the close.
    book_.close();
  } catch (...) {
    std::lock_guard lock(mutex_);
    error_ = std::current_exception();
    queue_.clear();
    changed_.notify_all();
  }
}

}  // namespace polvec::batch
