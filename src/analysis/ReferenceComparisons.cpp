// Every concept ranked by its normalised distance to fixed reference concepts,
// three references side by side, under the themes of the test.

#include "ReferenceComparisons.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "NumberFormat.h"
#include "Sections.h"

namespace polvec {
namespace {

using Title = ReferenceTriplet::TitleLine;

// The reference names are looked up in ConceptNames by exact comparison, so they must match it
// byte for byte. The titles are only printed, so their quotes and leading blanks are layout.
// AppendSection numbers these entries from 1, while the other uses index from 0: moving an entry
// changes both.
const ReferenceTriplet kTriplets[10] = {
    {{"Мое увлечение", "Интересное занятие", "Общение с людьми"},
     {{36, {"\"Мое увлечение\"", "      \"Интересное занятие\"", "\"Общение с людьми\""}}}},
    {{"Мое настоящее", "Мое будущее", "Мое прошлое"},
     {{36, {"Актуальные потребности  в настоящем", "Отношение к будущему", "Отношение к прошлому"}},
      {36, {"\"Мое настоящее\"", "      \"Мое будущее\"", "\"Мое прошлое\""}}}},
    {{"Я", "Руководство фирмы", "Мое руководство"},
     {{36, {"\"Я\"", "      \"Руководство фирмы\"", "\"Мое руководство\""}}}},
    {{"Мои коллеги", "Мои друзья", "Моя семья"},
     {{36, {"\"Мои коллеги\"", "      \"Мои друзья\"", "\"Моя семья\""}}}},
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
      {39, {"(D<1.0 - в пользу лояльности)", " (D<1.0 - в пользу снижения лояльности)",
            " (D<1.0 - в пользу лояльности)"}},
      {36, {"\"Моя фирма\"", "      \"Другие фирмы\"", "     \"Моя лаборатория (отдел)\""}}}},
    {{"Неприятности", "Неудача", "Конкуренция"},
     {{36, {"\"Неприятности\"", "      \"Неудача\"", "\"Конкуренция\""}}}},
};

// Gives the 0-based index that Distances uses as well, or -1 when no name is exactly equal.
int FindConcept(std::string_view name) {
  for (int c = 0; c < kConceptCount; ++c) {
    if (ConceptNames[c] == name) return c;
  }
  return -1;
}

// The displayed D of an entry read back as a number: the highlight tests the
// rounded value, so 1.004 (shown 1.00) is highlighted and 1.006 (1.01) is not.
double DisplayedValue(std::string_view shown, std::string_view separator) {
  // The usual cell, blanks, an optional minus, digits, the separator, digits, is
  // read here: N / 10^k of two exact integers is the correctly rounded value of
  // the decimal, as the library's reading gives it. Anything else goes there.
  size_t i = shown.find_first_not_of(' ');
  // An empty separator would match at position 0, so npos keeps it out of the quick reading.
  const size_t separatorAt = separator.empty() ? std::string_view::npos : shown.find(separator);
  if (i != std::string_view::npos && separatorAt != std::string_view::npos) {
    const bool negative = shown[i] == '-';
    if (negative) ++i;
    uint64_t number = 0;
    int digits = 0;
    int decimals = 0;
    // At least one byte must stand between the sign and the separator, and at least one after it.
    bool wellFormed = i < separatorAt && separatorAt + separator.size() < shown.size();
    for (size_t j = i; wellFormed && j < shown.size(); ++j) {
      if (j == separatorAt) {
        // The separator is stepped over whole, as it may be longer than one byte; the loop's own
        // ++j passes its last byte.
        j += separator.size() - 1;
        continue;
      }
      const char c = shown[j];
      // With at most 15 digits the number stays below 10^15, hence below 2^53, and converts to
      // double exactly.
      wellFormed = c >= '0' && c <= '9' && ++digits <= 15;
      // A byte that is not a digit spoils the number here, but wellFormed is already false and the
      // number is dropped.
      number = number * 10 + static_cast<uint64_t>(c - '0');
      decimals += j > separatorAt;
    }
    if (wellFormed) {
      static constexpr double kPowers[16] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
      // "  1.01" arrives as number 101 with 2 decimals, and 101 / 100 gives the double nearest to
      // 1.01.
      const double value = static_cast<double>(number) / kPowers[decimals];
      return negative ? -value : value;
    }
  }
  std::string text(shown);
  // from_chars knows only the full stop and skips no blanks, hence the replacement and the search
  // for the first other character.
  const size_t sep = text.find(separator);
  if (sep != std::string::npos) text.replace(sep, separator.size(), ".");
  const size_t start = text.find_first_not_of(' ');
  // Stays 0 when the text holds no number.
  double value = 0;
  if (start != std::string::npos) std::from_chars(text.data() + start, text.data() + text.size(), value);
  return value;
}

void AppendSection(const AnalysisResults& results, std::string_view sep, ReportLines& report, const char* heading,
                   std::initializer_list<int> triplets) {
  report.SetReportAlignment(Alignment::Center);
  report.AppendReportLine(heading);
  report.SetReportAlignment(Alignment::Left);
  report.AppendReportLine("");
  for (int t : triplets) {
    // The list counts from 1: 3 means kTriplets[2].
    AppendTripletTable(kTriplets[t - 1], results, sep, report);
    report.AppendReportLine("");
  }
}

}  // namespace

// The same triplet that AppendBasicNeedsSection prints. Both accessors refer to the constant
// table, so callers may keep the reference.
const ReferenceTriplet& NeedsTriplet() { return kTriplets[0]; }
const ReferenceTriplet& TimeTriplet() { return kTriplets[1]; }

