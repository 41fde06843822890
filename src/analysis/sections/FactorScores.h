#pragma once
// Each concept's factor scores, the factor means and spreads over the 32
// concepts, and the normalised scores the distances and the chart are built on.

#include <string_view>

#include "analysis/AnalysisResults.h"
#include "report/ReportLines.h"

namespace polvec {

// "   Перечень факторов (F)" and the three factor names.
void AppendFactorList(ReportLines& report);
// FactorScores, FactorMean and FactorSD.
void ComputeFactorScores(const RatingMatrix& ratings, AnalysisResults& results);
// NormalizedScores: (Mean - FactorMean) / FactorSD in extended precision, stored
// as double; 0 on a factor without spread.
void ComputeNormalizedScores(AnalysisResults& results);

}  // namespace polvec
