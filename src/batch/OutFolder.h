#pragma once
// What the output folder already holds when a batch starts: names that reach one
// of the batch's own data files (the file itself, a hard link or a symbolic link
// to it), which the batch must never write over, the temporary files that an
// interrupted run left behind, and at the end the group files of an earlier run.
// The folder is listed once, and the data files are looked at only when it holds
// something, so a new folder costs nothing however large the group.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "batch/BatchInputs.h"
#include "batch/BatchNames.h"
#include "batch/BatchRun.h"
#include "model/FileIdentity.h"

namespace polvec::batch {

class OutFolder {
 public:
  // A folder that does not exist (yet) holds nothing.
  OutFolder(std::filesystem::path folder, const BatchInputs& inputs);

  // The data file that the entry `name` of the folder reaches; nullptr when none.
  const FileIdentity* inputAt(const std::string& name) const;
  bool holdsAnInput() const { return !inputsByName_.empty(); }
  // The entries that reach a data file, sorted.
  std::vector<std::string> namesOfInputs() const;

  // Removes the temporary files of the atomic writer whose process is gone; never
  // a data file of the batch, whatever its name.
  void removeStaleTemporaries() const;

  // Removes the files of the whole group (summary.csv, summary.xlsx,
  // failures.txt, warnings.txt, group.*) that an earlier run left and this run
  // did not write (`written`), so that the folder describes one run. Only those
  // names, only a plain file with no other name (never a link, a hard link or a
  // data file of the batch). Throws FileError naming a file it could not remove.
  void removeEarlierGroupFiles(const std::vector<std::string>& written) const;

 private:
  std::filesystem::path folder_;
  std::map<std::string, FileIdentity> inputsByName_;
  std::vector<std::string> stale_;
};

// The files of the whole group that a batch with `options` writes.
std::vector<std::string> GroupFileNames(const BatchOptions& options);

// The first file the batch would write that is one of its data files (by any
// name or link), for the refusal; nullopt when none. Costs nothing when the
// output folder holds none of them, as a new folder does.
std::optional<BatchRefusal> OutputOverAnInput(const OutFolder& folder, const GroupNames& names,
                                              const BatchInputs& inputs, const BatchOptions& options);

}  // namespace polvec::batch
