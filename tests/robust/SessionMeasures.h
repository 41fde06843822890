#pragma once
// What a long session measures: resident memory, CPU time and how many data
// commands to run.

#include <unistd.h>
#include <QByteArray>
#include <ctime>
#include <fstream>

namespace polvec::robust {

inline long ResidentKb() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// CLOCK_THREAD_CPUTIME_ID for work on this thread alone, CLOCK_PROCESS_CPUTIME_ID
// when the event loop's helpers count too.
inline double CpuSeconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// POLVEC_LONG_SESSION_COMMANDS shortens the session (the sanitizer run uses 1,000).
inline int CommandCount() {
  const QByteArray env = qgetenv("POLVEC_LONG_SESSION_COMMANDS");
  return env.isEmpty() ? 10000 : env.toInt();
}

// Under AddressSanitizer freed memory waits in quarantine, so resident memory
// grows by design and every allocation grows slower with it; there the leak
// checker at exit speaks instead of the memory and speed figures.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kResidentMemoryMeaningful = false;
#elif defined(__has_feature)
inline constexpr bool kResidentMemoryMeaningful = !__has_feature(address_sanitizer);
#else
inline constexpr bool kResidentMemoryMeaningful = true;
#endif

}  // namespace polvec::robust
