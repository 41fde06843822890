#include "FactorScores.h"

#include <cmath>

#include "NumberFormat.h"

namespace polvec {

void AppendFactorList(ReportLines& report) {
  report.AppendReportLine("");
  report.AppendReportLine("   #051Перечень факторов (F)$");
  for (int k = 1; k <= kFactorCount; ++k) {
    report.AppendReportLine(std::to_string(k) + ". " + std::string(FactorNames[k - 1]));
  }
}

void ComputeFactorScores(const RatingMatrix& ratings, std::string_view sep, AnalysisResults& results) {
  results.ProfileLines.clear();
  results.ValueRankList.clear();
  std::array<long double, kFactorCount> sumOfMeans{};
  std::array<long double, kFactorCount> sumOfSquares{};
  for (int c = 0; c < kConceptCount; ++c) {
    std::array<long, kFactorCount> s{};
    std::array<long, kFactorCount> q{};
    for (int k = 1; k <= kScaleCount; ++k) {
      const long v = ratings.at(c + 1, k);
      s[FactorOfScale(k)] += v;
      q[FactorOfScale(k)] += v * v;
    }
    for (int f = 0; f < kFactorCount; ++f) {
      FactorScore& score = results.FactorScores[c][f];
      score.Mean = static_cast<double>(static_cast<long double>(s[f]) / 6.0L);
      score.SD = static_cast<double>(std::sqrt(static_cast<long double>(6 * q[f] - s[f] * s[f]) / 36.0L));
      sumOfMeans[f] += score.Mean;
      sumOfSquares[f] += static_cast<long double>(score.Mean) * score.Mean;
    }

    const auto& fs = results.FactorScores[c];
    const std::string_view name = ConceptNames[c];
    std::string profile;
    AppendFixed(profile, fs[0].Mean, 5, 2, sep);
    AppendFixed(profile, fs[0].SD, 5, 1, sep);
    AppendFixed(profile, fs[1].Mean, 5, 1, sep);
    AppendFixed(profile, fs[1].SD, 5, 1, sep);
    AppendFixed(profile, fs[2].Mean, 5, 1, sep);
    AppendFixed(profile, fs[2].SD, 5, 1, sep);
    profile += "  ";
    AppendInt(profile, c + 1, 2);
    profile += ". ";
    profile += name;
    results.ProfileLines.push_back(std::move(profile));

    std::string value;
    AppendFixed(value, fs[0].Mean, 5, 2, sep);
    value += "  ";
    AppendInt(value, c + 1, 2);
    value += ". ";
    AppendPadLeft(value, name, 25);
    results.ValueRankList.push_back(std::move(value));
  }
  for (int f = 0; f < kFactorCount; ++f) {
    results.FactorMean[f] = sumOfMeans[f] / 32.0L;
    // Equal means that are not exact in binary can round the variance just below
    // zero; such a factor has no spread.
    const long double variance = (32.0L * sumOfSquares[f] - sumOfMeans[f] * sumOfMeans[f]) / 1024.0L;
    results.FactorSD[f] = variance > 0 ? std::sqrt(variance) : 0.0L;
  }
}

void ComputeNormalizedScores(AnalysisResults& results) {
  for (int c = 0; c < kConceptCount; ++c) {
    for (int f = 0; f < kFactorCount; ++f) {
      const long double sd = results.FactorSD[f];
      results.NormalizedScores[c][f] =
          sd != 0 ? static_cast<double>((results.FactorScores[c][f].Mean - results.FactorMean[f]) / sd) : 0.0;
    }
  }
}

}  // namespace polvec
