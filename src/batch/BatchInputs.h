#pragma once
// The data files of a batch: every ".cry" file named on the command line or
// found under a named folder, each file once, in one stable order.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "FileIdentity.h"
#include "StringList.h"

namespace polvec::batch {

struct BatchInputs {
  // The paths as found (the argument, or the argument joined with the path
  // below it), in byte order.
  StringList paths;
  // What the search already knows cannot be analysed, by index in `paths`,
  // ascending: a folder that cannot be read, a FIFO, device or socket named
  // like a data file.
  std::vector<std::pair<size_t, std::string>> failures;
  // Every existing file listed, by device and inode, ascending (for a name that
  // cannot be followed, such as a dangling link, the name itself): the batch's
  // outputs must reach none of them.
  std::vector<FileIdentity> identities;

  size_t size() const { return paths.size(); }
  bool empty() const { return paths.empty(); }
  // The reason found by the search why entry `index` cannot be analysed, or null.
  const std::string* failure(size_t index) const;
  // True when `file` is one of the listed files.
  bool holds(const FileIdentity& file) const;
};

// Files named directly are taken whatever their extension; folders are searched
// recursively for names ending in ".cry" in any letter case (links to folders
// are not followed). A path that does not exist is still listed, so that the
// batch reports it as a failure instead of dropping it; so is a folder that
// cannot be read and anything found that is not a regular file. A file reached
// twice (named twice, named and inside a named folder, or through a link or a
// second hard link) is listed once, under the first of its paths in byte order.
BatchInputs FindBatchInputs(const std::vector<std::string>& arguments);

// True for names ending in ".cry", ".CRY", ".Cry" ...
bool HasDataFileExtension(std::string_view name);

}  // namespace polvec::batch
