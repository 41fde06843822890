#include "BatchFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "AtomicFile.h"
#include "FileError.h"
#include "SystemError.h"

namespace polvec::batch {

void WriteBatchFile(const std::filesystem::path& path, std::string_view bytes) {
  WriteFileAtomically(path, bytes, {.flush = false});
}

void FlushBatchFolder(const std::filesystem::path& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) throw FileError(folder.string(), SystemErrorText(errno));
  const int result = syncfs(fd);
  const int error = errno;
  close(fd);
  if (result != 0) throw FileError(folder.string(), SystemErrorText(error));
}

void RemoveStaleTemporaryFiles(const std::filesystem::path& folder) {
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    std::error_code typeError;
    if (IsStaleTemporaryFileName(name) && it->symlink_status(typeError).type() == std::filesystem::file_type::regular) {
      std::filesystem::remove(it->path(), typeError);
    }
  }
}

}  // namespace polvec::batch
