#pragma once
// The data files of a batch: every ".cry" file named on the command line or
// found under a named folder, each file once, in one stable order.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "batch/StringList.h"
#include "model/FileIdentity.h"

namespace polvec::batch {

// The paths of a group's files: each folder's text once, each file's own name
// once, so that a file costs the bytes of its name and four more. The files of
// one folder come one after another, so each run of them names its folder once.
class PathList {
 public:
  size_t size() const { return names_.size(); }
  bool empty() const { return names_.empty(); }
  std::string operator[](size_t i) const {
    std::string path(folderOf(i));
    path += names_[i];
    return path;
  }
  // A folder's text as it starts its paths (with its "/"); "" holds whole paths.
  uint32_t addFolder(std::string_view prefix);
  void add(uint32_t folder, std::string_view name);
  std::string_view folderOf(size_t i) const { return folders_[folderIndexOf(i)]; }
  std::string_view nameOf(size_t i) const { return names_[i]; }
  // The byte order of the whole paths: negative, 0 or positive.
  int compare(size_t a, size_t b) const;
  void shrink_to_fit();

 private:
  uint32_t folderIndexOf(size_t i) const;

  struct Run {
    uint32_t first;  // the index of its first file
    uint32_t folder;
  };
  StringList folders_;
  StringList names_;
  std::vector<Run> runs_;  // ascending by first
};

struct BatchInputs {
  // Every path the search met (the argument, or the argument joined with the
  // path below it), in the order met.
  PathList met;
  // The files listed, each once, in byte order of their paths: indices into `met`.
  std::vector<uint32_t> order;
  // What the search already knows cannot be analysed, by index in `order`,
  // ascending: a folder that cannot be read, a FIFO, device or socket named
  // like a data file.
  std::vector<std::pair<size_t, std::string>> failures;

  size_t size() const { return order.size(); }
  bool empty() const { return order.empty(); }
  std::string path(size_t index) const { return met[order[index]]; }
  // The reason found by the search why entry `index` cannot be analysed, or null.
  const std::string* failure(size_t index) const;
  // Which of `files` are listed files (the same device and inode, links
  // followed), in their order. Looks at every listed path once, so the list
  // need not keep the identities for the few batches that ask.
  std::vector<bool> held(const std::vector<FileIdentity>& files) const;
  bool holds(const FileIdentity& file) const { return held({file})[0]; }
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
