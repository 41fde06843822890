/*
 * Turns the factor scores into two orderings of the concepts and prints one of them as a table
 * with notes. RankConceptsByValue writes the scores as text, sorts the concepts by that text and
 * returns both orderings; AppendValueRanking reads the result back from results.ValueRanks, so the
 * ranking has to be stored there before the section is printed. Order and ties follow the printed
 * figures, not the exact values behind them, and both functions must therefore be given the same
 * separator.
 */
#include "analysis/sections/ValueRanking.h"

#include <algorithm>
#include <string>

#include "analysis/ReliabilityRules.h"
#include "report/NumberFormat.h"
#include "report/PrintedOrder.h"
#include "report/ReportShapes.h"

namespace polvec {
namespace {

// A factor's spread is wide above HighAbove and narrow below LowBelow; the
// notes name both thresholds as the report prints them.
struct SpreadThresholds {
  // The numbers are compared and the texts are printed, so each pair has to be changed together.
  long double HighAbove;
  long double LowBelow;
  const char* HighText;
  const char* LowText;
};
constexpr SpreadThresholds kSpreadThresholds[kFactorCount] = {
    {1.2L, 1.0L, "1.2", "1.0"},
    {1.0L, 0.5L, "1.0", "0.5"},
    {1.0L, 0.5L, "1.0", "0.5"},
};

// The note on the spread `sd` of factor f (0..2).
std::string SpreadNote(int f, long double sd) {
  const SpreadThresholds& t = kSpreadThresholds[f];
  const std::string name = "SD[F" + std::to_string(f + 1) + "]";
  // Both comparisons are strict, so a spread equal to a threshold gets the normal note: for F2
  // both 0.5 and 1.0 count as normal.
  if (sd > t.HighAbove) {
    return Note(name + ">" + t.HighText,
                " - вероятность импульсивного стиля оценочной деятельности, склонность субъекта к крайним решениям.");
  }
  if (sd < t.LowBelow) {
    return Note(name + "<" + t.LowText,
                " - вероятность затруднений субъекта при ответах, чрезмерная осторожность и стремление к защите.");
  }
  return Note(name, std::string(" в нормальном диапазоне (от ") + t.LowText + " до " + t.HighText +
                        ") - против импульсивности, затруднений, остороженности, защиты.");
}

// A concept's sort key: its printed fields, then its number (unique, so the
// rest of the printed row never decides).
struct Keyed {
  std::string key;
  int conceptNo = 0;
};

// The concepts from the highest key down, numbered, with a dense rank over
// their printed F1 means.
void Rank(std::array<Keyed, kConceptCount>& keyed, const std::array<std::string, kConceptCount>& means,
          std::array<ValueRank, kConceptCount>& out) {
  // The sort is ascending, which is why the loop below takes the concepts from the back.
  std::sort(keyed.begin(), keyed.end(),
            [](const Keyed& a, const Keyed& b) { return PrintedTextOrder()(a.key, b.key); });
  int rank = 0;
  for (int n = 1; n <= kConceptCount; ++n) {
    const Keyed& k = keyed[static_cast<size_t>(kConceptCount - n)];
    ValueRank& row = out[static_cast<size_t>(n - 1)];
    row.ConceptNo = k.conceptNo;
    row.MeanKey = means[ConceptIndex(k.conceptNo)];
    row.N = n;
    // Equal printed means stand next to each other because every key starts with the mean, so
    // comparing with the row before is enough. Means 2.50, 2.50, 2.10 get ranks 1, 1, 2. The test
    // for n == 1 comes first because the first row has no row before it.
    if (n == 1 || row.MeanKey != out[static_cast<size_t>(n - 2)].MeanKey) ++rank;
    row.Rank = rank;
  }
}

// "%5.1f%5.1f%5.1f%5.1f%5.1f": the F1 spread and the F2 and F3 scores.
void AppendProfileTail(std::string& out, const std::array<FactorScore, kFactorCount>& scores, std::string_view sep) {
  // Serves the sort key as well as the table row, so a changed width or order here changes the
  // ranking along with the layout.
  AppendFixed(out, scores[0].SD, 5, 1, sep);
  AppendFixed(out, scores[1].Mean, 5, 1, sep);
  AppendFixed(out, scores[1].SD, 5, 1, sep);
  AppendFixed(out, scores[2].Mean, 5, 1, sep);
  AppendFixed(out, scores[2].SD, 5, 1, sep);
}

}  // namespace

// Reads only FactorScores, so it can run while ValueRanks is still empty. Each mean is formatted
// once and goes into both keys and into the rank comparison.
ValueRanking RankConceptsByValue(const AnalysisResults& results, std::string_view sep) {
  std::array<std::string, kConceptCount> means;
  std::array<Keyed, kConceptCount> byProfile;
  std::array<Keyed, kConceptCount> byMean;
  for (size_t c = 0; c < kConceptCount; ++c) {
    const auto& scores = results.FactorScores[c];
    AppendFixed(means[c], scores[0].Mean, 5, 2, sep);
    // The same two blanks and two-column number follow the figures in the table row.
    std::string number = "  ";
    AppendInt(number, ConceptNumber(c), 2);
    byProfile[c].key = means[c];
    AppendProfileTail(byProfile[c].key, scores, sep);
    byProfile[c].key += number;
    byProfile[c].conceptNo = ConceptNumber(c);
    // Without the profile in the key, concepts with the same printed mean are ordered by their
    // number alone; in byProfile the F1 spread and the other factors decide first.
    byMean[c] = {means[c] + number, ConceptNumber(c)};
  }
  ValueRanking ranking;
  Rank(byProfile, means, ranking.ByProfile);
  Rank(byMean, means, ranking.ByMean);
  return ranking;
}

void AppendValueRanking(const AnalysisResults& results, std::string_view sep, ReportLines& report) {
  report.AppendReportLine("");
  AppendTitle(report,
              "Сортировка понятий по фактору \"Ценность\" (F1) - наиболее эмоционально привлекательные понятия.",
              {"(Осознаваемый уровень отношений к видам деятельности, ценностям и людям; установки субъекта)"});
  report.AppendReportLine("");
  report.AppendReportLine("           " + Bold(" F1        F2        F3 "));
  report.AppendReportLine(" " + Bold("N Ранг Mean   SD Mean   SD Mean   SD      Понятия (объекты)"));

  for (const ValueRank& r : results.ValueRanks.ByProfile) {
    std::string row;
    AppendInt(row, r.N, 2);
    AppendInt(row, r.Rank, 5);
    // The stored text is printed as it is, so the reader sees exactly the figure that decided the
    // rank.
    row += r.MeanKey;
    AppendProfileTail(row, results.FactorScores[ConceptIndex(r.ConceptNo)], sep);
    row += "  ";
    AppendInt(row, r.ConceptNo, 2);
    row += ". ";
    row += ConceptNames[ConceptIndex(r.ConceptNo)];
    report.AppendReportLine(std::move(row));
  }

  for (int row = 0; row < 2; ++row) {
    const auto& v = row == 0 ? results.FactorMean : results.FactorSD;
    // The widths put each figure under the Mean column of its factor: 12 covers N (2), rank (5)
    // and the F1 mean (5); each 10 covers the SD before it (5) and the next mean (5).
    std::string line = Bold(FormatFixed(v[0], 12, 2, sep));
    line += Bold(FormatFixed(v[1], 10, 1, sep));
    line += Bold(FormatFixed(v[2], 10, 1, sep));
    // Eleven blanks lead to the column of the concept names: 5 for the F3 spread, 2 blanks, 2 for
    // the number and 2 for the dot and blank.
    line += "           " + Bold(row == 0 ? "Mean" : "SD");
    report.AppendReportLine(std::move(line));
  }

  report.AppendReportLine(
      "Чем выше среднее (Mean) для F1 - тем выше демонстрация позитивного отношения к набору понятий в целом.");
  const long double meanF1 = results.FactorMean[0];
  if (IsHighMeanF1(meanF1)) {
    report.AppendReportLine(Bold(kHighMeanF1Condition) + std::string(kHighMeanF1Text));
  }
  if (IsLowMeanF1(meanF1)) {
    report.AppendReportLine(Bold(kLowMeanF1Condition) + std::string(kLowMeanF1Text));
  }
  // Every factor gets a line, since SpreadNote has a text for the normal range too.
  for (size_t f = 0; f < kFactorCount; ++f) report.AppendReportLine(SpreadNote(f, results.FactorSD[f]));
}

}  // namespace polvec
