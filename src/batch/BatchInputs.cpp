#include "batch/BatchInputs.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <algorithm>
#include <cerrno>
#include <deque>
#include <numeric>
#include <optional>

#include "model/FileIdentity.h"
#include "model/SystemError.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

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

std::vector<bool> BatchInputs::held(const std::vector<FileIdentity>& files) const {
  std::vector<bool> held(files.size(), false);
  if (files.empty()) return held;
  std::vector<uint32_t> byIdentity(files.size());
  std::iota(byIdentity.begin(), byIdentity.end(), 0u);
  std::sort(byIdentity.begin(), byIdentity.end(), [&](uint32_t a, uint32_t b) { return files[a] < files[b]; });
  for (size_t i = 0; i < size(); ++i) {
    struct stat st {};
    if (::stat(path(i).c_str(), &st) != 0) continue;
    const FileIdentity file{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
    auto it = std::lower_bound(byIdentity.begin(), byIdentity.end(), file,
                               [&](uint32_t k, const FileIdentity& f) { return files[k] < f; });
    for (; it != byIdentity.end() && files[*it] == file; ++it) held[*it] = true;
  }
  return held;
}

uint32_t PathList::addFolder(std::string_view prefix) {
  folders_.push_back(prefix);
  return static_cast<uint32_t>(folders_.size() - 1);
}

void PathList::add(uint32_t folder, std::string_view name) {
  if (runs_.empty() || runs_.back().folder != folder) runs_.push_back({static_cast<uint32_t>(names_.size()), folder});
  names_.push_back(name);
}

uint32_t PathList::folderIndexOf(size_t i) const {
  const auto run = std::upper_bound(runs_.begin(), runs_.end(), i, [](size_t n, const Run& r) { return n < r.first; });
  return std::prev(run)->folder;
}

int PathList::compare(size_t a, size_t b) const {
  const uint32_t folderA = folderIndexOf(a);
  const uint32_t folderB = folderIndexOf(b);
  if (folderA == folderB) return names_[a].compare(names_[b]);
  // Both paths in their two pieces, a common stretch at a time.
  std::string_view x = folders_[folderA];
  std::string_view y = folders_[folderB];
  bool xLast = false;
  bool yLast = false;
  for (;;) {
    if (x.empty() && !xLast) {
      x = names_[a];
      xLast = true;
      continue;
    }
    if (y.empty() && !yLast) {
      y = names_[b];
      yLast = true;
      continue;
    }
    if (x.empty() || y.empty()) return x.empty() == y.empty() ? 0 : x.empty() ? -1 : 1;
    const size_t n = std::min(x.size(), y.size());
    const int c = x.substr(0, n).compare(y.substr(0, n));
    if (c != 0) return c;
    x.remove_prefix(n);
    y.remove_prefix(n);
  }
}

void PathList::shrink_to_fit() {
  folders_.shrink_to_fit();
  names_.shrink_to_fit();
  runs_.shrink_to_fit();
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

// Everything the search met, in the order met. The identities are kept in a
// deque, which grows without copying, only until the list is sorted.
class Found {
 public:
  uint32_t addFolder(std::string_view prefix) { return inputs_.met.addFolder(prefix); }
  void add(uint32_t folder, std::string_view name, std::optional<FileIdentity> identity, std::string reason = {}) {
    inputs_.met.add(folder, name);
    identities_.push_back(identity.value_or(FileIdentity{}));
    hasIdentity_.push_back(identity.has_value());
    if (!reason.empty()) reasons_.emplace_back(inputs_.met.size() - 1, std::move(reason));
  }
  // A file named or found: its type decides whether it is a data file to load.
  void addFile(uint32_t folder, std::string_view name, const struct stat& st) {
    add(folder, name, IdentityOf(st), S_ISREG(st.st_mode) ? std::string() : NotRegularText());
  }
  BatchInputs sorted() &&;

 private:
  BatchInputs inputs_;
  std::deque<FileIdentity> identities_;
  std::vector<bool> hasIdentity_;
  std::vector<std::pair<size_t, std::string>> reasons_;  // by index in `met`
};

// Sorts by path and keeps each file once: an exact repeat of a path, or a file
// already listed under an earlier path, is dropped.
BatchInputs Found::sorted() && {
  const PathList& met = inputs_.met;
  const size_t count = met.size();
  std::vector<uint32_t>& order = inputs_.order;
  order.resize(count);
  std::iota(order.begin(), order.end(), 0u);
  std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
    const int c = met.compare(a, b);
    return c != 0 ? c < 0 : a < b;
  });
  // keep[r]: whether the r-th path in byte order is listed.
  std::vector<bool> keep(count, true);
  for (size_t r = 1; r < count; ++r) {
    if (met.compare(order[r], order[r - 1]) == 0) keep[r] = false;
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
  identities_ = {};
  std::sort(reasons_.begin(), reasons_.end());
  size_t listed = 0;
  for (size_t r = 0; r < count; ++r) {
    if (!keep[r]) continue;
    const uint32_t i = order[r];
    const auto reason = std::lower_bound(reasons_.begin(), reasons_.end(), std::pair<size_t, std::string>(i, ""));
    if (reason != reasons_.end() && reason->first == i)
      inputs_.failures.emplace_back(listed, std::move(reason->second));
    order[listed++] = i;
  }
  order.resize(listed);
  order.shrink_to_fit();
  inputs_.met.shrink_to_fit();
  return std::move(inputs_);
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
// that cannot be read. Whole paths (a folder's own) go below `whole`.
void SearchFolder(const std::string& top, uint32_t whole, Found& found) {
  std::vector<std::string> pending = {top};
  while (!pending.empty()) {
    const std::string folder = std::move(pending.back());
    pending.pop_back();
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
      const int error = errno;
      found.add(whole, folder, OwnIdentity(folder), UnreadableFolderText(error));
      continue;
    }
    const int fd = ::dirfd(dir);
    const std::string prefix = Joined(folder, "");
    uint32_t here = UINT32_MAX;  // this folder's entry in the list, once it lists a file
    for (;;) {
      errno = 0;
      const dirent* entry = ::readdir(dir);
      if (entry == nullptr) {
        if (errno != 0) {
          const int error = errno;
          found.add(whole, folder, OwnIdentity(folder), UnreadableFolderText(error));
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
        pending.push_back(prefix + name);
        continue;
      }
      if (!HasDataFileExtension(name)) continue;
      struct stat st {};
      const bool reached = ::fstatat(fd, name, &st, 0) == 0;
      if (reached && S_ISDIR(st.st_mode)) continue;  // a link to a folder is not followed
      if (here == UINT32_MAX) here = found.addFolder(prefix);
      if (reached) {
        found.addFile(here, name, st);
      } else {
        found.add(here, name, OwnIdentity(prefix + name));  // the load names the reason
      }
    }
    ::closedir(dir);
  }
}

}  // namespace

BatchInputs FindBatchInputs(const std::vector<std::string>& arguments) {
  BatchInputs inputs;
  {
    Found found;
    const uint32_t whole = found.addFolder("");
    for (const std::string& argument : arguments) {
      struct stat st {};
      if (::stat(argument.c_str(), &st) != 0) {
        found.add(whole, argument, OwnIdentity(argument));
      } else if (S_ISDIR(st.st_mode)) {
        SearchFolder(argument, whole, found);
      } else {
        found.addFile(whole, argument, st);
      }
    }
    inputs = std::move(found).sorted();
  }
#if defined(__GLIBC__)
  malloc_trim(0);  // the search's own lists are gone: their room goes back to the system
#endif
  return inputs;
}

}  // namespace polvec::batch
