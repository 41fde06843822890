#include "batch/BatchFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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
  const int error = errno;
  close(fd);
  if (result != 0) throw FileError(folder.string(), SystemErrorText(error));
}

}  // namespace polvec::batch
