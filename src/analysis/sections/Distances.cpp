/*
 * Computes each pair's distance once from the normalised scores, which must be filled first, and
 * stores it in both halves, so a pair may be indexed in either order.
 */
#include "analysis/sections/Distances.h"

#include <cmath>

namespace polvec {

void BuildDistanceMatrix(AnalysisResults& results) {
  const ConceptFactorTable& z = results.NormalizedScores;
  DistanceMatrix& d = results.Distances;
  for (size_t i = 0; i < kConceptCount; ++i) {
    d[i][i] = 0;
    for (size_t j = i + 1; j < kConceptCount; ++j) {
      double sum = 0;
      for (size_t f = 0; f < kFactorCount; ++f) {
        const double diff = z[i][f] - z[j][f];
        sum += diff * diff;
      }
      d[i][j] = d[j][i] = std::sqrt(sum);
    }
  }
}

}  // namespace polvec
