#pragma once
// Signs that a file is not a subject's result: an RTF, a system file or a file
// scrambled with another key still yields a full report (of zeros), so the user
// is told what was seen.

#include <string>

#include "model/Subject.h"

namespace polvec {

struct DataFileDoubts {
  int ratingsOutsideScale = 0;  // of the 576, outside 1..7
  int firstConcept = 0;         // the first such rating, row by row
  int firstScale = 0;
  int firstValue = 0;
  bool emptyCode = false;
  bool any() const { return ratingsOutsideScale > 0 || emptyCode; }
};

DataFileDoubts CheckDataFile(const SubjectInfo& subject, const RatingMatrix& ratings);

// One sentence for the user, without the file's name, such as "412 of 576 ratings
// are outside 1..7 (first: concept 1, scale 1 = 0); is this a Polvec data file,
// and is the key right?"; empty when there is no doubt. Translated.
std::string DataFileWarning(const DataFileDoubts& doubts);

}  // namespace polvec
