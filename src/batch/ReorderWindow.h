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
// hand-on that lets item i go wakes only the worker of i, after letting the lock
// go (else the woken worker would at once sleep again on the lock), and a
// receiver left busy wakes one waiting worker to take the hand-on over.
//
// The slots keep their results from one item to the next, and complete() copies
// a result into its slot: a result's lists keep their room, and nothing a
// worker allocated is freed on the thread that hands on (which would take the
// worker's heap lock while it works).

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace polvec::batch {

template <typename Result>
class ReorderWindow {
 public:
  explicit ReorderWindow(size_t size)
      : values_(size),
        ready_(size, 0),
        waiting_(size, 0),
        rooms_(new std::condition_variable[size]),
        resume_((size + 1) / 2) {}

  // Waits until item `index` fits in the window; false when the hand-on failed
  // and the batch is over. While it waits it hands on what is ready, if no one
  // else does: `handOn` as for complete().
  template <typename HandOn>
  bool waitForRoom(size_t index, HandOn&& handOn) {
    std::unique_lock lock(mutex_);
    size_t ahead = size();  // how far ahead of next_ the item may start
    for (;;) {
      if (failed_) return false;
      if (index < next_ + ahead) return true;
      if (!handingOn_ && ready_[next_ % size()]) {
        handOnReady(lock, handOn, [] { return true; });
        continue;
      }
      ahead = resume_;
      const size_t slot = index % size();
      ++waiting_[slot];
      rooms_[slot].wait(lock);
      --waiting_[slot];
    }
  }

  // Stores the result of `index` and, if it is the next in order and no one is
  // handing on, hands on everything ready through `handOn` (called in index
  // order with the slot's result, never at once on two threads) while
  // `canHandOn()` says the receiver takes it without waiting. An exception from
  // handOn stops the window: it is kept for rethrow() and every waiting worker
  // is released.
  template <typename HandOn, typename CanHandOn>
  void complete(size_t index, const Result& result, HandOn&& handOn, CanHandOn&& canHandOn) {
    // Until it is marked ready, only the worker of `index` touches its slot.
    values_[index % size()] = result;
    std::unique_lock lock(mutex_);
    if (failed_) return;
    ready_[index % size()] = 1;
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
  static constexpr size_t kNoSlot = size_t(-1);
  size_t size() const { return values_.size(); }

  // With the lock held and handingOn_ false; returns with it held.
  template <typename HandOn, typename CanHandOn>
  void handOnReady(std::unique_lock<std::mutex>& lock, HandOn& handOn, const CanHandOn& canHandOn) {
    handingOn_ = true;
    size_t wake = kNoSlot;  // a slot whose waiting worker may go on
    while (!failed_) {
      const size_t slot = next_ % size();
      if (!ready_[slot]) break;
      lock.unlock();
      if (wake != kNoSlot) rooms_[std::exchange(wake, kNoSlot)].notify_all();
      if (!canHandOn()) {
        lock.lock();
        break;
      }
      // Only the thread handing on touches this slot until next_ moves past it.
      try {
        handOn(static_cast<const Result&>(values_[slot]));
      } catch (...) {
        lock.lock();
        error_ = std::current_exception();
        failed_ = true;
        break;
      }
      lock.lock();
      ready_[slot] = 0;
      ++next_;
      // The item a waiting worker may now start: half the window ahead. More
      // than one worker waits on a slot only when there are more workers than
      // slots; each checks again whether its item fits.
      const size_t resumes = (next_ + resume_ - 1) % size();
      if (waiting_[resumes] != 0) wake = resumes;
    }
    handingOn_ = false;
    if (failed_) {
      for (size_t s = 0; s < size(); ++s) rooms_[s].notify_all();
      return;
    }
    if (ready_[next_ % size()] && wake == kNoSlot) {
      // Ready results left behind (the receiver was busy): one waiting worker
      // takes the hand-on over, lest every worker sleep with results ready.
      for (size_t s = 0; s < size(); ++s) {
        if (waiting_[s] != 0) {
          wake = s;
          break;
        }
      }
    }
    if (wake != kNoSlot) {
      lock.unlock();
      rooms_[wake].notify_all();
      lock.lock();
    }
  }

  std::mutex mutex_;
  std::vector<Result> values_;                        // per slot, kept from item to item
  std::vector<unsigned char> ready_;                  // per slot: its result waits to be handed on
  std::vector<unsigned> waiting_;                     // per slot: workers waiting on its condition
  std::unique_ptr<std::condition_variable[]> rooms_;  // per slot
  const size_t resume_;                               // how far ahead a worker that waited may start
  size_t next_ = 0;
  bool handingOn_ = false;
  bool failed_ = false;
  std::exception_ptr error_;
};

}  // namespace polvec::batch
