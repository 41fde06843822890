#pragma once
// One analysed subject as the group's tables show it: who, the factors' means
// and spreads over the 32 concepts, and the counts of the reliability sections.
// The batch's tables, the window's group table and its export all read this.

#include <array>
#include <string>

#include "analysis/AnalysisResults.h"
#include "analysis/ReliabilityCounts.h"
#include "model/Subject.h"

namespace polvec::batch {

struct SubjectRow {
  std::string file;        // the data file as the batch found it
  std::string outputName;  // the stem its files got in the output folder
  std::string code;
  std::string name;
  std::string date;
  std::array<std::string, 3> labels;  // the three label and value lines, UTF-8
  std::array<std::string, 3> values;
  std::array<double, kFactorCount> factorMean{};
  std::array<double, kFactorCount> factorSD{};
  ReliabilityCounts counts;
};

SubjectRow MakeSubjectRow(std::string file, std::string outputName, const SubjectInfo& subject,
                          const RatingMatrix& ratings, const AnalysisResults& results);

// Everything the batch knows of one subject when its turn in path order comes.
struct SubjectRecord {
  size_t index = 0;  // in path order among all inputs
  SubjectRow row;
  SubjectInfo subject;
  RatingMatrix ratings;
  AnalysisResults results;
  std::string warning;  // DataFileWarning's sentence; empty for a file that looks sound
};

}  // namespace polvec::batch
