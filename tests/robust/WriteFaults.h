#pragma once
// A write that fails part way, as on a full disk, for every file the program
// writes. A row names the file and the command that writes it; the check runs
// the command under a file-size limit that the file exceeds and demands: the
// error reported (one line naming the file), any earlier file of that name
// intact, no partial or temporary file left; and, as a control, that the same
// command without the limit does replace the file.
//
// Adding a writer is one row in FileFaultTest.cpp: its command line, its target,
// a limit between the files written before it and its own size. In-process
// writers (WriteGifFile, the window's Save) use WithFileSizeLimit around the call.

#include <sys/resource.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace polvec::testing {

struct WrittenFile {
  std::string name;
  std::string target;  // relative to the sandbox (which holds in/, out/, Results/ and work/)
  // Prepares the inputs in the sandbox and returns the command line.
  std::function<std::vector<std::string>(const std::filesystem::path& sandbox)> command;
  // RLIMIT_FSIZE: above every file completed before the target, below the target's size.
  uint64_t failAfterBytes = 1024;
  // Files the failed run completes besides the target, relative to the sandbox.
  std::vector<std::string> writtenBefore;
  // Files only the run without the limit adds (what comes after the target).
  std::vector<std::string> writtenWithoutLimit;
  // A batch subject's own file: the data file (relative to the sandbox) under which
  // the batch reports the failure, on stderr and in failures.txt, before it goes on.
  std::string subjectOf;
  // The exit code of the run without the limit: 1 for a batch that lists failures.
  int exitCodeWithoutLimit = 0;
};

// QTest checks; returns early (with the test failed) at the first broken one.
void VerifyFailedWriteKeepsEarlierFile(const WrittenFile& row);

// Runs `body` with this process's file-size limit lowered to `bytes` (SIGXFSZ
// ignored, so an oversized write fails with EFBIG), then restores both.
template <typename Body>
void WithFileSizeLimit(uint64_t bytes, Body body) {
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  const auto savedHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit lowered = saved;
  lowered.rlim_cur = bytes;
  setrlimit(RLIMIT_FSIZE, &lowered);
  struct Restore {
    rlimit limit;
    void (*handler)(int);
    ~Restore() {
      setrlimit(RLIMIT_FSIZE, &limit);
      std::signal(SIGXFSZ, handler);
    }
  } restore{saved, savedHandler};
  body();
}

}  // namespace polvec::testing
