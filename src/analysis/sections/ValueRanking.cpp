#include "ValueRanking.h"

#include <algorithm>

#include "NumberFormat.h"
#include "PrintedOrder.h"

namespace polvec {
namespace {

struct SpreadNotes {
  const char* High;
  const char* Low;
  const char* Normal;
  long double HighAbove;
  long double LowBelow;
};

// The F2 and F3 notes name the thresholds that select them (1.0 and 0.5).
const SpreadNotes kSpreadNotes[kFactorCount] = {
    {"  #051SD[F1]>1.2$ - вероятность импульсивного стиля оценочной деятельности, склонность субъекта к крайним "
     "решениям.",
     "  #051SD[F1]<1.0$ - вероятность затруднений субъекта при ответах, чрезмерная осторожность и стремление к "
     "защите.",
     "  #051SD[F1]$ в нормальном диапазоне (от 1.0 до 1.2) - против импульсивности, затруднений, остороженности, "
     "защиты.",
     1.2L, 1.0L},
    {"  #051SD[F2]>1.0$ - вероятность импульсивного стиля оценочной деятельности, склонность субъекта к крайним "
     "решениям.",
     "  #051SD[F2]<0.5$ - вероятность затруднений субъекта при ответах, чрезмерная осторожность и стремление к "
     "защите.",
     "  #051SD[F2]$ в нормальном диапазоне (от 0.5 до 1.0) - против импульсивности, затруднений, остороженности, "
     "защиты.",
     1.0L, 0.5L},
    {"  #051SD[F3]>1.0$ - вероятность импульсивного стиля оценочной деятельности, склонность субъекта к крайним "
     "решениям.",
     "  #051SD[F3]<0.5$ - вероятность затруднений субъекта при ответах, чрезмерная осторожность и стремление к "
     "защите.",
     "  #051SD[F3]$ в нормальном диапазоне (от 0.5 до 1.0) - против импульсивности, затруднений, остороженности, "
     "защиты.",
     1.0L, 0.5L},
};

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
  std::sort(keyed.begin(), keyed.end(),
            [](const Keyed& a, const Keyed& b) { return PrintedTextOrder()(a.key, b.key); });
  int rank = 0;
  for (int n = 1; n <= kConceptCount; ++n) {
    const Keyed& k = keyed[static_cast<size_t>(kConceptCount - n)];
    ValueRank& row = out[static_cast<size_t>(n - 1)];
    row.ConceptNo = k.conceptNo;
    row.MeanKey = means[static_cast<size_t>(k.conceptNo - 1)];
    row.N = n;
    if (n == 1 || row.MeanKey != out[static_cast<size_t>(n - 2)].MeanKey) ++rank;
    row.Rank = rank;
  }
}

// "%5.1f%5.1f%5.1f%5.1f%5.1f": the F1 spread and the F2 and F3 scores.
void AppendProfileTail(std::string& out, const std::array<FactorScore, kFactorCount>& scores, std::string_view sep) {
  AppendFixed(out, scores[0].SD, 5, 1, sep);
  AppendFixed(out, scores[1].Mean, 5, 1, sep);
  AppendFixed(out, scores[1].SD, 5, 1, sep);
  AppendFixed(out, scores[2].Mean, 5, 1, sep);
  AppendFixed(out, scores[2].SD, 5, 1, sep);
}

}  // namespace

ValueRanking RankConceptsByValue(const AnalysisResults& results, std::string_view sep) {
  std::array<std::string, kConceptCount> means;
  std::array<Keyed, kConceptCount> byProfile;
  std::array<Keyed, kConceptCount> byMean;
  for (int c = 0; c < kConceptCount; ++c) {
    const auto& scores = results.FactorScores[c];
    AppendFixed(means[c], scores[0].Mean, 5, 2, sep);
    std::string number = "  ";
    AppendInt(number, c + 1, 2);
    byProfile[c].key = means[c];
    AppendProfileTail(byProfile[c].key, scores, sep);
    byProfile[c].key += number;
    byProfile[c].conceptNo = c + 1;
    byMean[c] = {means[c] + number, c + 1};
  }
  ValueRanking ranking;
  Rank(byProfile, means, ranking.ByProfile);
  Rank(byMean, means, ranking.ByMean);
  return ranking;
}

void AppendValueRanking(const AnalysisResults& results, std::string_view sep, ReportLines& report) {
  report.AppendReportLine("");
  report.SetReportAlignment(Alignment::Center);
  report.AppendReportLine(
      "#051Сортировка понятий по фактору \"Ценность\" (F1) - наиболее эмоционально привлекательные понятия.$");
  report.AppendReportLine(
      "(Осознаваемый уровень отношений к видам деятельности, ценностям и людям; установки субъекта)");
  report.SetReportAlignment(Alignment::Left);
  report.AppendReportLine("");
  report.AppendReportLine("           #051 F1        F2        F3 $");
  report.AppendReportLine(" #051N Ранг Mean   SD Mean   SD Mean   SD      Понятия (объекты)$");

  for (const ValueRank& r : results.ValueRanks.ByProfile) {
    std::string row;
    AppendInt(row, r.N, 2);
    AppendInt(row, r.Rank, 5);
    row += r.MeanKey;
    AppendProfileTail(row, results.FactorScores[static_cast<size_t>(r.ConceptNo - 1)], sep);
    row += "  ";
    AppendInt(row, r.ConceptNo, 2);
    row += ". ";
    row += ConceptNames[static_cast<size_t>(r.ConceptNo - 1)];
    report.AppendReportLine(std::move(row));
  }

  for (int row = 0; row < 2; ++row) {
    const auto& v = row == 0 ? results.FactorMean : results.FactorSD;
    std::string line = "#051" + FormatFixed(v[0], 12, 2, sep) + "$";
    line += "#051" + FormatFixed(v[1], 10, 1, sep) + "$";
    line += "#051" + FormatFixed(v[2], 10, 1, sep) + "$";
    line += row == 0 ? "           #051Mean$" : "           #051SD$";
    report.AppendReportLine(std::move(line));
  }

  report.AppendReportLine(
      "Чем выше среднее (Mean) для F1 - тем выше демонстрация позитивного отношения к набору понятий в целом.");
  const long double meanF1 = results.FactorMean[0];
  if (meanF1 > 5.0L) {
    report.AppendReportLine("#051Mean[F1]>5.0$ - стремлении продемонстрировать принятие общесоциальных ценностей.");
  }
  if (meanF1 < 4.4L) {
    report.AppendReportLine(
        "#051Mean[F1]<4.4$ (особенно, если F1<F2 и F1<F3) - возможна демонстрация негативного отношения к "
        "социальным ценностям.");
  }
  for (int f = 0; f < kFactorCount; ++f) {
    const long double sd = results.FactorSD[f];
    const SpreadNotes& notes = kSpreadNotes[f];
    report.AppendReportLine(sd > notes.HighAbove ? notes.High : sd < notes.LowBelow ? notes.Low : notes.Normal);
  }
}

}  // namespace polvec