std::string TitleLineText(int width, const std::string_view (&texts)[3]) {
  std::string line = "#051";
  for (const std::string_view text : texts) AppendPadLeft(line, text, width);
  line += "$";
  return line;
}

// For a known reference the result holds every other concept, nearest first; for an unknown name
// it is empty. Ranks are not stored, since AppendTripletTable derives them from neighbouring
// entries.
std::vector<RankingEntry> RankByDistance(std::string_view reference, const AnalysisResults& results,
                                         std::string_view sep) {
  const int r = FindConcept(reference);
  std::vector<RankingEntry> entries;
  if (r < 0) return entries;
  entries.reserve(kConceptCount - 1);
  for (int j = 0; j < kConceptCount; ++j) {
    // The reference is not ranked against itself, so 31 entries remain of 32.
    if (j == r) continue;
    RankingEntry entry;
    entry.text.reserve(64);  // room for the whole cell: it is built piece by piece
    AppendFixed(entry.text, results.Distances[r][j], 6, 2, sep);
    // Measured before the number and name are added, so that it covers the distance text alone.
    entry.shownBytes = entry.text.size();
    entry.text += "  ";
    AppendInt(entry.text, j + 1, 2);
    entry.text += ".";
    AppendPadLeft(entry.text, ConceptNames[j], 25);
    entries.push_back(std::move(entry));
  }
  // Comparing text works because the distance comes first in a fixed width: "  9.50" sorts before
  // " 10.20", as a blank sorts below a digit. Equal printed distances fall back to the concept
  // number, also padded, so 5 precedes 12. Changing the widths or the order of the pieces changes
  // the ranking.
  std::sort(entries.begin(), entries.end(),
            [](const RankingEntry& a, const RankingEntry& b) { return a.text < b.text; });
  return entries;
}

// Each column is ranked on its own, so one row holds the p-th nearest concept of each reference,
// in general three different concepts.
void AppendTripletTable(const ReferenceTriplet& triplet, const AnalysisResults& results, std::string_view sep,
                        ReportLines& report) {
  std::vector<RankingEntry> columns[3];
  for (int c = 0; c < 3; ++c) columns[c] = RankByDistance(triplet.references[c], results, sep);
  for (const Title& title : triplet.titles) report.AppendReportLine(TitleLineText(title.width, title.texts));
  std::string header = "#051";
  for (int c = 0; c < 3; ++c) {
    // The later columns start two characters further on, matching the rank width of 4 instead of 2
    // in the rows below.
    header += c == 0 ? "Ранг   D" : "  Ранг   D";
    AppendPadLeft(header, "Понятия", 30);
  }
  header += "$";
  report.AppendReportLine(std::move(header));

  int ranks[3] = {0, 0, 0};
  // The first column sets the number of rows for all three, which relies on every reference name
  // being found.
  for (size_t p = 0; p < columns[0].size(); ++p) {
    std::string row;
    row.reserve(256);  // three highlighted cells
    for (int c = 0; c < 3; ++c) {
      const RankingEntry& entry = columns[c][p];
      // Ranks are dense and go by the printed distance: 0.52, 0.52, 0.60 get 1, 1, 2, even if the
      // first two differ in the third decimal.
      if (p == 0 || entry.shown() != columns[c][p - 1].shown()) ++ranks[c];
      AppendInt(row, ranks[c], c == 0 ? 2 : 4);
      if (DisplayedValue(entry.shown(), sep) <= 1.0) {
        // The rank is already in the row, so the highlight covers only the distance, number and
        // name.
        row += "#351";
        row += entry.text;
        row += "$";
      } else {
        row += entry.text;
      }
    }
    report.AppendReportLine(std::move(row));
  }
}

void AppendBasicNeedsSection(const AnalysisResults& results, std::string_view sep, ReportLines& report) {
  report.AppendReportLine("");
  report.SetReportAlignment(Alignment::Center);
  report.AppendReportLine(
      "#051Базовые потребности (нормированные расстояния D. D<1.0 - очень сходные, идентичные для субъекта "
      "понятия)$");
  report.AppendReportLine(
      "(Если базовые потребности не связаны с другими потребностями и видами деятельности - за наличие депрессии)");
  // The alignment goes back to left before the table, and later sections start from that state.
  report.SetReportAlignment(Alignment::Left);
  report.AppendReportLine("");
  AppendTripletTable(kTriplets[0], results, sep, report);
  report.AppendReportLine("");
}

void AppendThemeSections(const AnalysisResults& results, std::string_view sep, ReportLines& report) {
  AppendSection(results, sep, report, "#051Отношение к себе и к различным людям$", {3, 4});
  AppendSection(results, sep, report, "#051Отношение к различным видам деятельности$", {5});
  AppendSection(results, sep, report, "#051Ценностные ориентации$", {6, 7, 8});
  AppendSection(results, sep, report, "#051Отношение к своей организации и другим фирмам$", {9});
  report.AppendReportLine(
      "  (Обратить внимание на такие понятия как \"Я\", \"Моя работа\", \"Мое будущее\", \"Мое развитие\", "
      "\"Моя карьера\" и т.п.)");
  report.AppendReportLine("");
  report.SetReportAlignment(Alignment::Center);
  // Written out instead of going through AppendSection, which would add an empty line after the
  // table; this last table ends the section without one.
  report.AppendReportLine("#051Источники стресса$");
  report.SetReportAlignment(Alignment::Left);
  report.AppendReportLine("");
  AppendTripletTable(kTriplets[9], results, sep, report);
}

}  // namespace polvec
