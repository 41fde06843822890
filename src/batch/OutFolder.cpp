#include "OutFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>

#include "AtomicFile.h"
#include "FileIdentity.h"
#include "OutputFileNames.h"

namespace polvec::batch {

namespace {

// Calls visit(name, what it reaches with links followed) for every entry of the
// folder that reaches something; false when the folder cannot be listed.
template <typename Visit>
bool ForEachEntry(const std::filesystem::path& folder, Visit visit) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return false;
  const int fd = ::dirfd(dir);
  while (const dirent* entry = ::readdir(dir)) {
    const char* name = entry->d_name;
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
    struct stat reached {};
    if (::fstatat(fd, name, &reached, 0) == 0) {
      visit(fd, name, FileIdentity{static_cast<uint64_t>(reached.st_dev), static_cast<uint64_t>(reached.st_ino)});
    }
  }
  ::closedir(dir);
  return true;
}

}  // namespace

OutFolder::OutFolder(std::filesystem::path folder, const BatchInputs& inputs) : folder_(std::move(folder)) {
  // First what the entries reach, and the stale temporary files; the names of
  // entries that reach a data file are looked for again only when there are any.
  std::vector<FileIdentity> reached;
  const bool listed = ForEachEntry(folder_, [&](int fd, const char* name, const FileIdentity& identity) {
    reached.push_back(identity);
    struct stat own {};
    if (IsStaleTemporaryFileName(name) && ::fstatat(fd, name, &own, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(own.st_mode)) {
      stale_.emplace_back(name);
    }
  });
  if (!listed) return;
  const std::vector<bool> held = inputs.held(reached);
  std::vector<FileIdentity> inputsThere;
  for (size_t k = 0; k < reached.size(); ++k) {
    if (held[k]) inputsThere.push_back(reached[k]);
  }
  if (inputsThere.empty()) return;
  std::sort(inputsThere.begin(), inputsThere.end());
  ForEachEntry(folder_, [&](int, const char* name, const FileIdentity& identity) {
    if (std::binary_search(inputsThere.begin(), inputsThere.end(), identity)) inputsByName_.emplace(name, identity);
  });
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

namespace {

// The files of the whole group that the batch writes.
std::vector<std::string> GroupFileNames(const BatchOptions& options) {
  std::vector<std::string> names = {kSummaryFileName, kFailuresFileName, kWarningsFileName};
  if (options.xlsx) names.emplace_back("summary.xlsx");
  names.insert(names.end(), options.groupFileNames.begin(), options.groupFileNames.end());
  return names;
}

// True when `name` is one of a subject's files that the batch writes.
bool IsSubjectFileName(const std::string& name, const GroupNames& names, const BatchOptions& options) {
  // The file name of each kind, for the stem the name would have.
  std::vector<std::function<std::string(std::string_view)>> kinds = {[](std::string_view s) { return DistanceFileName(s); }};
  if (options.rtf) kinds.emplace_back([](std::string_view s) { return ReportFileName(s); });
  if (options.reportPdf) kinds.emplace_back([](std::string_view s) { return ReportFileName(s, ".pdf"); });
  if (options.chartPair != 0) {
    kinds.emplace_back([&](std::string_view s) { return ChartFileName(s, options.chartPair, options.chartSuffix); });
  }
  for (const auto& kind : kinds) {
    const std::string suffix = kind("");
    if (name.size() <= suffix.size() || !name.ends_with(suffix)) continue;
    const std::string stem = name.substr(0, name.size() - suffix.size());
    if (kind(stem) == name && names.holdsStem(stem)) return true;
  }
  return false;
}

}  // namespace

std::optional<BatchRefusal> OutputOverAnInput(const OutFolder& folder, const GroupNames& names, const BatchInputs& inputs,
                                              const BatchOptions& options) {
  if (!folder.holdsAnInput()) return std::nullopt;
  auto refuse = [&](const std::string& name) {
    const FileIdentity reached = *folder.inputAt(name);
    std::string input;
    for (size_t i = 0; i < inputs.size() && input.empty(); ++i) {
      if (IdentityOf(inputs.path(i)) == reached) input = inputs.path(i);
    }
    return BatchRefusal{(options.outFolder / name).string(), input};
  };
  for (const std::string& name : GroupFileNames(options)) {
    if (folder.inputAt(name)) return refuse(name);
  }
  for (const std::string& name : folder.namesOfInputs()) {
    if (IsSubjectFileName(name, names, options)) return refuse(name);
  }
  return std::nullopt;
}

}  // namespace polvec::batch
