#pragma once
// The earlier versions of data files that a correction or a restore replaced,
// kept in the user's own data folder, never beside the data files: a group run
// of the Data folder sees each subject once. A version is the data file's bytes
// as they were (`<stem>-<date> <time>.cry`, readable by Open) and a small note
// beside it (`.json`) naming the file it came from and when it was kept.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace polvec {

class VersionFolder {
 public:
  explicit VersionFolder(std::filesystem::path folder) : folder_(std::move(folder)) {}
  const std::filesystem::path& path() const { return folder_; }

  struct Entry {
    std::filesystem::path File;    // the kept bytes
    std::filesystem::path Source;  // the data file they were; empty when the note is missing
    std::string KeptAt;            // ISO 8601 local time, seconds
  };

  // Keeps `bytes`, the content of the data file `source` before it is replaced,
  // making the folder if needed. Returns the version. Throws FileError; then
  // nothing of it is left.
  Entry keep(const std::filesystem::path& source, std::string_view bytes) const;
  // Takes back a version just kept, when the file it was kept for stayed as it was.
  void remove(const Entry& version) const;
  // Every kept version, newest first.
  std::vector<Entry> list() const;

 private:
  std::filesystem::path folder_;
};

}  // namespace polvec
