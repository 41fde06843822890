#include "RunAnalysis.h"

#include "ClusterAnalysis.h"
#include "DistanceDistribution.h"
#include "Distances.h"
#include "FactorScores.h"
#include "NeedsSatisfaction.h"
#include "ReferenceComparisons.h"
#include "ReliabilityChecks.h"
#include "ValueRanking.h"
#include "FileError.h"
#include "FileIdentity.h"

namespace polvec {

void RunAnalysis(const RatingMatrix& ratings, const AnalysisSettings& settings, ReportLines& report,
                 AnalysisResults& results) {
  const std::string_view sep = settings.DecimalSeparator;
  AppendFactorList(report);
  ComputeFactorScores(ratings, results);
  results.ValueRanks = RankConceptsByValue(results, sep);
  AppendReliabilityChecks(ratings, results, sep, report);
  AppendValueRanking(results, sep, report);
  ComputeNormalizedScores(results);
  BuildDistanceMatrix(results);
  AppendBasicNeedsSection(results, sep, report);
  AppendSatisfactionSection(results, sep, report);
  AppendThemeSections(results, sep, report);
  AppendClusterSection(results, sep, report);
  AppendDistanceDistribution(results, sep, report);
}

}  // namespace polvec
