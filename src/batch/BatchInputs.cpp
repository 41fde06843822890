#include "BatchInputs.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>

namespace polvec::batch {
namespace fs = std::filesystem;

bool HasDataFileExtension(const std::string& name) {
  static constexpr char kExtension[] = ".cry";
  if (name.size() < 4) return false;
  for (size_t i = 0; i < 4; ++i) {
    char c = name[name.size() - 4 + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != kExtension[i]) return false;
  }
  return true;
}

namespace {

// Everything below `folder` that is not itself a folder and has the data file
// extension; a dangling link is kept, so that the batch names it.
void CollectFolder(const fs::path& folder, std::vector<std::string>& out) {
  const size_t before = out.size();
  std::error_code ec;
  fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
  const fs::recursive_directory_iterator end;
  for (; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    if (it->is_directory(typeError)) continue;
    if (HasDataFileExtension(it->path().filename().string())) out.push_back(it->path().string());
  }
  // A folder that cannot be listed at all is reported like a missing file.
  if (ec && out.size() == before) out.push_back(folder.string());
}

// Two spellings of the same file give the same key.
std::string IdentityKey(const std::string& path) {
  std::error_code ec;
  const fs::path canonical = fs::weakly_canonical(path, ec);
  return ec ? path : canonical.string();
}

}  // namespace

std::vector<std::string> FindBatchInputs(const std::vector<std::string>& arguments) {
  std::vector<std::string> found;
  for (const std::string& argument : arguments) {
    std::error_code ec;
    if (fs::is_directory(argument, ec)) {
      CollectFolder(argument, found);
    } else {
      found.push_back(argument);
    }
  }
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
  // One folder lists every file once; only several arguments can overlap, and
  // resolving thousands of paths is not free.
  if (arguments.size() < 2) return found;
  std::vector<std::string> unique;
  unique.reserve(found.size());
  std::set<std::string> seen;
  for (std::string& path : found) {
    if (seen.insert(IdentityKey(path)).second) unique.push_back(std::move(path));
  }
  return unique;
}

}  // namespace polvec::batch
