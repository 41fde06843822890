#pragma once
// The normalised distance between every two concepts.

#include "analysis/AnalysisResults.h"

namespace polvec {

// Distances from NormalizedScores: the Euclidean distance in the space of the
// three normalised factors.
void BuildDistanceMatrix(AnalysisResults& results);

}  // namespace polvec
