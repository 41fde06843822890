/*
 * Turns the raw ratings into a mean and a population SD per concept and factor, then into a mean
 * and spread per factor over the concepts, and last into normalised scores. ComputeFactorScores
 * must run before ComputeNormalizedScores, which reads its results from the same AnalysisResults.
 */
#include "analysis/sections/FactorScores.h"

#include <cmath>

#include "report/NumberFormat.h"
#include "report/ReportShapes.h"

namespace polvec {
namespace {

// The population formulas in extended precision, over the six ratings of a
// factor and over the 32 concepts.
constexpr long double kRatingsPerScore = kScalesPerFactor;
constexpr long double kConcepts = kConceptCount;

}  // namespace

void AppendFactorList(ReportLines& report) {
  report.AppendReportLine("");
  AppendHeading(report, "Перечень факторов (F)");
  for (int k = 1; k <= kFactorCount; ++k) {
    report.AppendReportLine(std::to_string(k) + ". " + std::string(FactorNames[static_cast<size_t>(k - 1)]));
  }
}

void ComputeFactorScores(const RatingMatrix& ratings, AnalysisResults& results) {
  std::array<long double, kFactorCount> sumOfMeans{};
  std::array<long double, kFactorCount> sumOfSquares{};
  for (size_t c = 0; c < kConceptCount; ++c) {
    std::array<long, kFactorCount> s{};
    std::array<long, kFactorCount> q{};
    for (int k = 1; k <= kScaleCount; ++k) {
      // Ratings are addressed by concept and scale numbers counted from 1, the score tables by
      // indices counted from 0.
      const long v = ratings.at(ConceptNumber(c), k);
      s[FactorOfScale(k)] += v;
      q[FactorOfScale(k)] += v * v;
    }
    for (size_t f = 0; f < kFactorCount; ++f) {
      FactorScore& score = results.FactorScores[c][f];
      score.Mean = static_cast<double>(static_cast<long double>(s[f]) / kRatingsPerScore);
      // The variance is (6 * q - s * s) / 36 with the numerator in integers, so six equal ratings
      // give exactly 0. Ratings 3, 3, 3, 5, 5, 5 have s = 24 and q = 102, hence (612 - 576) / 36 =
      // 1 and an SD of 1.
      score.SD = static_cast<double>(std::sqrt(static_cast<long double>(kScalesPerFactor * q[f] - s[f] * s[f]) /
                                               (kRatingsPerScore * kRatingsPerScore)));
      sumOfMeans[f] += score.Mean;
      sumOfSquares[f] += static_cast<long double>(score.Mean) * score.Mean;
    }
  }
  for (size_t f = 0; f < kFactorCount; ++f) {
    results.FactorMean[f] = sumOfMeans[f] / kConcepts;
    // Equal means that are not exact in binary can round the variance just below
    // zero; such a factor has no spread.
    const long double variance =
        (kConcepts * sumOfSquares[f] - sumOfMeans[f] * sumOfMeans[f]) / (kConcepts * kConcepts);
    results.FactorSD[f] = variance > 0 ? std::sqrt(variance) : 0.0L;
  }
}

void ComputeNormalizedScores(AnalysisResults& results) {
  for (size_t c = 0; c < kConceptCount; ++c) {
    for (size_t f = 0; f < kFactorCount; ++f) {
      const long double sd = results.FactorSD[f];
      // The test avoids a division by zero; a factor without spread then adds nothing to the
      // distances.
      results.NormalizedScores[c][f] =
          sd != 0 ? static_cast<double>((results.FactorScores[c][f].Mean - results.FactorMean[f]) / sd) : 0.0;
    }
  }
}

}  // namespace polvec
