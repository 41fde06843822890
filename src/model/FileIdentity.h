#pragma once
// Which file a name reaches: two names (a link, "./x" and "x", a hard link) are
// the same file when they reach the same device and inode.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace polvec {

struct FileIdentity {
  uint64_t device = 0;
  uint64_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
  auto operator<=>(const FileIdentity&) const = default;
};

// The file the name reaches, links followed; nothing when it does not exist.
std::optional<FileIdentity> IdentityOf(const std::filesystem::path& path);
// True when both names reach one existing file.
bool IsSameFile(const std::filesystem::path& a, const std::filesystem::path& b);
// True when writing both names would leave one file: the same existing file by
// any name or link, or one place for a file still to be made ("x", "./x", "d/../x").
bool NameOneFile(const std::filesystem::path& a, const std::filesystem::path& b);

// A text that changes whenever the file the name reaches is written or replaced
// (its device, inode, size and modification time to the nanosecond); empty when
// it does not exist. Tells a file changed by someone else since it was read.
std::string FileChangeStamp(const std::filesystem::path& path);

}  // namespace polvec
