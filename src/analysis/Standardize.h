#pragma once
#include "AnalysisResults.h"

namespace polvec {

// (Mean - FactorMean) / FactorSD in extended precision, stored as double; 0 on a
// factor without spread. The distances and the chart use the same values.
ConceptFactorTable StandardizedScores(const AnalysisResults& results);

}  // namespace polvec
