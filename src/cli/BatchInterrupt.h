#pragma once
// Ctrl+C or a polite kill during a batch. The first SIGINT or SIGTERM only sets a
// flag: the batch takes no further subject, lets the running ones finish, leaves
// no temporary file and writes its tables for what was done. A second signal meets
// the system's default action and ends the process at once (the next batch into
// the folder clears the temporary files it leaves).
//
// The handler does nothing but store to a lock-free atomic and, the second time,
// call sigaction and raise, which are safe in a signal handler.

#include <atomic>

namespace polvec::cli {

class BatchInterrupt {
 public:
  BatchInterrupt();   // installs the handlers of SIGINT and SIGTERM
  ~BatchInterrupt();  // puts the earlier ones back
  BatchInterrupt(const BatchInterrupt&) = delete;
  BatchInterrupt& operator=(const BatchInterrupt&) = delete;

  const std::atomic<bool>* stopFlag() const;
  // The first signal received, 0 while none came.
  int signal() const;
};

}  // namespace polvec::cli
