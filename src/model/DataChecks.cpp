/*
 * Looks over a loaded subject and its ratings for signs of a wrong file or key, and words what it
 * finds. CheckDataFile gathers the doubts, and DataFileWarning turns them into one sentence.
 */
#include "model/DataChecks.h"

#include <QCoreApplication>

namespace polvec {

DataFileDoubts CheckDataFile(const SubjectInfo& subject, const RatingMatrix& ratings) {
  DataFileDoubts doubts;
  doubts.emptyCode = subject.Code.empty();
  for (int r = 1; r <= kConceptCount; ++r) {
    for (int k = 1; k <= kScaleCount; ++k) {
      const int v = ratings.at(r, k);
      if (IsOnScale(v)) continue;
      // Only the first rating off the scale leaves its place and value; later ones just raise the
      // count.
      if (doubts.ratingsOutsideScale++ == 0) {
        doubts.firstConcept = r;
        doubts.firstScale = k;
        doubts.firstValue = v;
      }
    }
  }
  return doubts;
}

std::string DataFileWarning(const DataFileDoubts& doubts) {
  if (!doubts.any()) return {};
  QString seen;
  if (doubts.ratingsOutsideScale > 0) {
    seen = QCoreApplication::translate("DataChecks",
                                       "%1 of %2 ratings are outside 1..7 (first: concept %3, scale %4 = %5)")
               .arg(doubts.ratingsOutsideScale)
               .arg(kConceptCount * kScaleCount)
               .arg(doubts.firstConcept)
               .arg(doubts.firstScale)
               .arg(doubts.firstValue);
  }
  if (doubts.emptyCode) {
    const QString empty = QCoreApplication::translate("DataChecks", "the code line is empty");
    // One arg call fills both places at once, so text already in the first part is not scanned for
    // place markers again.
    seen = seen.isEmpty() ? empty : QCoreApplication::translate("DataChecks", "%1 and %2").arg(seen, empty);
  }
  return QCoreApplication::translate("DataChecks", "%1; is this a Polvec data file, and is the key right?")
      .arg(seen)
      .toStdString();
}

}  // namespace polvec
