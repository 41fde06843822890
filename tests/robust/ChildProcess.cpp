/*
 * Runs a program as a child process and gathers its output, exit state, run time and peak memory,
 * and also reads a FIFO in the background. RunChild prepares all strings, forks, sets the child up
 * and then loops over both pipes, sending due signals and watching the deadline until the pipes
 * close. The child is reaped last, which also yields its memory use.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

namespace polvec::testing {
namespace {

// Does one read, so call it when poll has reported the descriptor. At the end of the data or on a
// real error it closes the descriptor and sets it to -1, which is how RunChild's loop learns that
// the stream is finished.
void ReadAvailable(int& fd, std::string& into) {
  char buffer[65536];
  const ssize_t n = read(fd, buffer, sizeof buffer);
  if (n > 0) {
    into.append(buffer, static_cast<size_t>(n));
  } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
    close(fd);
    fd = -1;
  }
}

}  // namespace

// The timeout is tested first because a child that ran out of time was killed as well and would
// otherwise show as signal 9.
std::string ChildResult::describe() const {
  std::string s = timedOut ? "timed out"
                  : signal ? "killed by signal " + std::to_string(signal)
                           : "exit code " + std::to_string(exitCode);
  return s + "; stderr: " + err.substr(0, 2000);
}

// The first argument must be the program's path, as execv does not search PATH. Exit codes 125 to
// 127 can come from the setup below instead of the program.
ChildResult RunChild(const std::vector<std::string>& argv, const ChildOptions& options) {
  int outPipe[2], errPipe[2];
  // Close-on-exec keeps these descriptors out of the new program; the copies dup2 makes on 1 and 2
  // stay open.
  if (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  // Built before the fork, since allocating memory in the child is not async-signal-safe. The
  // pointers refer to the caller's strings.
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const std::string workDir = options.workDir.string();
  const std::string stdoutFile = options.stdoutFile ? options.stdoutFile->string() : std::string();

  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    // Only async-signal-safe calls until exec.
    if (options.runAsUid &&
        (setgroups(0, nullptr) != 0 || setresgid(*options.runAsUid, *options.runAsUid, *options.runAsUid) != 0 ||
         setresuid(*options.runAsUid, *options.runAsUid, *options.runAsUid) != 0)) {
      // Groups are dropped before the user id, because afterwards the process would lack the right
      // to change them. _exit skips the exit handlers and stdio buffers copied from the parent.
      _exit(125);
    }
    if (!workDir.empty() && chdir(workDir.c_str()) != 0) _exit(126);
    if (options.fileSizeLimitBytes) {
      const rlimit limit{*options.fileSizeLimitBytes, *options.fileSizeLimitBytes};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
      signal(SIGXFSZ, SIG_IGN);  // the write then fails with EFBIG instead of killing the child
    }
    int outFd = outPipe[1];
    // Without O_CREAT the file must already exist, and a relative path starts from the child's
    // working folder. The captured output then stays empty.
    if (!stdoutFile.empty()) outFd = open(stdoutFile.c_str(), O_WRONLY);
    if (outFd < 0 || dup2(outFd, 1) < 0 || dup2(errPipe[1], 2) < 0) _exit(126);
    execv(args[0], args.data());
    _exit(127);
  }
  // While the parent held a write end, the reads would never see the end of the data.
  close(outPipe[1]);
  close(errPipe[1]);

  ChildResult result;
  int fds[2] = {outPipe[0], errPipe[0]};
  const auto deadline = start + options.timeout;
  size_t signalsSent = 0;
  // Delays count from this moment, not from the previous signal. One signal goes out per round and
  // only the next entry is examined, so entries must be in order of rising delay.
  std::optional<std::chrono::steady_clock::time_point> signalsFrom;
  if (!options.signalsAfterFile) signalsFrom = start;
  while (fds[0] >= 0 || fds[1] >= 0) {
    const auto now = std::chrono::steady_clock::now();
    std::error_code ec;
    if (!signalsFrom && std::filesystem::exists(*options.signalsAfterFile, ec)) signalsFrom = now;
    if (signalsFrom && signalsSent < options.sendSignals.size() &&
        now - *signalsFrom >= options.sendSignals[signalsSent].first) {
      // The child has not been waited for yet, so its id cannot have passed to another process
      // even if it has exited.
      kill(pid, options.sendSignals[signalsSent++].second);
    }
    // poll ignores a negative descriptor, so a finished stream needs no special case.
    pollfd polled[2] = {{fds[0], POLLIN, 0}, {fds[1], POLLIN, 0}};
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      result.timedOut = true;
      kill(pid, SIGKILL);
      break;
    }
    // Nothing wakes poll when the awaited file appears or a delay runs out, so the wait is 10 ms
    // while signals are pending and up to a second afterwards.
    const long long step = signalsSent < options.sendSignals.size() ? 10 : 1000;
    if (poll(polled, 2, static_cast<int>(std::min<long long>(left.count(), step))) < 0 && errno != EINTR) break;
    // A closed pipe with no data left may report POLLHUP alone; without reading then, the loop
    // would spin until the deadline.
    if (fds[0] >= 0 && (polled[0].revents & (POLLIN | POLLHUP | POLLERR))) ReadAvailable(fds[0], result.out);
    if (fds[1] >= 0 && (polled[1].revents & (POLLIN | POLLHUP | POLLERR))) ReadAvailable(fds[1], result.err);
  }
  for (int fd : fds) {
    if (fd >= 0) close(fd);
  }
  // wait4 gives the usage of this child rather than the maximum over all children so far; Linux
  // counts ru_maxrss in kilobytes.
  int status = 0;
  rusage usage{};
  while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  result.peakRssKb = usage.ru_maxrss;
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  return result;
}

// Only root can switch to another user, so other callers get no id.
std::optional<unsigned> UnprivilegedUid() {
  if (geteuid() != 0) return std::nullopt;
  return 65534u;  // "nobody" on Debian; the id alone is enough for setresuid
}

std::string PolvecCliPath() { return std::string(POLVEC_BIN_DIR) + "/polvec-cli"; }

// Sorted because directory iteration has no defined order; paths are relative to root and folders
// are left out.
std::vector<std::string> FilesUnder(const std::filesystem::path& root) {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (!entry.is_directory()) files.push_back(std::filesystem::relative(entry.path(), root).string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

FifoReader::FifoReader(const std::filesystem::path& fifo) {
  // A read end opened without waiting, then made blocking; our writer end holds
  // the FIFO open so that reads wait for data instead of seeing its end.
  reader_ = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (reader_ < 0) return;
  // Opening a FIFO for writing without waiting fails unless a reader exists, so the read end has
  // to come first.
  keeper_ = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  ::fcntl(reader_, F_SETFL, ::fcntl(reader_, F_GETFL) & ~O_NONBLOCK);
  const int fd = reader_;
  // Reading in the background keeps a writer from blocking on a full FIFO. The task takes only the
  // descriptor, not the object.
  read_ = std::async(std::launch::async, [fd] {
    std::string bytes;
    char chunk[65536];
    for (ssize_t n; (n = ::read(fd, chunk, sizeof chunk)) != 0;) {
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) break;
      bytes.append(chunk, static_cast<size_t>(n));
    }
    return bytes;
  });
}

// The writer end is closed first, or the task would wait for data forever; the read end is closed
// after the task has stopped using it. A second call finds no task and returns an empty string, so
// the destructor can call this again.
std::string FifoReader::finish() {
  if (keeper_ >= 0) ::close(keeper_);
  keeper_ = -1;
  std::string bytes = read_.valid() ? read_.get() : std::string();
  if (reader_ >= 0) ::close(reader_);
  reader_ = -1;
  return bytes;
}

FifoReader::~FifoReader() { finish(); }

}  // namespace polvec::testing
