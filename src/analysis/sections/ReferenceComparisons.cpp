/*
 * Ranks the other concepts by their distance to a fixed reference and prints three such rankings
 * side by side. A table starts from a ReferenceTriplet: its names are looked up, each concept
 * found ranks one DistanceColumn, and the rows then read the three columns in step. Order, ranks
 * and highlighting all rest on the displayed D with its two decimals, not on the stored double, so
 * they agree with what the reader sees. The distances must be computed before any table is
 * printed.
 */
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

// Positions matter: the code below picks triplets by their place here. The three names of an entry
// must equal entries of ConceptNames letter for letter, since they are searched by text; the title
// texts are only printed, and their leading spaces shift them within the padded width. The vectors
// inside are built at program start, so no static initialiser of another source file should read
// this table.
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

// Returns the index counted from 0, or nothing when no name matches exactly; the caller then
// leaves that column unranked.
std::optional<size_t> FindConcept(std::string_view name) {
  for (size_t c = 0; c < kConceptCount; ++c) {
    if (ConceptNames[c] == name) return c;
  }
  return std::nullopt;
}

// A rank (1..31) as a column prints it, "%2d" in the first and "%4d" in the
// others: printed once.
std::string_view RankField(int column, int rank) {
  // Filled on the first call and kept, so the returned views stay valid. Entry 0 stays empty
  // because ranks start at 1; with 31 ranked concepts no rank exceeds 31.
  static const auto fields = [] {
    std::array<std::array<std::string, kConceptCount>, 2> f;
    for (int r = 1; r < kConceptCount; ++r) {
      AppendInt(f[0][static_cast<size_t>(r)], r, 2);
      AppendInt(f[1][static_cast<size_t>(r)], r, 4);
    }
    return f;
  }();
  return fields[column == 0 ? 0 : 1][static_cast<size_t>(rank)];
}

// "  %2d.%25s": a cell's concept after its D, the same in every column.
const std::array<std::string, kConceptCount>& CellTails() {
  static const std::array<std::string, kConceptCount> tails = [] {
    std::array<std::string, kConceptCount> t;
    for (size_t c = 0; c < kConceptCount; ++c) {
      t[c] = "  ";
      AppendInt(t[c], ConceptNumber(c), 2);
      t[c] += ".";
      AppendPadLeft(t[c], ConceptNames[c], 25);
    }
    return t;
  }();
  return tails;
}

// The triplets are given by numbers counted from 1, so 3 means kTriplets[2]. A blank line follows
// each table, which also separates this section from whatever comes next.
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

// The texts are padded before the bold marks are added, so the marks do not count towards the
// column widths.
std::string TitleLineText(int width, const std::string_view (&texts)[3]) {
  std::string line;
  for (const std::string_view text : texts) AppendPadLeft(line, text, width);
  return Bold(line);
}

// Cells whose displayed D have one length compare by the bytes of that D, then
// by the concept number: the tails "   1." .. "  32." order as the numbers do and
// differ before the names. A D of up to seven bytes then packs, with the
// concept's index below it, into one integer whose order is the texts' order;
// otherwise (a D wider than its field, a long separator) whole cells are compared.
void DistanceColumn::rank(size_t reference, const AnalysisResults& results, std::string_view sep) {
  // One of the eight bytes of a key is kept free for the concept's index.
  constexpr size_t kPackedBytes = sizeof(uint64_t) - 1;
  shown_.clear();
  shown_.reserve((kConceptCount - 1) * 8);
  count_ = 0;
  std::array<uint64_t, kConceptCount> keys{};
  size_t length = 0;
  bool packable = true;
  for (size_t j = 0; j < kConceptCount; ++j) {
    const size_t begin = shown_.size();
    // Recorded before the reference is skipped: the reference gets an empty span, and the concept
    // before it still finds its end in the next entry.
    begins_[j] = static_cast<uint32_t>(begin);
    if (j == reference) continue;
    AppendFixed(shown_, results.Distances[reference][j], 6, 2, sep);
    const size_t bytes = shown_.size() - begin;
    if (count_ == 0) length = bytes;
    // Once one D differs in length or is too long, this stays false and no more keys are built;
    // order_ is still filled for the comparison of whole cells.
    packable = packable && bytes == length && bytes <= kPackedBytes;
    if (packable) {
      uint64_t key = 0;
      // The first character lands in the highest byte, so comparing integers compares the texts
      // from the left. With "." as separator, "  1.23" for index 4 becomes 20 20 31 2E 32 33 04 in
      // hex. The cast to unsigned char keeps a byte above 7F from being sign-extended over the
      // others.
      for (size_t b = begin; b < shown_.size(); ++b) key = key << 8 | static_cast<unsigned char>(shown_[b]);
      keys[count_] = key << 8 | j;
    }
    order_[count_++] = static_cast<uint8_t>(j);
  }
  // The extra entry closes the span of the last concept.
  begins_[kConceptCount] = static_cast<uint32_t>(shown_.size());
  const auto end = static_cast<std::ptrdiff_t>(count_);
  if (packable) {
    // Only the first count_ keys are sorted; the unused zero keys behind them would otherwise come
    // to the front.
    std::sort(keys.begin(), keys.begin() + end);
    for (size_t p = 0; p < count_; ++p) order_[p] = static_cast<uint8_t>(keys[p] & 0xFF);
    return;
  }
  std::array<std::string, kConceptCount> cells;
  // The cells are built while order_ still runs by index, and stored by concept rather than by
  // position, because the comparison below receives concept indices. They must be complete before
  // the sort starts to move order_.
  for (size_t p = 0; p < count_; ++p) appendCell(cells[order_[p]], p);
  std::sort(order_.begin(), order_.begin() + end,
            [&cells](uint8_t a, uint8_t b) { return PrintedTextOrder()(cells[a], cells[b]); });
}

