#include "batch/BatchNames.h"

#include <QString>
#include <numeric>
#include <unordered_map>
#include <unordered_set>

#include "model/OutputFileNames.h"

namespace polvec::batch {

std::string FoldedStem(std::string_view stem) {
  return QString::fromUtf8(stem.data(), static_cast<qsizetype>(stem.size())).toCaseFolded().toStdString();
}

std::string NumberedStem(std::string_view stem, uint32_t number) {
  return std::string(stem) + " (" + std::to_string(number) + ")";
}

std::vector<StemNumber> MakeStemsUnique(std::vector<uint32_t> subjects,
                                        const std::function<std::string_view(size_t)>& folded,
                                        const std::function<std::string(size_t)>& stemOf) {
  // The subjects by folded stem, ties in path order: each run of one stem is
  // the stem's holder (its first subject) followed by those that must move.
  std::vector<uint32_t> order = std::move(subjects);
  std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
    const int c = folded(a).compare(folded(b));
    return c != 0 ? c < 0 : a < b;
  });
  // Every subject's own stem is wanted by it, so no renamed subject may take one.
  auto wanted = [&](std::string_view key) {
    const auto it = std::lower_bound(order.begin(), order.end(), key,
                                     [&](uint32_t subject, std::string_view k) { return folded(subject) < k; });
    return it != order.end() && folded(*it) == key;
  };
  // (subject, its stem's holder), in path order.
  std::vector<std::pair<uint32_t, uint32_t>> moving;
  for (size_t r = 1, holder = 0; r < order.size(); ++r) {
    if (folded(order[r]) != folded(order[holder])) {
      holder = r;
    } else {
      moving.emplace_back(order[r], order[holder]);
    }
  }
  std::sort(moving.begin(), moving.end());

  std::vector<StemNumber> renamed;
  renamed.reserve(moving.size());
  // The stems handed out so far, by the hash of their folded form: a subject's
  // own stem never needs a look here, because a stem handed out is never
  // wanted. (Two stems of different holders can share a folded form only
  // through malformed UTF-8; a hash shared by chance would only skip a number.)
  std::unordered_set<size_t> handedOut;
  handedOut.reserve(moving.size());
  // Where the search for a free number resumes, by holder, so that a thousand
  // subjects with one code cost a thousand steps, not half a million.
  std::unordered_map<uint32_t, uint32_t> nextNumber;
  for (const auto& [subject, holder] : moving) {
    uint32_t& n = nextNumber.try_emplace(holder, 2).first->second;
    const std::string stem = stemOf(subject);
    for (;; ++n) {
      const std::string key = FoldedStem(NumberedStem(stem, n));
      if (!wanted(key) && handedOut.insert(std::hash<std::string>{}(key)).second) {
        renamed.push_back({subject, n});
        break;
      }
    }
  }
  return renamed;
}

namespace {

// Enough to tell a changed code: four billion to one.
uint32_t StemHash(std::string_view stem) {
  const uint64_t full = std::hash<std::string_view>{}(stem);
  const auto hash = static_cast<uint32_t>(full ^ (full >> 32));
  return hash != 0 ? hash : 1;
}

}  // namespace

GroupNames::GroupNames(size_t count, unsigned threads)
    // Blocks small enough that every thread gets several, large enough that
    // handing them out costs nothing.
    : count_(count),
      blockSize_(std::clamp<size_t>(count / (8 * size_t{std::max(1u, threads)}), 1, 64)),
      blocks_((count + blockSize_ - 1) / blockSize_),
      stemHash_(count, 0) {}

void GroupNames::add(size_t index, std::string_view code) {
  const std::string stem = SafeFileStem(code);
  Block& block = blocks_[index / blockSize_];
  block.push_back(code);
  block.push_back(FoldedStem(stem));
  stemHash_[index] = StemHash(stem);
  if (index + 1 == blockEnd(index / blockSize_)) block.shrink_to_fit();
}

void GroupNames::skip(size_t index) {
  Block& block = blocks_[index / blockSize_];
  block.push_back({});
  block.push_back({});
  stemHash_[index] = 0;
  if (index + 1 == blockEnd(index / blockSize_)) block.shrink_to_fit();
}

std::vector<GroupNames::Renaming> GroupNames::finish(size_t listed) {
  std::vector<uint32_t> subjects;
  for (size_t b = 0; b < blocks_.size(); ++b) {
    for (size_t index = blockBegin(b); index < blockBegin(b) + blocks_[b].size() / 2; ++index) {
      if (named(index)) subjects.push_back(static_cast<uint32_t>(index));
    }
  }
  renamed_ = MakeStemsUnique(
      std::move(subjects), [&](size_t i) { return folded(i); }, [&](size_t i) { return SafeFileStem(code(i)); });
  renamed_.shrink_to_fit();
  std::vector<Renaming> renamings;
  for (size_t n = 0; n < renamed_.size() && n < listed; ++n) {
    const StemNumber& r = renamed_[n];
    renamings.push_back(
        {r.subject, std::string(code(r.subject)), NumberedStem(SafeFileStem(code(r.subject)), r.number)});
  }
  return renamings;
}

void GroupNames::release() { blocks_ = {}; }

uint32_t GroupNames::numberOf(size_t index) const {
  const auto it = std::lower_bound(renamed_.begin(), renamed_.end(), index,
                                   [](const StemNumber& r, size_t i) { return r.subject < i; });
  return it != renamed_.end() && it->subject == index ? it->number : 0;
}

std::string GroupNames::stemFor(size_t index, std::string stem) const {
  if (StemHash(stem) != stemHash_[index]) return {};
  const uint32_t number = numberOf(index);
  return number == 0 ? stem : NumberedStem(stem, number);
}

bool GroupNames::holdsStem(std::string_view stem) const {
  for (const StemNumber& r : renamed_) {
    if (NumberedStem(SafeFileStem(code(r.subject)), r.number) == stem) return true;
  }
  const uint32_t hash = StemHash(stem);
  for (size_t index = 0; index < count_; ++index) {
    if (stemHash_[index] == hash && numberOf(index) == 0 && SafeFileStem(code(index)) == stem) return true;
  }
  return false;
}

}  // namespace polvec::batch
