#pragma once
// Runs a built program as a child with its own working folder, optional
// resource limits and a deadline, and reports what it did: exit code or signal,
// both output streams, peak resident memory and wall time. Used by the bad-input
// and the fault-injection tests; any later front (batch, GIF export) runs the same way.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <future>
#include <optional>
#include <string>
#include <vector>

namespace polvec::testing {

struct ChildOptions {
  std::filesystem::path workDir;                    // the child's current folder
  std::optional<uint64_t> fileSizeLimitBytes;       // RLIMIT_FSIZE: a write past it fails with EFBIG (a full disk)
  std::optional<std::filesystem::path> stdoutFile;  // instead of capturing (e.g. "/dev/full")
  std::chrono::seconds timeout{120};
  // Runs the child as this user and group (root only), e.g. to meet a folder it may not read.
  std::optional<unsigned> runAsUid;
  // Signals sent to the child at these times after its start (a user pressing Ctrl+C).
  std::vector<std::pair<std::chrono::milliseconds, int>> sendSignals;
  // When set, the times of sendSignals count from the moment this file first
  // exists (the child has got that far), not from the start.
  std::optional<std::filesystem::path> signalsAfterFile;
};

// An unprivileged user and group for RunChild's runAsUid ("nobody"), or nothing
// when this process cannot change users (not root).
std::optional<unsigned> UnprivilegedUid();

struct ChildResult {
  int exitCode = -1;  // -1 when the child did not exit normally
  int signal = 0;     // the signal that ended it, if any
  bool timedOut = false;
  std::string out;
  std::string err;
  // ru_maxrss of the child. Linux carries the parent's resident size at fork into
  // it, so this bounds the child's own peak from above (never below).
  long peakRssKb = 0;
  double seconds = 0;
  // For test messages: how the child ended and its standard error.
  std::string describe() const;
};

ChildResult RunChild(const std::vector<std::string>& argv, const ChildOptions& options);

// The command-line tool of this build.
std::string PolvecCliPath();

// Every file (not folder) under `root`, as paths relative to it, sorted.
std::vector<std::string> FilesUnder(const std::filesystem::path& root);

// Reads everything written into a FIFO by a writer that comes later. It keeps a
// writer end of its own until finish(), so the reading neither ends before the
// writer came nor hangs when it never comes.
class FifoReader {
 public:
  explicit FifoReader(const std::filesystem::path& fifo);
  ~FifoReader();
  FifoReader(const FifoReader&) = delete;
  FifoReader& operator=(const FifoReader&) = delete;
  bool isOpen() const { return reader_ >= 0 && keeper_ >= 0; }
  // What was written, once every writer but ours has gone.
  std::string finish();

 private:
  int reader_ = -1;
  int keeper_ = -1;
  std::future<std::string> read_;
};

}  // namespace polvec::testing
