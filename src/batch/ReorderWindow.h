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
// A worker that had to wait goes on only once half the window is free ahead of
// its item (item i once i - next < ceil(size / 2)), not as soon as one slot is:
// while the receiver sets the pace, every hand-on would otherwise wake a worker
// for one subject, and each worker would sleep once a subject. So the workers
// wake together, each for a few subjects. Each slot has its own condition: the
// hand-on that lets item i go wakes only the worker of i, and a receiver left
// busy wakes one waiting worker to take the hand-on over, not all of them.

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
  explicit ReorderWindow(size_t size)
      : slots_(size), rooms_(new std::condition_variable[size]), waiting_(size, 0), resume_((size + 1) / 2) {}

  // Waits until item `index` fits in the window; false when the hand-on failed
  // and the batch is over. While it waits it hands on what is ready, if no one
  // else does: `handOn` as for complete().
  template <typename HandOn>
  bool waitForRoom(size_t index, HandOn&& handOn) {
    std::unique_lock lock(mutex_);
    size_t ahead = slots_.size();  // how far ahead of next_ the item may start
    for (;;) {
      if (failed_) return false;
      if (index < next_ + ahead) return true;
      if (!handingOn_ && slots_[next_ % slots_.size()]) {
        handOnReady(lock, handOn, [] { return true; });
        continue;
      }
      ahead = resume_;
      const size_t slot = index % slots_.size();
      ++waiting_[slot];
      rooms_[slot].wait(lock);
      --waiting_[slot];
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
  // The workers waiting for room now.
  size_t waiting() {
    std::lock_guard lock(mutex_);
    size_t count = 0;
    for (unsigned w : waiting_) count += w;
    return count;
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
      ++next_;
      // The item that a waiting worker may now start: half the window ahead.
      wake((next_ + resume_ - 1) % slots_.size());
    }
    handingOn_ = false;
    if (failed_) {
      for (size_t s = 0; s < slots_.size(); ++s) rooms_[s].notify_all();
    } else if (slots_[next_ % slots_.size()]) {
      // Ready results left behind (the receiver was busy): one waiting worker
      // takes the hand-on over, lest every worker sleep with results ready.
      for (size_t s = 0; s < slots_.size(); ++s) {
        if (waiting_[s] != 0) {
          rooms_[s].notify_all();
          break;
        }
      }
    }
  }

  // With the lock held. More than one worker waits on a slot only when there
  // are more workers than slots; each checks again whether its item fits.
  void wake(size_t slot) {
    if (waiting_[slot] != 0) rooms_[slot].notify_all();
  }

  std::mutex mutex_;
  std::vector<std::optional<Result>> slots_;
  std::unique_ptr<std::condition_variable[]> rooms_;  // per slot
  std::vector<unsigned> waiting_;                     // workers waiting on each slot's condition
  const size_t resume_;                               // how far ahead a worker that waited may start
  size_t next_ = 0;
  bool handingOn_ = false;
  bool failed_ = false;
  std::exception_ptr error_;
};

}  // namespace polvec::batch
