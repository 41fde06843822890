/*
 * Flattens one subject's header texts, factor figures and reliability counts into a SubjectRow,
 * which AppendSubjectTableCsvRow can then write without the ratings or the results.
 */
#include "batch/SubjectRow.h"

#include "model/DataFileLayout.h"

namespace polvec::batch {

SubjectRow MakeSubjectRow(std::string file, std::string outputName, const SubjectInfo& subject,
                          const RatingMatrix& ratings, const AnalysisResults& results) {
  SubjectRow row;
  row.file = std::move(file);
  row.outputName = std::move(outputName);
  row.code = subject.Code;
  row.name = subject.FullName;
  row.date = subject.TestDate;
  // One index, 0 to 2, picks both texts and their header lines, so labels[1] and values[1] come
  // from the same pair.
  for (size_t pair = 0; pair < row.labels.size(); ++pair) {
    row.labels[pair] = ShownHeaderText(HeaderLabel(subject.HeaderLines, pair), HeaderLabelLine(pair));
    row.values[pair] = ShownHeaderText(HeaderValue(subject.HeaderLines, pair), HeaderValueLine(pair));
  }
  for (size_t f = 0; f < kFactorCount; ++f) {
    row.factorMean[f] = static_cast<double>(results.FactorMean[f]);
    row.factorSD[f] = static_cast<double>(results.FactorSD[f]);
  }
  row.counts = CountReliability(ratings, results);
  return row;
}

}  // namespace polvec::batch
