#pragma once
// How many threads analyse a group: one a core unless the user asks for more,
// and never more than four a core: past that the threads only wait for the disk
// and for each other, and each holds a subject's analysis in memory.

#include <algorithm>
#include <thread>

namespace polvec::batch {

inline constexpr unsigned kThreadsPerCore = 4;

// The cores the system reports, at least one.
inline unsigned CoreCount() { return std::max(1u, std::thread::hardware_concurrency()); }

// The most worker threads a batch starts, whatever it was asked for.
inline unsigned MaxWorkerCount() { return kThreadsPerCore * CoreCount(); }

}  // namespace polvec::batch
