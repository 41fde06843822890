#pragma once
// A local norm set: how a reference group of one's own subjects rated each
// concept, so that one subject's factor means can be read against people like
// them. Built from a group's data files, stored as JSON, never changed in place.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "model/QuestionnaireTables.h"

namespace polvec {

// The percentiles a norm set keeps of every figure, in percent.
inline constexpr std::array<int, 7> kNormPercentiles = {5, 10, 25, 50, 75, 90, 95};
// The layout version of the norm file; a reader refuses any other.
inline constexpr int kNormSetVersion = 1;
// Below this many subjects a concept's norm is too thin to lean on; the report says so.
inline constexpr size_t kNormThinSample = 30;

// The figures of one quantity over the reference group.
struct NormFigures {
  size_t N = 0;
  double Mean = 0;
  std::optional<double> SD;  // sample deviation (divisor N - 1); none for N < 2
  std::array<double, kNormPercentiles.size()> Percentiles{};
  bool operator==(const NormFigures&) const = default;
};

// One concept: the subjects' factor means of it, per factor.
struct NormConcept {
  std::array<NormFigures, kFactorCount> Factors{};
  bool operator==(const NormConcept&) const = default;
};

// The figures of a whole reference group (or of one of its subgroups).
struct NormFiguresSet {
  size_t N = 0;
  std::array<NormConcept, kConceptCount> Concepts{};
  NormFigures WideSpreadShare;  // the share of concept-factor SDs above 1.5, 0..1
  bool operator==(const NormFiguresSet&) const = default;
};

// Who the reference group was.
struct NormSample {
  size_t N = 0;
  std::string FirstDate;  // dd.MM.yyyy; empty when no test date could be read
  std::string LastDate;
  size_t UndatedSubjects = 0;
  // For each header label (Пол, Должность ...): how many subjects gave each value.
  std::map<std::string, std::map<std::string, size_t>> LabelValues;
  bool operator==(const NormSample&) const = default;
};

struct NormGroup {
  std::vector<std::string> Values;  // the values of the grouping labels these subjects share
  NormFiguresSet Figures;
  bool operator==(const NormGroup&) const = default;
};

struct NormSet {
  int Version = kNormSetVersion;
  std::string Name;
  std::string ProgramVersion;
  std::string KeyCheck;  // identifies the data file key the subjects were read with
  NormSample Sample;
  NormFiguresSet All;
  std::vector<std::string> GroupedBy;  // one or two header labels; none for a set without groups
  std::vector<NormGroup> Groups;
  bool operator==(const NormSet&) const = default;
};

}  // namespace polvec
