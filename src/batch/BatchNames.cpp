#include "BatchNames.h"

#include <QString>
#include <unordered_map>
#include <unordered_set>

namespace polvec::batch {
namespace {

std::string FoldedKey(const std::string& stem) { return QString::fromStdString(stem).toCaseFolded().toStdString(); }

}  // namespace

std::vector<std::string> MakeStemsUnique(const std::vector<std::string>& stems) {
  std::vector<std::string> unique;
  unique.reserve(stems.size());
  std::unordered_set<std::string> taken;
  taken.reserve(stems.size() * 2);
  // First every stem as it stands, so that a subject whose own code reads "A (2)"
  // keeps its name and the second "A" moves on to "A (3)".
  std::unordered_set<std::string> wanted;
  for (const std::string& stem : stems) wanted.insert(FoldedKey(stem));
  // Where the search for a free number resumes, so that a thousand subjects with
  // one code cost a thousand steps, not half a million.
  std::unordered_map<std::string, int> nextNumber;
  for (const std::string& stem : stems) {
    const std::string key = FoldedKey(stem);
    if (taken.insert(key).second) {
      unique.push_back(stem);
      continue;
    }
    int& n = nextNumber.try_emplace(key, 2).first->second;
    for (;; ++n) {
      const std::string candidate = stem + " (" + std::to_string(n) + ")";
      const std::string candidateKey = FoldedKey(candidate);
      if (wanted.count(candidateKey) == 0 && taken.insert(candidateKey).second) {
        unique.push_back(candidate);
        break;
      }
    }
  }
  return unique;
}

}  // namespace polvec::batch
