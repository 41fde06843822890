#include "ReliabilityCounts.h"

namespace polvec {

// The thresholds are those of AppendReliabilityChecks, which lists the same entries.
ReliabilityCounts CountReliability(const RatingMatrix& ratings, const AnalysisResults& results) {
  ReliabilityCounts counts;
  for (size_t c = 0; c < kConceptCount; ++c) {
    for (size_t f = 0; f < kFactorCount; ++f) {
      counts.WideSpreads += results.FactorScores[c][f].SD > 1.5;
      counts.ZeroSpreads += results.FactorScores[c][f].SD == 0;
    }
    const uint8_t first = ratings.at(ConceptNumber(c), 1);
    bool uniform = first >= 1 && first <= 7;
    for (int k = 2; k <= kScaleCount && uniform; ++k) uniform = ratings.at(ConceptNumber(c), k) == first;
    counts.UniformConcepts += uniform;
  }
  for (uint8_t v : ratings.cells()) counts.OutsideScale += v < 1 || v > 7;
  return counts;
}

}  // namespace polvec
