#pragma once
// Adds up a reference group one subject at a time and describes it as a norm set.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "analysis/NormSet.h"

namespace polvec {

// What a norm set needs of one subject.
struct NormSubject {
  std::string TestDate;               // as written in the data file
  std::array<std::string, 3> Labels;  // the header's label and value lines, UTF-8
  std::array<std::string, 3> Values;
  std::array<std::array<double, kFactorCount>, kConceptCount> FactorMeans{};  // each concept's, as summary.csv has them
  double WideSpreadShare = 0;                                                 // concept-factor SDs above 1.5, of 96
};

class NormBuilder {
 public:
  // `groupBy`: one or two header labels whose values split the group; empty for none.
  explicit NormBuilder(std::vector<std::string> groupBy = {});
  void add(const NormSubject& subject);
  size_t subjects() const { return subjects_.size(); }
  // Throws InputError for a group without subjects.
  NormSet build(std::string name, std::string programVersion, std::string keyCheck) const;

 private:
  struct Kept {
    std::array<std::array<double, kFactorCount>, kConceptCount> means;
    double wideSpreadShare;
    std::optional<std::vector<std::string>> groupValues;  // none when a grouping label is missing
  };
  NormFiguresSet describe(const std::vector<size_t>& members) const;

  std::vector<std::string> groupBy_;
  std::vector<Kept> subjects_;
  NormSample sample_;
  std::optional<int> firstDay_, lastDay_;  // yyyy * 10000 + MM * 100 + dd
};

}  // namespace polvec
