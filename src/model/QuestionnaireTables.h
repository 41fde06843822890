#pragma once
// The fixed tables of the semantic differential test: 32 concepts, 18 bipolar
// scales grouped into three factors. They never change at run time.

#include <array>
#include <string>
#include <string_view>

namespace polvec {

inline constexpr int kConceptCount = 32;
inline constexpr int kScaleCount = 18;
inline constexpr int kFactorCount = 3;

// Concept n (1..32) is ConceptNames[n - 1]; the reference sections find concepts
// by exact equality with these texts, so they must stay letter for letter.
extern const std::array<std::string_view, kConceptCount> ConceptNames;
// Poles 2k-1 and 2k of scale k (1..18), stored pole after pole.
extern const std::array<std::string_view, 2 * kScaleCount> ScalePoles;
// The inner blanks line the opening parentheses up when printed one under another.
extern const std::array<std::string_view, kFactorCount> FactorNames;

// Factor index 0 (F1, value), 1 (F2, potency) or 2 (F3, activity) of scale k = 1..18.
constexpr int FactorOfScale(int k) { return (k - 1) % 3; }

// "12. Моя работа": the concept as shown on the chart and in its concept list.
std::string ConceptLabel(int conceptNumber);

}  // namespace polvec
