#include "SubjectRow.h"

#include "Cp1251.h"

namespace polvec::batch {

SubjectRow MakeSubjectRow(std::string file, std::string outputName, const SubjectInfo& subject,
                          const RatingMatrix& ratings, const AnalysisResults& results) {
  SubjectRow row;
  row.file = std::move(file);
  row.outputName = std::move(outputName);
  row.code = subject.Code;
  row.name = subject.FullName;
  row.date = subject.TestDate;
  for (int pair = 0; pair < 3; ++pair) {
    row.labels[pair] = DecodeCp1251(subject.HeaderLines[3 + 2 * pair]);
    row.values[pair] = DecodeCp1251(subject.HeaderLines[4 + 2 * pair]);
  }
  for (int f = 0; f < kFactorCount; ++f) {
    row.factorMean[f] = static_cast<double>(results.FactorMean[f]);
    row.factorSD[f] = static_cast<double>(results.FactorSD[f]);
  }
  row.counts = CountReliability(ratings, results);
  return row;
}

}  // namespace polvec::batch
