/*
 * Writes batch files without a flush for each and leaves that to syncfs, which covers the whole
 * file system holding the folder. EarlyFolderFlush repeats it on a thread until destroyed;
 * FlushBatchFolder does it once and reports a failure.
 */
#include "batch/BatchFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <system_error>

#include "model/AtomicFile.h"
#include "model/FileError.h"
#include "model/SystemError.h"

namespace polvec::batch {

void WriteBatchFile(const std::filesystem::path& path, std::string_view bytes) {
  WriteFileAtomically(path, bytes, kBatchFileWrite);
}

void FlushBatchFolder(const std::filesystem::path& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) throw FileError(folder.string(), SystemErrorText(errno));
  const int result = syncfs(fd);
  // Saved first, since close may overwrite errno.
  const int error = errno;
  close(fd);
  if (result != 0) throw FileError(folder.string(), SystemErrorText(error));
}

EarlyFolderFlush::EarlyFolderFlush(const std::filesystem::path& folder)
    : fd_(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
  if (fd_ < 0) return;
  try {
    thread_ = std::thread([this] {
      std::unique_lock lock(mutex_);
      while (!wake_.wait_for(lock, std::chrono::milliseconds(500), [this] { return stop_; })) {
        // Released during syncfs so that the destructor can set stop_ meanwhile; the next wait_for
        // then sees it without waiting.
        lock.unlock();
        syncfs(fd_);
        lock.lock();
      }
    });
  } catch (const std::system_error&) {
  }
}

EarlyFolderFlush::~EarlyFolderFlush() {
  {
    const std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  // Joined before the close, since the thread may still be using fd_.
  if (thread_.joinable()) thread_.join();
  if (fd_ >= 0) close(fd_);
}

}  // namespace polvec::batch
