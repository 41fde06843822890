#pragma once
// One batch at a time in an output folder. Two batches writing one folder at once
// would leave one group's tables beside another group's subject files, so a batch
// holds the lock of its output folder from before it looks at the folder until its
// last file is in place, and a second batch into that folder (another polvec-cli,
// the window's group run, another machine on a shared folder) is refused.
//
// The lock is an advisory lock on the lock file kLockFileName inside the folder,
// taken with an open-file-description lock: the kernel releases it when the
// process ends, however it ends, so a killed batch never leaves the folder locked;
// two threads of one process exclude each other as two processes do; and a
// network file system passes it to its server, so another machine sees it. The
// lock file itself holds nothing: it is removed when the lock is released, and
// one left by a killed batch is taken over by the next.

#include <filesystem>

namespace polvec::batch {

// Hidden like the writer's temporaries; no other file of the program has this name.
inline constexpr const char* kLockFileName = ".polvec-batch.lock";

class OutFolderLock {
 public:
  // Takes the lock of `folder` (which must exist) without waiting: held() is
  // false when another batch holds it. Throws FileError naming the lock file
  // when the lock cannot be taken for another reason (a folder it may not write,
  // a file system without locks).
  explicit OutFolderLock(const std::filesystem::path& folder);
  // Removes the lock file, then releases the lock.
  ~OutFolderLock();
  OutFolderLock(const OutFolderLock&) = delete;
  OutFolderLock& operator=(const OutFolderLock&) = delete;

  bool held() const { return fd_ >= 0; }

 private:
  std::filesystem::path path_;
  int fd_ = -1;
};

}  // namespace polvec::batch
