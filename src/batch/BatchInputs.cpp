#include "BatchInputs.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <algorithm>
#include <cerrno>
#include <numeric>
#include <optional>

#include "SystemError.h"

namespace polvec::batch {

bool HasDataFileExtension(std::string_view name) {
  static constexpr char kExtension[] = ".cry";
  if (name.size() < 4) return false;
  for (size_t i = 0; i < 4; ++i) {
    char c = name[name.size() - 4 + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != kExtension[i]) return false;
  }
  return true;
}

const std::string* BatchInputs::failure(size_t index) const {
  const auto it = std::lower_bound(failures.begin(), failures.end(), index,
                                   [](const auto& entry, size_t i) { return entry.first < i; });
  return it != failures.end() && it->first == index ? &it->second : nullptr;
}

bool BatchInputs::holds(const FileIdentity& file) const {
  return std::binary_search(identities.begin(), identities.end(), file);
}

namespace {

std::string NotRegularText() { return QCoreApplication::translate("BatchInputs", "not a regular file").toStdString(); }

std::string UnreadableFolderText(int error) {
  return QCoreApplication::translate("BatchInputs", "cannot read the folder: %1")
      .arg(QString::fromStdString(SystemErrorText(error)))
      .toStdString();
}

FileIdentity IdentityOf(const struct stat& st) {
  return FileIdentity{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
}

// What a name that cannot be searched or loaded is itself (a dangling link, a
// folder that may not be read), so that two names of it are listed once.
std::optional<FileIdentity> OwnIdentity(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return std::nullopt;
  return IdentityOf(st);
}

// Everything the search met, in the order met.
class Found {
 public:
  void add(std::string_view path, std::optional<FileIdentity> identity, std::string reason = {}) {
    paths_.push_back(path);
    identities_.push_back(identity.value_or(FileIdentity{}));
    hasIdentity_.push_back(identity.has_value());
    if (!reason.empty()) reasons_.emplace_back(paths_.size() - 1, std::move(reason));
  }
  // A file named or found: its type decides whether it is a data file to load.
  void addFile(std::string_view path, const struct stat& st) {
    add(path, IdentityOf(st), S_ISREG(st.st_mode) ? std::string() : NotRegularText());
  }
  BatchInputs sorted() &&;

 private:
  StringList paths_;
  std::vector<FileIdentity> identities_;
  std::vector<bool> hasIdentity_;
  std::vector<std::pair<size_t, std::string>> reasons_;
};

// Sorts by path and keeps each file once: an exact repeat of a path, or a file
// already listed under an earlier path, is dropped.
BatchInputs Found::sorted() && {
  const size_t count = paths_.size();
  std::vector<uint32_t> order(count);
  std::iota(order.begin(), order.end(), 0u);
  std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
    const int c = paths_[a].compare(paths_[b]);
    return c != 0 ? c < 0 : a < b;
  });
  // keep[r]: whether the r-th path in byte order is listed.
  std::vector<bool> keep(count, true);
  for (size_t r = 1; r < count; ++r) {
    if (paths_[order[r]] == paths_[order[r - 1]]) keep[r] = false;
  }
  {
    // By identity, then by rank: the first of each run is the one listed.
    std::vector<uint32_t> byIdentity;
    for (uint32_t r = 0; r < count; ++r) {
      if (keep[r] && hasIdentity_[order[r]]) byIdentity.push_back(r);
    }
    std::sort(byIdentity.begin(), byIdentity.end(), [&](uint32_t a, uint32_t b) {
      const FileIdentity& x = identities_[order[a]];
      const FileIdentity& y = identities_[order[b]];
      return x != y ? x < y : a < b;
    });
    for (size_t k = 1; k < byIdentity.size(); ++k) {
      if (identities_[order[byIdentity[k]]] == identities_[order[byIdentity[k - 1]]]) keep[byIdentity[k]] = false;
    }
  }
  std::sort(reasons_.begin(), reasons_.end());
  BatchInputs inputs;
  inputs.paths.reserve(count, paths_.bytes());
  for (uint32_t r = 0; r < count; ++r) {
    if (!keep[r]) continue;
    const uint32_t i = order[r];
    const auto reason = std::lower_bound(reasons_.begin(), reasons_.end(), std::pair<size_t, std::string>(i, ""));
    if (reason != reasons_.end() && reason->first == i) {
      inputs.failures.emplace_back(inputs.paths.size(), std::move(reason->second));
    }
    if (hasIdentity_[i]) inputs.identities.push_back(identities_[i]);
    inputs.paths.push_back(paths_[i]);
  }
  inputs.paths.shrink_to_fit();
  std::sort(inputs.identities.begin(), inputs.identities.end());
  inputs.identities.shrink_to_fit();
  return inputs;
}

// As std::filesystem::path's "/" joins them, so that paths read as before.
std::string Joined(const std::string& folder, const char* name) {
  std::string path = folder;
  if (!path.empty() && path.back() != '/') path += '/';
  path += name;
  return path;
}

// Every entry below `top` with the data file extension that is not a folder
// (a dangling link is listed, so that the batch names it), and every folder
// that cannot be read.
void SearchFolder(const std::string& top, Found& found) {
  std::vector<std::string> pending = {top};
  while (!pending.empty()) {
    const std::string folder = std::move(pending.back());
    pending.pop_back();
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
      const int error = errno;
      found.add(folder, OwnIdentity(folder), UnreadableFolderText(error));
      continue;
    }
    const int fd = ::dirfd(dir);
    for (;;) {
      errno = 0;
      const dirent* entry = ::readdir(dir);
      if (entry == nullptr) {
        if (errno != 0) {
          const int error = errno;
          found.add(folder, OwnIdentity(folder), UnreadableFolderText(error));
        }
        break;
      }
      const char* name = entry->d_name;
      if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
      unsigned char type = entry->d_type;
      if (type == DT_UNKNOWN) {
        struct stat own {};
        if (::fstatat(fd, name, &own, AT_SYMLINK_NOFOLLOW) == 0) type = S_ISDIR(own.st_mode) ? DT_DIR : DT_REG;
      }
      if (type == DT_DIR) {
        pending.push_back(Joined(folder, name));
        continue;
      }
      if (!HasDataFileExtension(name)) continue;
      struct stat st {};
      if (::fstatat(fd, name, &st, 0) != 0) {
        const std::string path = Joined(folder, name);
        found.add(path, OwnIdentity(path));  // the load names the reason
      } else if (!S_ISDIR(st.st_mode)) {             // a link to a folder is not followed
        found.addFile(Joined(folder, name), st);
      }
    }
    ::closedir(dir);
  }
}

}  // namespace

BatchInputs FindBatchInputs(const std::vector<std::string>& arguments) {
  Found found;
  for (const std::string& argument : arguments) {
    struct stat st {};
    if (::stat(argument.c_str(), &st) != 0) {
      found.add(argument, OwnIdentity(argument));
    } else if (S_ISDIR(st.st_mode)) {
      SearchFolder(argument, found);
    } else {
      found.addFile(argument, st);
    }
  }
  return std::move(found).sorted();
}

}  // namespace polvec::batch
