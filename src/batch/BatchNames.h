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
#include <vector>

#include "batch/StringList.h"

namespace polvec::batch {

// The form of a stem that two names share when they differ only in letter case.
std::string FoldedStem(std::string_view stem);

// "A" and 2 give "A (2)".
std::string NumberedStem(std::string_view stem, uint32_t number);

struct StemNumber {
  uint32_t subject;
  uint32_t number;  // the subject's files are named NumberedStem(its stem, number)
};

// `subjects` are the indices of the subjects in path order, ascending;
// `folded(i)` is FoldedStem of subject i's stem and `stemOf(i)` that stem.
// Returns the subjects whose stem an earlier subject holds, ascending, each
// with the number its stem gets: the first k from 2 on for which "A (k)" is
// free, so that a subject whose own code reads "A (2)" keeps its name and the
// second "A" moves on to "A (3)". Beyond `subjects` this costs memory for the
// renamed subjects only.
std::vector<StemNumber> MakeStemsUnique(std::vector<uint32_t> subjects,
                                        const std::function<std::string_view(size_t)>& folded,
                                        const std::function<std::string(size_t)>& stemOf);

// The names of a whole group, gathered by several threads at once, and what is
// kept of them while the subjects are analysed: a hash of each subject's stem
// and the numbers of the renamed subjects, a few bytes a subject.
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
  // Once every block is filled (or the batch stopped): names the subjects and
  // returns the first `listed` renamed subjects in index order.
  std::vector<Renaming> finish(size_t listed);
  size_t renamedCount() const { return renamed_.size(); }
  // Lets the codes go: from here on only stemFor answers.
  void release();

  // True for a subject that was read and named.
  bool named(size_t index) const { return stemHash_[index] != 0; }
  // The stem of subject `index`'s files, given the stem of the code its file
  // holds now; empty when that is not the code it was named by (the file
  // changed in the meantime), so that it never takes another subject's name.
  std::string stemFor(size_t index, std::string stem) const;
  // After finish and before release: true when some subject's files get `stem`.
  bool holdsStem(std::string_view stem) const;

 private:
  // Of the block's subjects in order: the code, then FoldedStem of its stem
  // ("" and "" for a subject skipped).
  using Block = StringList;
  std::string_view code(size_t index) const { return blocks_[index / blockSize_][2 * (index % blockSize_)]; }
  std::string_view folded(size_t index) const { return blocks_[index / blockSize_][2 * (index % blockSize_) + 1]; }
  // The number of subject `index`'s stem, 0 when it keeps its own.
  uint32_t numberOf(size_t index) const;

  size_t count_;
  size_t blockSize_;
  std::vector<Block> blocks_;
  std::vector<uint32_t> stemHash_;   // by index; 0 for a subject not named
  std::vector<StemNumber> renamed_;  // by subject, ascending
};

}  // namespace polvec::batch
