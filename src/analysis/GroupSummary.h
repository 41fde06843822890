#pragma once
// The description of a group: each concept's factor means averaged over the
// subjects with their spread, the concepts ranked by the group's F1 mean, and
// how many subjects show each of the report's warning signs. Subjects are added
// one at a time as a batch finishes them and nothing of a subject is kept but
// its code where it shows a sign, so a group of any size takes the same memory.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "analysis/AnalysisResults.h"
#include "model/Subject.h"

namespace polvec {

// The report's warning signs, in the order the description lists them.
enum class GroupSign { MeanF1Above5, MeanF1Below4_4, WideSpreadOver50, ValidityLines, RatingsOutside };
inline constexpr int kGroupSignCount = 5;

struct GroupConcept {
  // Over the subjects; empty for a group without subjects, the SDs also for a group of one.
  std::array<std::optional<double>, kFactorCount> Mean{};
  std::array<std::optional<double>, kFactorCount> SD{};  // sample deviation, divisor n - 1
};

struct GroupDescription {
  size_t Subjects = 0;
  size_t Failed = 0;
  std::array<GroupConcept, kConceptCount> Concepts{};
  // Concept numbers 1..32, the highest group F1 mean first, equal means by concept number.
  std::vector<int> Ranking;
  // Per sign, the codes of the subjects that show it, in the subjects' order.
  std::array<std::vector<std::string>, kGroupSignCount> Signs{};
  // Each pair's normalised distance averaged over the subjects (to about 1e-12); zeros without subjects.
  DistanceMatrix MeanDistances{};
};

class GroupAccumulator {
 public:
  // One analysed subject; its results must be those of these ratings. `order`
  // places its code among the others (a batch's path order), whatever the
  // order in which the subjects arrive. Not thread-safe: one call at a time.
  void add(size_t order, const SubjectInfo& subject, const RatingMatrix& ratings, const AnalysisResults& results);
  // A data file that could not be analysed.
  void addFailure() { ++failed_; }
  GroupDescription describe() const;

 private:
  // A concept's factor mean is its six ratings' sum / 6; summing the integer
  // sums keeps the group's mean and spread exact whatever the group's size or
  // the order of its subjects, and a spread of equal means exactly 0.
  struct Sums {
    int64_t sum = 0;
    int64_t squares = 0;
  };
  std::array<std::array<Sums, kFactorCount>, kConceptCount> sums_{};
  // The distances in units of 2^-40, summed as integers: the same mean in any order of the subjects.
  std::array<__int128, kConceptCount * kConceptCount> distanceSums_{};
  size_t subjects_ = 0;
  size_t failed_ = 0;
  std::array<std::vector<std::pair<size_t, std::string>>, kGroupSignCount> signs_{};
};

}  // namespace polvec
