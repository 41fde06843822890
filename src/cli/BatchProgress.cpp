/*
 * Draws a one-line bar on standard error from a thread of its own, while the batch's workers only
 * add to an atomic counter. That thread sleeps on a condition variable between redraws, so the
 * destructor can stop it early by setting a flag under the mutex and waking it. The bar's text is
 * built by a separate function that takes plain numbers and touches no shared state.
 */
#include "cli/BatchProgress.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace polvec::cli {
namespace {

// Quicker batches finish before the bar would be worth reading.
constexpr auto kQuietStart = std::chrono::milliseconds(500);
constexpr auto kRedrawEvery = std::chrono::milliseconds(200);

int TerminalWidth() {
  winsize size{};
  // A width under 20 columns, 0 included, counts as unknown and gives 80, as a failed ioctl does.
  if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col >= 20) return size.ws_col;
  return 80;
}

std::string Duration(double seconds) {
  const long s = std::lround(seconds);
  char text[32];
  if (s >= 3600) {
    std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
  } else {
    std::snprintf(text, sizeof text, "%ld:%02ld", s / 60, s % 60);
  }
  return text;
}

}  // namespace

std::string ProgressLine(size_t done, size_t total, double seconds, int width) {
  const double rate = seconds > 0 ? static_cast<double>(done) / seconds : 0;
  char numbers[160];
  std::snprintf(numbers, sizeof numbers, " %zu/%zu files  %.0f/s  %s left", done, total, rate,
                rate > 0 ? Duration(static_cast<double>(total - done) / rate).c_str() : "?:??");
  const std::string tail = numbers;
  // The 3 columns are the two brackets and one left free at the edge, so that the cursor does not
  // wrap to a new line.
  const int barWidth = std::min(40, width - 3 - static_cast<int>(tail.size()));
  if (barWidth < 5) return tail.substr(0, static_cast<size_t>(std::max(0, width - 1)));
  const auto filled = total == 0 ? barWidth : static_cast<int>(static_cast<double>(done) * barWidth / total);
  std::string line = "[";
  line.append(static_cast<size_t>(filled), '#');
  line.append(static_cast<size_t>(barWidth - filled), '.');
  line += ']';
  return line + tail;
}

bool BatchProgress::StandardErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }

BatchProgress::BatchProgress(size_t total, bool enabled) : total_(total), start_(std::chrono::steady_clock::now()) {
  if (enabled && total > 0) drawer_ = std::thread([this] { drawLoop(); });
}

BatchProgress::~BatchProgress() {
  if (!drawer_.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Set under the mutex, or the loop could test the flag, miss the wake-up and sleep out its
    // full interval.
    stop_ = true;
  }
  wake_.notify_all();
  drawer_.join();
  // Read without the lock: the join has ended the only thread that writes it.
  if (drawn_) {
    std::fputs("\r\033[K", stderr);  // leave the line clean for the closing messages
    std::fflush(stderr);
  }
}

void BatchProgress::drawLoop() {
  std::unique_lock<std::mutex> lock(mutex_);
  if (wake_.wait_for(lock, kQuietStart, [this] { return stop_; })) return;
  while (!stop_) {
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    draw(seconds, done_.load(std::memory_order_relaxed));
    wake_.wait_for(lock, kRedrawEvery, [this] { return stop_; });
  }
}

void BatchProgress::draw(double seconds, size_t done) {
  const std::string line = ProgressLine(done, total_, seconds, TerminalWidth());
  // The escape sequence erases what a longer earlier line left behind.
  std::fprintf(stderr, "\r%s\033[K", line.c_str());
  std::fflush(stderr);
  drawn_ = true;
}

}  // namespace polvec::cli
