#include "cli/BatchInterrupt.h"

#include <signal.h>

#include <csignal>

namespace polvec::cli {
namespace {

static_assert(std::atomic<bool>::is_always_lock_free, "the flag is set from a signal handler");

std::atomic<bool> gStop{false};
volatile std::sig_atomic_t gSignal = 0;
struct sigaction gEarlierInt {};
struct sigaction gEarlierTerm {};

extern "C" void OnStopSignal(int number) {
  if (gSignal != 0) {
    // The second signal: the default action, once this handler returns and the
    // signal is no longer blocked.
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    sigaction(number, &byDefault, nullptr);
    raise(number);
    return;
  }
  gSignal = number;
  gStop.store(true, std::memory_order_relaxed);
}

}  // namespace

BatchInterrupt::BatchInterrupt() {
  gStop.store(false);
  gSignal = 0;
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  // One handler at a time: SIGTERM does not break into the handler of SIGINT.
  sigemptyset(&action.sa_mask);
  sigaddset(&action.sa_mask, SIGINT);
  sigaddset(&action.sa_mask, SIGTERM);
  // Reads and writes in progress go on instead of failing with EINTR.
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, &gEarlierInt);
  sigaction(SIGTERM, &action, &gEarlierTerm);
}

BatchInterrupt::~BatchInterrupt() {
  sigaction(SIGINT, &gEarlierInt, nullptr);
  sigaction(SIGTERM, &gEarlierTerm, nullptr);
}

const std::atomic<bool>* BatchInterrupt::stopFlag() const { return &gStop; }

int BatchInterrupt::signal() const { return gSignal; }

}  // namespace polvec::cli
