#pragma once
// Results that workers finish in any order, handed on in index order. A worker
// may start item i only while i is fewer than `size` items ahead of the next one
// to hand on, so at most `size` results wait at any time, whatever the number
// of items; a worker that runs ahead waits.
//
// Whichever worker completes the next item in order hands on every result that
// is ready, one at a time, outside the lock; the others go on working.

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <optional>
#include <vector>

namespace polvec::batch {

template <typename Result>
class ReorderWindow {
 public:
  explicit ReorderWindow(size_t size) : slots_(size) {}

  // Waits until item `index` fits in the window; false when the hand-on failed
  // and the batch is over.
  bool waitForRoom(size_t index) {
    std::unique_lock lock(mutex_);
    room_.wait(lock, [&] { return failed_ || index < next_ + slots_.size(); });
    return !failed_;
  }

  // Stores the result of `index` and, if it is the next in order, hands on
  // everything ready through `handOn` (called in index order, never at once on
  // two threads). An exception from handOn stops the window: it is kept for
  // rethrow() and every waiting worker is released.
  template <typename HandOn>
  void complete(size_t index, Result result, HandOn&& handOn) {
    std::unique_lock lock(mutex_);
    if (failed_) return;
    slots_[index % slots_.size()] = std::move(result);
    if (handingOn_) return;
    handingOn_ = true;
    while (!failed_) {
      std::optional<Result>& slot = slots_[next_ % slots_.size()];
      if (!slot) break;
      Result ready = std::move(*slot);
      slot.reset();
      lock.unlock();
      try {
        handOn(ready);
      } catch (...) {
        lock.lock();
        error_ = std::current_exception();
        failed_ = true;
        break;
      }
      lock.lock();
      ++next_;
      room_.notify_all();
    }
    handingOn_ = false;
    room_.notify_all();
  }

  // The number of results handed on.
  size_t handedOn() {
    std::lock_guard lock(mutex_);
    return next_;
  }
  void rethrow() {
    if (error_) std::rethrow_exception(error_);
  }

 private:
  std::mutex mutex_;
  std::condition_variable room_;
  std::vector<std::optional<Result>> slots_;
  size_t next_ = 0;
  bool handingOn_ = false;
  bool failed_ = false;
  std::exception_ptr error_;
};

}  // namespace polvec::batch
