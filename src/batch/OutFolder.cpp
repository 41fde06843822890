#include "OutFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "AtomicFile.h"

namespace polvec::batch {

OutFolder::OutFolder(std::filesystem::path folder, const BatchInputs& inputs) : folder_(std::move(folder)) {
  DIR* dir = ::opendir(folder_.c_str());
  if (dir == nullptr) return;
  const int fd = ::dirfd(dir);
  while (const dirent* entry = ::readdir(dir)) {
    const char* name = entry->d_name;
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
    // The file the entry reaches, links followed.
    struct stat reached {};
    if (::fstatat(fd, name, &reached, 0) == 0) {
      const FileIdentity identity{static_cast<uint64_t>(reached.st_dev), static_cast<uint64_t>(reached.st_ino)};
      if (inputs.holds(identity)) inputsByName_.emplace(name, identity);
    }
    struct stat own {};
    if (IsStaleTemporaryFileName(name) && ::fstatat(fd, name, &own, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(own.st_mode)) {
      stale_.emplace_back(name);
    }
  }
  ::closedir(dir);
}

const FileIdentity* OutFolder::inputAt(const std::string& name) const {
  const auto it = inputsByName_.find(name);
  return it == inputsByName_.end() ? nullptr : &it->second;
}

std::vector<std::string> OutFolder::namesOfInputs() const {
  std::vector<std::string> names;
  for (const auto& [name, identity] : inputsByName_) names.push_back(name);
  return names;
}

void OutFolder::removeStaleTemporaries() const {
  for (const std::string& name : stale_) {
    if (inputAt(name) == nullptr) ::unlink((folder_ / name).c_str());
  }
}

}  // namespace polvec::batch
