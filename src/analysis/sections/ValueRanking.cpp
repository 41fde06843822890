#include "ValueRanking.h"

#include <algorithm>

#include "NumberFormat.h"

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

// The first `n` characters of a line (ASCII here, but counted as characters).
std::string_view Prefix(std::string_view line, size_t n) {
  size_t chars = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    if ((static_cast<unsigned char>(line[i]) & 0xC0) != 0x80) {
      if (chars == n) return line.substr(0, i);
      ++chars;
    }
  }
  return line;
}

}  // namespace

void AppendValueRanking(std::string_view sep, AnalysisResults& results, ReportLines& report) {
  // Ordinal text order: the fixed, right-aligned fields make it numeric.
  std::vector<std::string>& profile = results.ProfileLines;
  std::vector<std::string>& values = results.ValueRankList;
  std::sort(profile.begin(), profile.end());
  std::sort(values.begin(), values.end());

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

  // From the highest F1 mean down; equal printed means share a dense rank.
  int rank = 1;
  const int last = static_cast<int>(profile.size()) - 1;
  for (int i = last; i >= 0; --i) {
    if (i != last && Prefix(profile[i], 5) != Prefix(profile[i + 1], 5)) ++rank;
    const int n = kConceptCount - i;
    std::string row;
    AppendInt(row, n, 2);
    AppendInt(row, rank, 5);
    row += profile[i];
    report.AppendReportLine(std::move(row));
    std::string numbered = "  ";
    AppendInt(numbered, n, 2);
    AppendInt(numbered, rank, 5);
    numbered += values[i];
    values[i] = std::move(numbered);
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