// The view points into shown_, so it holds only until the column is ranked again or destroyed.
std::string_view DistanceColumn::shownAt(size_t p) const {
  const size_t c = order_[p];
  return std::string_view(shown_).substr(begins_[c], begins_[c + 1] - begins_[c]);
}

void DistanceColumn::appendCell(std::string& out, size_t p) const {
  out += shownAt(p);
  out += CellTails()[order_[p]];
}

void AppendTripletTable(const ReferenceTriplet& triplet, const AnalysisResults& results, std::string_view sep,
                        ReportLines& report) {
  DistanceColumn columns[3];
  for (int c = 0; c < 3; ++c) {
    // A name that is not found leaves its column empty, with size 0.
    if (const std::optional<size_t> r = FindConcept(triplet.References[c])) columns[c].rank(*r, results, sep);
  }
  for (const Title& title : triplet.Titles) report.AppendReportLine(TitleLineText(title.Width, title.Texts));
  static const std::string kHeader = [] {
    std::string header;
    for (int c = 0; c < 3; ++c) {
      header += c == 0 ? "Ранг   D" : "  Ранг   D";
      AppendPadLeft(header, "Понятия", 30);
    }
    return Bold(header);
  }();
  report.AppendReportLine(kHeader);

  // The highlight tests the displayed D: 1.004 (shown 1.00) is highlighted, 1.006
  // (1.01) is not. Distances stay below 100, so every shown D has the width of
  // its field and the texts compare as the numbers they show.
  const std::string threshold = FormatFixed(1.0, 6, 2, sep);
  int ranks[3] = {0, 0, 0};
  // The first column sets the number of rows; every ranked column holds the same 31 entries, all
  // concepts but its own reference, so one p serves all three.
  for (size_t p = 0; p < columns[0].size(); ++p) {
    std::string row = report.TakeSpareText();
    row.reserve(256);  // three highlighted cells
    for (int c = 0; c < 3; ++c) {
      const DistanceColumn& column = columns[c];
      const std::string_view shown = column.shownAt(p);
      // Equal displayed D share a rank and the next different one takes the following number,
      // without gaps: 0.50, 0.50, 0.73 get 1, 1, 2. Comparing with the entry before is enough
      // because the column is sorted.
      if (p == 0 || shown != column.shownAt(p - 1)) ++ranks[c];
      row += RankField(c, ranks[c]);
      // Padding keeps the text order numeric: a space sorts below the digits, so "  9.99" comes
      // before " 10.00". The marks enclose the cell but not its rank.
      if (shown <= threshold) {
        row += kHighlightMark;
        column.appendCell(row, p);
        row += kSpanEnd;
      } else {
        column.appendCell(row, p);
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

// Prints the triplets numbered 3 to 10. The first belongs to the basic needs section and the
// second is handed out through TimeTriplet. The last table has no blank line after it, unlike
// those printed through AppendSection.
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
