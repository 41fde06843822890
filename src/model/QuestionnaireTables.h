#pragma once
// The fixed tables of the semantic differential test: 32 concepts, 18 bipolar
// scales grouped into three factors. They never change at run time.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace polvec {

inline constexpr int kConceptCount = 32;
inline constexpr int kScaleCount = 18;
inline constexpr int kFactorCount = 3;
// Each factor is rated on six of the scales.
inline constexpr int kScalesPerFactor = kScaleCount / kFactorCount;
// Every concept has a score on every factor.
inline constexpr int kFactorScoreCount = kConceptCount * kFactorCount;
// The seven points of a scale: a rating is 1..7 and 4 is the neutral middle.
// A data file may carry other values; every reader, checker and grid asks IsOnScale.
inline constexpr int kLowestRating = 1;
inline constexpr int kHighestRating = 7;
inline constexpr int kNeutralRating = 4;
inline constexpr int kScalePoints = kHighestRating - kLowestRating + 1;
constexpr bool IsOnScale(int rating) { return rating >= kLowestRating && rating <= kHighestRating; }

// Concept n (1..32) is ConceptNames[n - 1]; the reference sections find concepts
// by exact equality with these texts, so they must stay letter for letter.
extern const std::array<std::string_view, kConceptCount> ConceptNames;
// Poles 2k-1 and 2k of scale k (1..18), stored pole after pole.
extern const std::array<std::string_view, 2 * kScaleCount> ScalePoles;
// The inner blanks line the opening parentheses up when printed one under another.
extern const std::array<std::string_view, kFactorCount> FactorNames;

// Concepts are numbered 1..32, as the report prints them; the tables are
// indexed 0..31.
constexpr size_t ConceptIndex(int conceptNo) { return static_cast<size_t>(conceptNo - 1); }
constexpr int ConceptNumber(size_t index) { return static_cast<int>(index) + 1; }

// Factor index 0 (F1, value), 1 (F2, potency) or 2 (F3, activity) of scale k = 1..18.
constexpr size_t FactorOfScale(int k) { return static_cast<size_t>((k - 1) % 3); }

// The direction of a stored rating: 7 always means the positive (F1), strong (F2)
// or active (F3) pole and 1 the opposite one, since a factor's mean averages its
// six scales unreversed. ScalePoles alternates which of a scale's two poles that
// is (a guard against a subject ticking one column throughout), so every screen
// and form that shows a rating to a person, or takes one from a person, keys it
// through this table: true where 7 means the second pole (2k), false where it
// means the first (2k-1).
inline constexpr std::array<bool, kScaleCount> kSevenMeansSecondPole = {
    true,  false, true,  false, false, true,  true,  false, true,   // scales 1..9
    false, true,  false, true,  true,  false, false, true,  false,  // scales 10..18
};
constexpr bool SevenMeansSecondPole(int k) { return kSevenMeansSecondPole[static_cast<size_t>(k - 1)]; }
// The poles that a rating of 7 and of 1 mean on scale k.
std::string_view PoleOfSeven(int k);
std::string_view PoleOfOne(int k);
// Position p (1 at the first pole ... 7 at the second) of scale k as a stored
// rating, and back; the mapping is its own inverse.
constexpr int RatingOfPosition(int k, int p) {
  return SevenMeansSecondPole(k) ? p : kLowestRating + kHighestRating - p;
}
constexpr int PositionOfRating(int k, int rating) { return RatingOfPosition(k, rating); }

// "12. Моя работа": the concept as shown on the chart and in its concept list.
std::string ConceptLabel(int conceptNumber);

}  // namespace polvec
