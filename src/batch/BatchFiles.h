#pragma once
// How the batch writes its thousands of per-subject files: through
// WriteFileAtomically like every file, each complete under its name or not at
// all; but where a single file is flushed to the disk before the rename, the
// batch flushes the output folder's file system once at the end: a flush per
// file would make the batch wait on the disk for most of its time.

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string_view>
#include <thread>

#include "model/AtomicFile.h"

namespace polvec::batch {

// How every per-subject file is written, also by the front's hooks that draw.
inline constexpr WriteOptions kBatchFileWrite{.flush = false};

// Throws FileError naming the file and the system's reason; a failed write
// leaves any earlier file of that name intact and no temporary file behind.
void WriteBatchFile(const std::filesystem::path& path, std::string_view bytes);
// Flushes everything written into `folder` to the disk. Throws FileError.
void FlushBatchFolder(const std::filesystem::path& folder);

// While alive, flushes the file system of `folder` every half second on a
// thread of its own, so that FlushBatchFolder at the end, which the tables
// wait for, finds little left: the system keeps a large group's files in
// memory until then otherwise (half a second's writing for 10,000 subjects).
// A flush that fails here is left to the one at the end, which reports it; a
// folder that cannot be opened, or no thread, and all is left to that one.
class EarlyFolderFlush {
 public:
  explicit EarlyFolderFlush(const std::filesystem::path& folder);
  ~EarlyFolderFlush();  // at once, or when a flush under way is done
  EarlyFolderFlush(const EarlyFolderFlush&) = delete;
  EarlyFolderFlush& operator=(const EarlyFolderFlush&) = delete;

 private:
  int fd_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace polvec::batch
