/*
 * Sorts the distance of every pair of concepts into three classes and prints each count with its
 * share of all pairs. The distance matrix must be filled beforehand.
 */
#include "analysis/sections/DistanceDistribution.h"

#include "report/NumberFormat.h"
#include "report/ReportShapes.h"

namespace polvec {

void AppendDistanceDistribution(const AnalysisResults& results, std::string_view sep, ReportLines& report) {
  int n = 0;
  int classes[3] = {0, 0, 0};  // D < 1.0, 1.0 <= D < 2.0, D >= 2.0
  // Only the half above the diagonal is walked, so a pair counts once and no concept meets itself:
  // 32 concepts give 32 * 31 / 2 = 496 pairs.
  for (size_t a = 0; a < kConceptCount - 1; ++a) {
    for (size_t b = a + 1; b < kConceptCount; ++b) {
      const double v = results.Distances[a][b];
      ++n;
      ++classes[v < 1.0 ? 0 : v < 2.0 ? 1 : 2];
    }
  }
  report.AppendReportLine("");
  report.AppendReportLine(Bold("Частота распределения показателя D."));
  report.AppendReportLine("");
  // The cast keeps the division fractional: 41 of 496 is 8.27, printed as 8.
  auto share = [&](int count) { return FormatFixed(static_cast<long double>(count) * 100 / n, 2, 0, sep); };
  for (int d = 1; d <= 2; ++d) {
    report.AppendReportLine("D < " + std::to_string(d) + ".0 - " + FormatInt(classes[d - 1], 3) + " (" +
                            share(classes[d - 1]) + "%)");
  }
  // The upper line counts every pair from 2.0 up, and says so.
  report.AppendReportLine("D >= 2.0 - " + FormatInt(classes[2], 3) + " (" + share(classes[2]) + "%)");
  report.AppendReportLine("");
  report.AppendReportLine("  D[<1.0] < 41 (8%) - за случайный выбор");
}

}  // namespace polvec
