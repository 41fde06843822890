/*
 * Applies the scale and spread predicates to a concept or a whole rating matrix, and words two of
 * the report's sentences from the results.
 */
#include "analysis/ReliabilityRules.h"

#include <algorithm>

#include "report/NumberFormat.h"

namespace polvec {

int WideFactors(const AnalysisResults& results, size_t c) {
  int wide = 0;
  for (const FactorScore& score : results.FactorScores[c]) wide += IsWideSpread(score.SD);
  return wide;
}

int UniformRating(const RatingMatrix& ratings, size_t c) {
  const int first = ratings.at(ConceptNumber(c), 1);
  // An off-scale first rating settles it: the others either differ or share an off-scale value,
  // and both give 0.
  if (!IsOnScale(first)) return 0;
  for (int k = 2; k <= kScaleCount; ++k) {
    if (ratings.at(ConceptNumber(c), k) != first) return 0;
  }
  return first;
}

int RatingsOutsideScale(const RatingMatrix& ratings) {
  return static_cast<int>(
      std::count_if(ratings.cells().begin(), ratings.cells().end(), [](uint8_t v) { return !IsOnScale(v); }));
}

std::string WideShareCondition(int wide, std::string_view separator) {
  // For 12 wide scores this is 1200 / 96 = 12.5; the per cent sign comes with kWideShareText.
  const long double percent = static_cast<long double>(wide) * 100 / kFactorScoreCount;
  return "SD>1.5 - " + FormatFixed(percent, 4, 1, separator);
}

std::string UniformConceptText(int rating, size_t c) {
  return "Недостоверность оценок (все = " + std::to_string(rating) + ") понятия [" + std::string(ConceptNames[c]) + "]";
}

}  // namespace polvec
