/*
 * Tells files apart by what stat reports with links followed, and falls back on resolved names
 * where that finds no shared file.
 */
#include "model/FileIdentity.h"

#include <sys/stat.h>

namespace polvec {

std::optional<FileIdentity> IdentityOf(const std::filesystem::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return FileIdentity{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
}

bool NameOneFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  if (IsSameFile(a, b)) return true;
  std::error_code ea, eb;
  // weakly_canonical resolves the part of a path that exists and tidies the rest as text, so
  // "d/../x" and "x" agree before either is made.
  const std::filesystem::path first = std::filesystem::weakly_canonical(std::filesystem::absolute(a, ea), ea);
  const std::filesystem::path second = std::filesystem::weakly_canonical(std::filesystem::absolute(b, eb), eb);
  return !ea && !eb && first == second;
}

std::string FileChangeStamp(const std::filesystem::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {};
  return std::to_string(st.st_dev) + ':' + std::to_string(st.st_ino) + ':' + std::to_string(st.st_size) + ':' +
         std::to_string(st.st_mtim.tv_sec) + '.' + std::to_string(st.st_mtim.tv_nsec);
}

bool IsSameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  const auto first = IdentityOf(a);
  // Two missing files give two empty results, which compare equal; testing first keeps them from
  // passing as one file.
  return first && first == IdentityOf(b);
}

}  // namespace polvec
