/*
 * Finds out which entries of the output folder are really data files of the batch, and removes
 * what earlier runs left there without touching those. Entries and inputs are compared by device
 * and inode, not by name, so a link under another name is recognised too. The constructor takes
 * this picture once, and the later queries and removals rely on it; entries made afterwards are
 * unknown to it. OutputOverAnInput sets the picture against the names the batch would write.
 */
#include "batch/OutFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>

#include "batch/GroupReportFiles.h"
#include "batch/OutFolderLock.h"
#include "model/FileError.h"
#include "model/FileIdentity.h"
#include "model/OutputFileNames.h"
#include "model/SystemError.h"
#include "model/TemporaryFileName.h"

namespace polvec::batch {

namespace {

// Calls visit(name, what it reaches with links followed) for every entry of the
// folder that reaches something; false when the folder cannot be listed.
template <typename Visit>
bool ForEachEntry(const std::filesystem::path& folder, Visit visit) {
  // The visitor gets the folder's descriptor for further calls relative to it. The name belongs to
  // readdir() and may be overwritten by the next entry, so a visitor that keeps it must copy it.
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return false;
  const int fd = ::dirfd(dir);
  while (const dirent* entry = ::readdir(dir)) {
    const char* name = entry->d_name;
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
    struct stat reached {};
    // Flag 0 follows links, so a link to a data file yields the identity of the data file. A
    // dangling link fails here and is passed over.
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
    // The cheap tests of the name come first, so few entries cost a second stat. That one does not
    // follow links, as it is the entry itself that would be removed. The lock file's name passes
    // these name tests too, which leaves it to IsStaleTemporaryFileName to tell them apart.
    if (name[0] == '.' && std::strstr(name, ".polvec-") != nullptr &&
        ::fstatat(fd, name, &own, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(own.st_mode) &&
        IsStaleTemporaryFileName(name, own.st_mtime)) {
      stale_.emplace_back(name);
    }
  });
  // Without a listing the members stay empty, and the queries answer that no data file is there.
  if (!listed) return;
  // Parallel to reached: held[k] tells whether reached[k] is one of the inputs.
  const std::vector<bool> held = inputs.held(reached);
  std::vector<FileIdentity> inputsThere;
  for (size_t k = 0; k < reached.size(); ++k) {
    if (held[k]) inputsThere.push_back(reached[k]);
  }
  if (inputsThere.empty()) return;
  // The binary search below needs the order. Two entries that reach one file leave a duplicate
  // here, which does no harm: both names still go into the map.
  std::sort(inputsThere.begin(), inputsThere.end());
  ForEachEntry(folder_, [&](int, const char* name, const FileIdentity& identity) {
    if (std::binary_search(inputsThere.begin(), inputsThere.end(), identity)) inputsByName_.emplace(name, identity);
  });
}

// The pointer leads into the map, which does not change after construction, so it holds as long as
// the OutFolder does.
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
    // A data file may bear a name like a temporary's, hence the question. A failed unlink is
    // passed over, and the file just stays.
    if (inputAt(name) == nullptr) ::unlink((folder_ / name).c_str());
  }
}

std::vector<std::string> GroupFileNames(const BatchOptions& options) {
  std::vector<std::string> names = {kSummaryFileName, kFailuresFileName, kWarningsFileName};
  if (options.xlsx) names.emplace_back("summary.xlsx");
  if (options.groupReport) {
    for (std::string& name : GroupReportFileNames(options.groupReport->formats)) names.push_back(std::move(name));
  }
  return names;
}

