/*
 * Runs a SummaryXlsx on a second thread, fed through a queue that mutex_ guards. add() copies a
 * subject into queue_; run() takes the queued subjects as one block, writes them with the lock
 * released, and at the end packs and closes the workbook. An exception on that thread is kept in
 * error_ and thrown again on the caller's thread by add(), waitPacked(), wait() or commit(). The
 * caller uses book_ before the thread starts and again once it is joined, so book_ needs no lock.
 */
#include "batch/SummaryXlsxThread.h"

#include <utility>

namespace polvec::batch {

SummaryXlsxThread::SummaryXlsxThread(const std::filesystem::path& target, bool withConcepts, size_t subjects,
                                     const NormSet* norms)
    : book_(target, withConcepts, SummaryXlsx::kSheetRows, {}, norms) {
  book_.checkRoom(subjects);
  // Started last: when book_ or checkRoom() throws, there is no thread yet to be joined.
  thread_ = std::thread([this] { run(); });
}

SummaryXlsxThread::~SummaryXlsxThread() {
  {
    std::lock_guard lock(mutex_);
    // Set before finished_, so a writer woken by stopAndJoin() returns without packing.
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
  std::unique_lock lock(mutex_);
  if (!error_ && queuedCount_ >= kQueued) {
    feederWaiting_ = true;
    room_.wait(lock, [&] { return error_ || queuedCount_ <= kQueued / 2; });
    feederWaiting_ = false;
  }
  if (error_) std::rethrow_exception(error_);
  if (queuedCount_ == queue_.size()) queue_.emplace_back();
  Subject& subject = queue_[queuedCount_++];
  subject.row = row;
  subject.results = results;
  queued_.store(queuedCount_, std::memory_order_relaxed);
  const bool wake = writerWaiting_ && queuedCount_ >= kBlock;
  lock.unlock();
  if (wake) work_.notify_one();
}

void SummaryXlsxThread::waitPacked() {
  std::unique_lock lock(mutex_);
  finished_ = true;
  work_.notify_one();
  packedOrFailed_.wait(lock, [&] { return packed_ || error_; });
  if (error_) std::rethrow_exception(error_);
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
    std::vector<Subject> block;
    std::unique_lock lock(mutex_);
    for (;;) {
      if (!finished_ && queuedCount_ < kBlock) {
        writerWaiting_ = true;
        work_.wait(lock, [&] { return finished_ || queuedCount_ >= kBlock; });
        writerWaiting_ = false;
      }
      if (abandoned_) return;
      if (queuedCount_ == 0) break;  // finished, every row written
      // The block swapped in may hold more subjects than are queued, left from earlier rounds;
      // with 32 slots and 16 queued, only the first 16 are written.
      block.swap(queue_);
      const size_t count = std::exchange(queuedCount_, 0);
      queued_.store(0, std::memory_order_relaxed);
      const bool wake = feederWaiting_;
      lock.unlock();
      if (wake) room_.notify_one();
      for (size_t k = 0; k < count; ++k) {
        book_.addSubject(block[k].row);
        book_.addConcepts(block[k].row, block[k].results);
      }
      lock.lock();
    }
    lock.unlock();
    // The cells are done, their rows zipped as they came: the close zips the
    // rest, and reading the zip back is its long part.
    book_.pack();
    lock.lock();
    packed_ = true;
    lock.unlock();
    packedOrFailed_.notify_all();
    book_.close();  // reads the zip back
  } catch (...) {
    // Unwinding has already released run()'s own lock, so taking the mutex here cannot deadlock.
    std::lock_guard lock(mutex_);
    error_ = std::current_exception();
    queuedCount_ = 0;
    queued_.store(0, std::memory_order_relaxed);
    room_.notify_one();
    packedOrFailed_.notify_all();
  }
}

}  // namespace polvec::batch
