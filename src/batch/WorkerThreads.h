#pragma once
// How many threads analyse a group: one a core unless the user asks for more,
// and never more than four a core: past that the threads only wait for the disk
// and for each other, and each holds a subject's analysis in memory.

#include <sched.h>

#include <algorithm>
#include <thread>

namespace polvec::batch {

inline constexpr unsigned kThreadsPerCore = 4;

// The cores this process may run on, at least one: a batch held to two cores
// (a cpuset, taskset) on a large machine starts two workers, not one for every
// core of the machine. The system's count where the affinity cannot be read.
inline unsigned CoreCount() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 0) {
    return static_cast<unsigned>(CPU_COUNT(&allowed));
  }
  return std::max(1u, std::thread::hardware_concurrency());
}

// The most worker threads a batch starts, whatever it was asked for.
inline unsigned MaxWorkerCount() { return kThreadsPerCore * CoreCount(); }

}  // namespace polvec::batch
