#include "analysis/sections/ReferenceComparisons.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "report/NumberFormat.h"
#include "report/PrintedOrder.h"
#include "report/ReportShapes.h"

namespace polvec {
namespace {

using Title = ReferenceTriplet::TitleLine;

const ReferenceTriplet kTriplets[10] = {
    {{"Мое увлечение", "Интересное занятие", "Общение с людьми"},
     {{36, {"\"Мое увлечение\"", "      \"Интересное занятие\"", "\"Общение с людьми\""}}}},
    {{"Мое настоящее", "Мое будущее", "Мое прошлое"},
     {{36, {"Актуальные потребности  в настоящем", "Отношение к будущему", "Отношение к прошлому"}},
      {36, {"\"Мое настоящее\"", "      \"Мое будущее\"", "\"Мое прошлое\""}}}},
    {{"Я", "Руководство фирмы", "Мое руководство"},
     {{36, {"\"Я\"", "      \"Руководство фирмы\"", "\"Мое руководство\""}}}},
    {{"Мои коллеги", "Мои друзья", "Моя семья"}, {{36, {"\"Мои коллеги\"", "      \"Мои друзья\"", "\"Моя семья\""}}}},
    {{"Моя работа", "Выполнение обязанностей", "Моя профессия"},
     {{36, {"\"Моя работа\"", "\"Выполнение обязанностей\"", "   \"Моя профессия\""}}}},
    {{"Достижение успеха", "Мое развитие", "Моя карьера"},
     {{36, {"\"Достижение успеха\"", "      \"Мое развитие\"", "\"Моя карьера\""}}}},
    {{"Личная инициатива", "Личная свобода", "Творчество"},
     {{36, {"\"Личная инициатива\"", "      \"Личная свобода\"", "\"Творчество\""}}}},
    {{"Моя заработная плата", "Признание окружающими", "Сплоченность"},
     {{36, {"\"Моя заработная плата\"", "\"Признание окружающими\"", "\"Сплоченность\""}}}},
    {{"Моя фирма", "Другие фирмы", "Моя лаборатория (отдел)"},
     {{39, {"Отношение к своей организации", "Отношение к другим организациям", "Отношение к своей лаборатории"}},
      {39,
       {"(D<1.0 - в пользу лояльности)", " (D<1.0 - в пользу снижения лояльности)", " (D<1.0 - в пользу лояльности)"}},
      {36, {"\"Моя фирма\"", "      \"Другие фирмы\"", "     \"Моя лаборатория (отдел)\""}}}},
    {{"Неприятности", "Неудача", "Конкуренция"}, {{36, {"\"Неприятности\"", "      \"Неудача\"", "\"Конкуренция\""}}}},
};

std::optional<size_t> FindConcept(std::string_view name) {
  for (size_t c = 0; c < kConceptCount; ++c) {
    if (ConceptNames[c] == name) return c;
  }
  return std::nullopt;
}

void AppendSection(const AnalysisResults& results, std::string_view sep, ReportLines& report, const char* heading,
                   std::initializer_list<int> triplets) {
  AppendTitle(report, heading);
  report.AppendReportLine("");
  for (int t : triplets) {
    AppendTripletTable(kTriplets[t - 1], results, sep, report);
    report.AppendReportLine("");
  }
}

}  // namespace

const ReferenceTriplet& NeedsTriplet() { return kTriplets[0]; }
const ReferenceTriplet& TimeTriplet() { return kTriplets[1]; }

std::string TitleLineText(int width, const std::string_view (&texts)[3]) {
  std::string line;
  for (const std::string_view text : texts) AppendPadLeft(line, text, width);
  return Bold(line);
}

std::vector<RankingEntry> RankByDistance(std::string_view reference, const AnalysisResults& results,
                                         std::string_view sep) {
  const std::optional<size_t> r = FindConcept(reference);
  std::vector<RankingEntry> entries;
  if (!r) return entries;
  entries.reserve(kConceptCount - 1);
  for (size_t j = 0; j < kConceptCount; ++j) {
    if (j == *r) continue;
    RankingEntry entry;
    entry.Text.reserve(64);  // room for the whole cell: it is built piece by piece
    AppendFixed(entry.Text, results.Distances[*r][j], 6, 2, sep);
    entry.ShownBytes = entry.Text.size();
    entry.Text += "  ";
    AppendInt(entry.Text, ConceptNumber(j), 2);
    entry.Text += ".";
    AppendPadLeft(entry.Text, ConceptNames[j], 25);
    entries.push_back(std::move(entry));
  }
  std::sort(entries.begin(), entries.end(),
            [](const RankingEntry& a, const RankingEntry& b) { return PrintedTextOrder()(a.Text, b.Text); });
  return entries;
}

void AppendTripletTable(const ReferenceTriplet& triplet, const AnalysisResults& results, std::string_view sep,
                        ReportLines& report) {
  std::vector<RankingEntry> columns[3];
  for (int c = 0; c < 3; ++c) columns[c] = RankByDistance(triplet.References[c], results, sep);
  for (const Title& title : triplet.Titles) report.AppendReportLine(TitleLineText(title.Width, title.Texts));
  std::string header;
  for (int c = 0; c < 3; ++c) {
    header += c == 0 ? "Ранг   D" : "  Ранг   D";
    AppendPadLeft(header, "Понятия", 30);
  }
  report.AppendReportLine(Bold(header));

  // The highlight tests the displayed D: 1.004 (shown 1.00) is highlighted, 1.006
  // (1.01) is not. Distances stay below 100, so every shown D has the width of
  // its field and the texts compare as the numbers they show.
  const std::string threshold = FormatFixed(1.0, 6, 2, sep);
  int ranks[3] = {0, 0, 0};
  for (size_t p = 0; p < columns[0].size(); ++p) {
    std::string row;
    row.reserve(256);  // three highlighted cells
    for (int c = 0; c < 3; ++c) {
      const RankingEntry& entry = columns[c][p];
      if (p == 0 || entry.shown() != columns[c][p - 1].shown()) ++ranks[c];
      AppendInt(row, ranks[c], c == 0 ? 2 : 4);
      if (entry.shown() <= threshold) {
        row += kHighlightMark;
        row += entry.Text;
        row += kSpanEnd;
      } else {
        row += entry.Text;
      }
    }
    report.AppendReportLine(std::move(row));
  }
}

void AppendBasicNeedsSection(const AnalysisResults& results, std::string_view sep, ReportLines& report) {
  report.AppendReportLine("");
  AppendTitle(report,
              "Базовые потребности (нормированные расстояния D. D<1.0 - очень сходные, идентичные для субъекта "
              "понятия)",
              {"(Если базовые потребности не связаны с другими потребностями и видами деятельности - за наличие "
               "депрессии)"});
  report.AppendReportLine("");
  AppendTripletTable(kTriplets[0], results, sep, report);
  report.AppendReportLine("");
}

void AppendThemeSections(const AnalysisResults& results, std::string_view sep, ReportLines& report) {
  AppendSection(results, sep, report, "Отношение к себе и к различным людям", {3, 4});
  AppendSection(results, sep, report, "Отношение к различным видам деятельности", {5});
  AppendSection(results, sep, report, "Ценностные ориентации", {6, 7, 8});
  AppendSection(results, sep, report, "Отношение к своей организации и другим фирмам", {9});
  report.AppendReportLine(
      "  (Обратить внимание на такие понятия как \"Я\", \"Моя работа\", \"Мое будущее\", \"Мое развитие\", "
      "\"Моя карьера\" и т.п.)");
  report.AppendReportLine("");
  AppendTitle(report, "Источники стресса");
  report.AppendReportLine("");
  AppendTripletTable(kTriplets[9], results, sep, report);
}

}  // namespace polvec
