/*
 * Condenses one subject's ratings and factor scores into four counts by summing the predicates of
 * ReliabilityRules over the concepts.
 */
#include "analysis/ReliabilityCounts.h"

#include "analysis/ReliabilityRules.h"

namespace polvec {

ReliabilityCounts CountReliability(const RatingMatrix& ratings, const AnalysisResults& results) {
  ReliabilityCounts counts;
  for (size_t c = 0; c < kConceptCount; ++c) {
    counts.WideSpreads += WideFactors(results, c);
    for (const FactorScore& score : results.FactorScores[c]) counts.ZeroSpreads += IsZeroSpread(score.SD);
    // UniformRating returns the shared rating itself, so the test for nonzero adds one per
    // concept.
    counts.UniformConcepts += UniformRating(ratings, c) != 0;
  }
  counts.OutsideScale = RatingsOutsideScale(ratings);
  return counts;
}

}  // namespace polvec
