#pragma once
// The subjects of a reference group as a norm set needs them: every data file
// of the sources analysed by the batch engine, those that failed or look
// doubtful left out and listed. polvec-cli norms build and the window's
// Make norms from this group... both collect them here.

#include <atomic>
#include <string>
#include <vector>

#include "analysis/NormBuilder.h"

namespace polvec::batch {

struct NormGroupSubjects {
  std::vector<NormSubject> subjects;  // in path order
  // "file: reason", the files that failed first, then the doubtful ones.
  std::vector<std::string> leftOut;
};

// Throws FileError for a source that cannot be read as a whole.
NormGroupSubjects CollectNormSubjects(const std::vector<std::string>& sources, const std::string& key,
                                      const std::atomic<bool>* stop = nullptr);

// A hash of the key the subjects were read with, not the key itself: a norm set
// read with another key is told apart without handing the key on.
std::string NormKeyCheck(const std::string& key);

}  // namespace polvec::batch