// Goes through each name that a group file can have, whatever this run's options, and spares those
// in written. After a run with a workbook, a run without one finds summary.xlsx missing from
// written and removes it.
void OutFolder::removeEarlierGroupFiles(const std::vector<std::string>& written) const {
  std::vector<std::string> own = {kSummaryFileName, "summary.xlsx", kFailuresFileName, kWarningsFileName};
  for (const std::string& name : EveryGroupReportFileName()) own.push_back(name);
  // One descriptor serves the looks, the removals and the final fsync, so all of them concern the
  // same folder.
  const int dir = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) throw FileError(folder_.string(), SystemErrorText(errno));
  std::optional<FileError> failed;
  bool removed = false;
  for (const std::string& name : own) {
    if (std::find(written.begin(), written.end(), name) != written.end()) continue;
    struct stat st {};
    // The writer puts a plain file with one name in place; anything else is not its file.
    if (::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1 ||
        inputAt(name) != nullptr) {
      continue;
    }
    if (::unlinkat(dir, name.c_str(), 0) == 0) {
      removed = true;
    } else if (!failed) {
      // Read at once, before the calls that build the message can change errno.
      const std::string reason = SystemErrorText(errno);
      failed.emplace((folder_ / name).string(),
                     QCoreApplication::translate("OutFolder",
                                                 "left by an earlier run that this one does not describe, and it "
                                                 "cannot be removed: %1")
                         .arg(QString::fromStdString(reason))
                         .toStdString());
    }
  }
  // The removals reach the disk as the renames did.
  if (removed) ::fsync(dir);
  ::close(dir);
  // Thrown only now, so that one stubborn file does not keep the others from being removed and the
  // folder is synced and closed first. Only the first failure is reported.
  if (failed) throw *failed;
}

namespace {

// True when `name` is one of a subject's files that the batch writes.
bool IsSubjectFileName(const std::string& name, const GroupNames& names, const BatchOptions& options) {
  // The file name of each kind, for the stem the name would have.
  std::vector<std::function<std::string(std::string_view)>> kinds = {
      [](std::string_view s) { return DistanceFileName(s); }};
  if (options.rtf) kinds.emplace_back([](std::string_view s) { return ReportFileName(s); });
  if (options.reportPdf) kinds.emplace_back([](std::string_view s) { return ReportFileName(s, ".pdf"); });
  const std::string_view chartSuffix = ChartFileSuffix(options.chartFormat);
  if (options.chartPair != 0) {
    kinds.emplace_back([&](std::string_view s) { return ChartFileName(s, options.chartPair, chartSuffix); });
  }
  if (options.overview) kinds.emplace_back([&](std::string_view s) { return OverviewFileName(s, chartSuffix); });
  for (const auto& kind : kinds) {
    // An empty stem gives the bare suffix. If that were "-d.txt", the name "p7-d.txt" would leave
    // the stem "p7"; the name "-d.txt" alone leaves none and is skipped.
    const std::string suffix = kind("");
    if (name.size() <= suffix.size() || !name.ends_with(suffix)) continue;
    const std::string stem = name.substr(0, name.size() - suffix.size());
    // Building the name again from the stem confirms that this kind really gives it, and the stem
    // must also belong to a subject of this batch.
    if (kind(stem) == name && names.holdsStem(stem)) return true;
  }
  return false;
}

}  // namespace

std::optional<BatchRefusal> OutputOverAnInput(const OutFolder& folder, const GroupNames& names,
                                              const BatchInputs& inputs, const BatchOptions& options) {
  if (!folder.holdsAnInput()) return std::nullopt;
  auto refuse = [&](const std::string& name) {
    // Call it only with a name for which inputAt() is not null; both loops below see to that.
    const FileIdentity reached = *folder.inputAt(name);
    std::string input;
    for (size_t i = 0; i < inputs.size() && input.empty(); ++i) {
      // The inputs are looked at one by one until the first match, a cost paid only when the batch
      // is refused. If none matches any more, input stays empty.
      if (IdentityOf(inputs.path(i)) == reached) input = inputs.path(i);
    }
    return BatchRefusal{(options.outFolder / name).string(), input};
  };
  // The lock file too: it is opened for writing and removed at the end.
  std::vector<std::string> groupFiles = GroupFileNames(options);
  groupFiles.emplace_back(kLockFileName);
  for (const std::string& name : groupFiles) {
    if (folder.inputAt(name)) return refuse(name);
  }
  // Starts from the few entries that reach a data file instead of the names of all subjects'
  // files, so the work does not grow with the number of files to be written.
  for (const std::string& name : folder.namesOfInputs()) {
    if (IsSubjectFileName(name, names, options)) return refuse(name);
  }
  return std::nullopt;
}

}  // namespace polvec::batch
