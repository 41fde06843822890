#pragma once
// The batch's progress bar on standard error: files done of the total, the rate
// and the time left, redrawn a few times a second from its own thread. It shows
// only on a terminal and only once the batch has run for a moment, so that
// scripts, logs and quick batches see nothing.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>

namespace polvec::cli {

class BatchProgress {
 public:
  // `enabled` false gives a progress that never draws.
  BatchProgress(size_t total, bool enabled);
  ~BatchProgress();  // stops the drawing and clears the bar
  BatchProgress(const BatchProgress&) = delete;
  BatchProgress& operator=(const BatchProgress&) = delete;

  // Called by the workers once per file.
  void fileDone() { done_.fetch_add(1, std::memory_order_relaxed); }

  // True when standard error is a terminal.
  static bool StandardErrorIsTerminal();

 private:
  void drawLoop();
  void draw(double seconds, size_t done);

  const size_t total_;
  std::atomic<size_t> done_{0};
  std::chrono::steady_clock::time_point start_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  bool drawn_ = false;
  std::thread drawer_;
};

// The bar's text for `done` of `total` files after `seconds`, at most `width` characters.
std::string ProgressLine(size_t done, size_t total, double seconds, int width);

}  // namespace polvec::cli
