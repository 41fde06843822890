#pragma once
// The file name stems of a batch's subjects. Every subject's distance file,
// report and picture are named by the safe stem of its code; two subjects with
// the same code (or codes that become the same stem) must not overwrite each
// other, so the later ones in path order get " (2)", " (3)" ...
//
// Names that differ only in letter case count as the same, because the group's
// files are often opened on systems that do not tell them apart.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "StringList.h"

namespace polvec::batch {

// The form of a stem that two names share when they differ only in letter case.
std::string FoldedStem(std::string_view stem);

// `folded[n]` is FoldedStem of subject n's stem, subjects in path order, and
// `stemOf(n)` gives that stem. Returns the subjects whose stem an earlier subject
// holds, ascending, each with the stem its files get instead: the first "A (k)"
// from k = 2 on that is free, so that a subject whose own code reads "A (2)"
// keeps its name and the second "A" moves on to "A (3)". Only the renamed
// subjects cost memory beyond `folded`.
std::vector<std::pair<size_t, std::string>> MakeStemsUnique(const StringList& folded,
                                                            const std::function<std::string(size_t)>& stemOf);

// The names of a whole group, gathered by several threads at once, and what is
// kept of them while the subjects are analysed: a hash of each subject's stem
// and the stems of the few renamed subjects, a few bytes a subject.
//
// The subjects are handed out in blocks of consecutive indices; one thread
// fills a block, its subjects in order.
class GroupNames {
 public:
  GroupNames(size_t count, unsigned threads);

  size_t blocks() const { return blocks_.size(); }
  size_t blockBegin(size_t block) const { return block * blockSize_; }
  size_t blockEnd(size_t block) const { return std::min(count_, (block + 1) * blockSize_); }
  // Subject `index`, read by the naming pass, has this code.
  void add(size_t index, std::string_view code);
  // Subject `index` is not to be analysed (its file failed).
  void skip(size_t index);

  struct Renaming {
    size_t index;
    std::string code;
    std::string stem;
  };
  // Once every block is filled (or the batch stopped): names the subjects, lets
  // the codes go and returns the renamed subjects in index order.
  std::vector<Renaming> finish();

  // True for a subject that was read and named.
  bool named(size_t index) const { return stemHash_[index] != 0; }
  // The stem of subject `index`'s files, given the stem of the code its file
  // holds now; empty when that is not the code it was named by (the file
  // changed in the meantime), so that it never takes another subject's name.
  std::string stemFor(size_t index, std::string stem) const;
  // True when some subject's files get `stem` (as far as the kept hashes tell:
  // a false yes needs two stems of one 64-bit hash).
  bool holdsStem(std::string_view stem) const;

 private:
  struct Block {
    StringList codes;   // of the block's subjects in order; "" for those skipped
    StringList folded;  // FoldedStem of their stems
  };
  size_t count_;
  size_t blockSize_;
  std::vector<Block> blocks_;
  std::vector<uint64_t> stemHash_;  // by index; 0 for a subject not named
  std::vector<std::pair<size_t, std::string>> renamed_;  // by index, ascending
};

}  // namespace polvec::batch
