#pragma once
// Results that workers finish in any order, handed on in index order. A worker
// may start item i only while i is fewer than `size` items ahead of the next one
// to hand on, so at most `size` results wait at any time, whatever the number
// of items; a worker that runs ahead waits.
//
// Whichever worker completes the next item in order hands on every result that
// is ready, one at a time, outside the lock; the others go on working. When the
// receiver is busy (`canHandOn` false), the worker leaves the ready results where
// they are and goes on analysing; a worker that finds the window full takes the
// hand-on over and waits for the receiver instead, and drain() hands on the rest.
//
// Each slot has its own condition: handing on item k makes room for item
// k + size alone, which lives in k's slot, so only its worker is woken.

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace polvec::batch {

template <typename Result>
class ReorderWindow {
 public:
  explicit ReorderWindow(size_t size) : slots_(size), rooms_(new std::condition_variable[size]) {}

  // Waits until item `index` fits in the window; false when the hand-on failed
  // and the batch is over. While it waits it hands on what is ready, if no one
  // else does: `handOn` as for complete().
  template <typename HandOn>
  bool waitForRoom(size_t index, HandOn&& handOn) {
    std::unique_lock lock(mutex_);
    for (;;) {
      if (failed_) return false;
      if (index < next_ + slots_.size()) return true;
      if (!handingOn_ && slots_[next_ % slots_.size()]) {
        handOnReady(lock, handOn, [] { return true; });
        continue;
      }
      rooms_[index % slots_.size()].wait(lock);
    }
  }

  // Stores the result of `index` and, if it is the next in order and no one is
  // handing on, hands on everything ready through `handOn` (called in index
  // order, never at once on two threads) while `canHandOn()` says the receiver
  // takes it without waiting. An exception from handOn stops the window: it is
  // kept for rethrow() and every waiting worker is released.
  template <typename HandOn, typename CanHandOn>
  void complete(size_t index, Result result, HandOn&& handOn, CanHandOn&& canHandOn) {
    std::unique_lock lock(mutex_);
    if (failed_) return;
    slots_[index % slots_.size()] = std::move(result);
    if (!handingOn_) handOnReady(lock, handOn, canHandOn);
  }

  // After the workers: hands on whatever is left, waiting for the receiver.
  template <typename HandOn>
  void drain(HandOn&& handOn) {
    std::unique_lock lock(mutex_);
    if (!failed_ && !handingOn_) handOnReady(lock, handOn, [] { return true; });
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
  // With the lock held and handingOn_ false.
  template <typename HandOn, typename CanHandOn>
  void handOnReady(std::unique_lock<std::mutex>& lock, HandOn& handOn, const CanHandOn& canHandOn) {
    handingOn_ = true;
    while (!failed_) {
      std::optional<Result>& slot = slots_[next_ % slots_.size()];
      if (!slot) break;
      lock.unlock();
      if (!canHandOn()) {
        lock.lock();
        break;
      }
      // Only the thread handing on touches this slot until next_ moves past it.
      Result ready = std::move(*slot);
      try {
        handOn(ready);
      } catch (...) {
        lock.lock();
        error_ = std::current_exception();
        failed_ = true;
        break;
      }
      lock.lock();
      slot.reset();
      rooms_[next_ % slots_.size()].notify_all();  // the slot is free for item next_ + size
      ++next_;
    }
    handingOn_ = false;
    if (failed_) {
      for (size_t s = 0; s < slots_.size(); ++s) rooms_[s].notify_all();
    } else if (slots_[next_ % slots_.size()]) {
      // Ready results left behind (the receiver was busy): a worker waiting for
      // room may take the hand-on over.
      for (size_t s = 0; s < slots_.size(); ++s) rooms_[s].notify_all();
    }
  }

  std::mutex mutex_;
  std::vector<std::optional<Result>> slots_;
  std::unique_ptr<std::condition_variable[]> rooms_;  // per slot
  size_t next_ = 0;
  bool handingOn_ = false;
  bool failed_ = false;
  std::exception_ptr error_;
};

}  // namespace polvec::batch
