#include "BatchNames.h"

#include "OutputFileNames.h"

#include <QString>
#include <algorithm>
#include <cstdint>
#include <numeric>
#include <unordered_map>
#include <unordered_set>

namespace polvec::batch {

std::string FoldedStem(std::string_view stem) {
  return QString::fromUtf8(stem.data(), static_cast<qsizetype>(stem.size())).toCaseFolded().toStdString();
}

std::vector<std::pair<size_t, std::string>> MakeStemsUnique(const StringList& folded,
                                                            const std::function<std::string(size_t)>& stemOf) {
  const size_t count = folded.size();
  // The subjects by folded stem, ties in path order: each run of one stem is
  // the stem's holder (its first subject) followed by those that must move.
  std::vector<uint32_t> order(count);
  std::iota(order.begin(), order.end(), 0u);
  std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
    const int c = folded[a].compare(folded[b]);
    return c != 0 ? c < 0 : a < b;
  });
  // Every subject's own stem is wanted by it, so no renamed subject may take one.
  auto wanted = [&](std::string_view key) {
    const auto it = std::lower_bound(order.begin(), order.end(), key,
                                     [&](uint32_t subject, std::string_view k) { return folded[subject] < k; });
    return it != order.end() && folded[*it] == key;
  };
  // (subject, its stem's holder), in path order.
  std::vector<std::pair<uint32_t, uint32_t>> moving;
  for (size_t r = 1, holder = 0; r < count; ++r) {
    if (folded[order[r]] != folded[order[holder]]) {
      holder = r;
    } else {
      moving.emplace_back(order[r], order[holder]);
    }
  }
  std::sort(moving.begin(), moving.end());

  std::vector<std::pair<size_t, std::string>> renamed;
  renamed.reserve(moving.size());
  // The stems handed out so far; a subject's own stem never needs a look here,
  // because a stem handed out is never wanted.
  std::unordered_set<std::string> handedOut;
  // Where the search for a free number resumes, by holder, so that a thousand
  // subjects with one code cost a thousand steps, not half a million.
  std::unordered_map<uint32_t, int> nextNumber;
  for (const auto& [subject, holder] : moving) {
    int& n = nextNumber.try_emplace(holder, 2).first->second;
    const std::string stem = stemOf(subject);
    for (;; ++n) {
      std::string candidate = stem + " (" + std::to_string(n) + ")";
      std::string key = FoldedStem(candidate);
      if (!wanted(key) && handedOut.insert(std::move(key)).second) {
        renamed.emplace_back(subject, std::move(candidate));
        break;
      }
    }
  }
  return renamed;
}

namespace {

uint64_t StemHash(std::string_view stem) {
  const uint64_t hash = std::hash<std::string_view>{}(stem);
  return hash != 0 ? hash : 1;
}

}  // namespace

GroupNames::GroupNames(size_t count, unsigned threads)
    // Blocks small enough that every thread gets several, large enough that
    // handing them out costs nothing.
    : count_(count), blockSize_(std::clamp<size_t>(count / (8 * size_t{std::max(1u, threads)}), 1, 64)),
      blocks_((count + blockSize_ - 1) / blockSize_), stemHash_(count, 0) {}

void GroupNames::add(size_t index, std::string_view code) {
  const std::string stem = SafeFileStem(code);
  Block& block = blocks_[index / blockSize_];
  block.codes.push_back(code);
  block.folded.push_back(FoldedStem(stem));
  stemHash_[index] = StemHash(stem);
}

void GroupNames::skip(size_t index) {
  Block& block = blocks_[index / blockSize_];
  block.codes.push_back({});
  block.folded.push_back({});
  stemHash_[index] = 0;
}

std::vector<GroupNames::Renaming> GroupNames::finish() {
  // The named subjects in index order, and each one's place in its block.
  StringList folded;
  std::vector<uint32_t> subjects;
  for (size_t b = 0; b < blocks_.size(); ++b) {
    for (size_t j = 0; j < blocks_[b].folded.size(); ++j) {
      const size_t index = blockBegin(b) + j;
      if (!named(index)) continue;
      folded.push_back(blocks_[b].folded[j]);
      subjects.push_back(static_cast<uint32_t>(index));
    }
  }
  auto code = [&](size_t index) { return blocks_[index / blockSize_].codes[index % blockSize_]; };
  std::vector<Renaming> renamings;
  for (auto& [n, stem] : MakeStemsUnique(folded, [&](size_t n) { return SafeFileStem(code(subjects[n])); })) {
    renamings.push_back({subjects[n], std::string(code(subjects[n])), stem});
    renamed_.emplace_back(subjects[n], std::move(stem));
  }
  renamed_.shrink_to_fit();
  blocks_ = {};
  return renamings;
}

std::string GroupNames::stemFor(size_t index, std::string stem) const {
  if (StemHash(stem) != stemHash_[index]) return {};
  const auto it = std::lower_bound(renamed_.begin(), renamed_.end(), index,
                                   [](const auto& entry, size_t i) { return entry.first < i; });
  return it != renamed_.end() && it->first == index ? it->second : stem;
}

bool GroupNames::holdsStem(std::string_view stem) const {
  for (const auto& [index, renamed] : renamed_) {
    if (renamed == stem) return true;
  }
  const uint64_t hash = StemHash(stem);
  for (size_t index = 0; index < count_; ++index) {
    if (stemHash_[index] != hash) continue;
    const auto it = std::lower_bound(renamed_.begin(), renamed_.end(), index,
                                     [](const auto& entry, size_t i) { return entry.first < i; });
    if (it == renamed_.end() || it->first != index) return true;  // its own stem, not renamed
  }
  return false;
}

}  // namespace polvec::batch
