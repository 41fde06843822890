/*
 * Turns the finished figures of a comparison of two subjects, A and B, into two outputs: report
 * lines for a reader and a JSON text for programs. The statistics arrive ready in
 * ComparisonFigures; here they are only selected, sorted, marked and laid out. The report is built
 * section by section into one shared ReportLines, with the helpers at the top keeping number and
 * concept columns alike between tables. Marks for bold and highlight travel inside the line text,
 * so subject texts take a separate verbatim path. Numbers in the report use the caller's decimal
 * separator, while the JSON is given the figures unformatted.
 */
#include "analysis/ComparisonReport.h"

#include <algorithm>
#include <vector>

#include "report/JsonWriter.h"
#include "report/NumberFormat.h"
#include "report/ReportShapes.h"

namespace polvec {
namespace {

constexpr const char* kUndefined = "не определено";

// "%+*.*f": a sign before every number, zero included.
std::string SignedFixed(double value, int width, int precision, std::string_view sep) {
  // Formatted with width 0 so that no blank comes first and digits[0] is either the minus or a
  // digit. Padding follows once the sign is in place: 0.5 with width 6 and precision 2 becomes
  // "+0.50", then " +0.50".
  const std::string digits = FormatFixed(value, 0, precision, sep);
  return PadLeft(digits[0] == '-' ? digits : "+" + digits, width);
}

// An empty optional means that the correlation has no value, which differs from a correlation of
// 0; the word takes the number's place in the column.
std::string Correlation(const std::optional<double>& r, int width, std::string_view sep) {
  return r ? FormatFixed(*r, width, 3, sep) : PadLeft(kUndefined, width);
}

// Takes the index 0..31 and prints the concept's number 1..32, so index 0 gives "   1. " before
// the name. The leading blanks separate it from the figures that the tables put to its left.
std::string ConceptColumn(size_t c) {
  std::string text = "  ";
  AppendInt(text, ConceptNumber(c), 2);
  return text + ". " + std::string(ConceptNames[c]);
}

void AppendHeader(const SubjectInfo& a, const SubjectInfo& b, ReportLines& report) {
  report.SetReportAlignment(Alignment::Center);
  report.AppendReportLine(Bold("Сравнение двух результатов семантического дифференциала"));
  for (int side = 0; side < 2; ++side) {
    const SubjectInfo& s = side == 0 ? a : b;
    // Code, name and date go in through verbatim, so a "#" or "$" in them stays text and is not
    // read as a mark. Only the labels go through markup.
    report.AppendReportLine(LineBuilder()
                                .markup(Bold(side == 0 ? "A.  Код:" : "B.  Код:") + " ")
                                .verbatim(s.Code)
                                .markup("  " + Bold("ФИО:") + " ")
                                .verbatim(s.FullName)
                                .markup("  " + Bold("Дата теста:") + " ")
                                .verbatim(s.TestDate)
                                .take());
  }
  // The alignment holds for every line appended after it, so it has to be set back once the title
  // and the two subject lines are in.
  report.SetReportAlignment(Alignment::Left);
  report.AppendReportLine("");
  report.AppendReportLine(
      "A - первый результат, B - второй: повторное тестирование того же человека или другой человек.");
  report.AppendReportLine("Изменение везде - это B минус A: плюс - в B больше, минус - в B меньше.");
  report.AppendReportLine("");
  AppendHeading(report, "Перечень факторов (F)");
  for (size_t f = 0; f < kFactorCount; ++f)
    report.AppendReportLine(std::to_string(f + 1) + ". " + std::string(FactorNames[f]));
}

void AppendMeansTable(const ComparisonFigures& figures, std::string_view sep, ReportLines& report) {
  AppendSectionTitle(report, "Средние оценки понятий по факторам в A и в B",
                     "(B-A - изменение среднего; изменение на 1.0 и более в любую сторону выделено красным)");
  report.AppendReportLine(Bold("        F1                F2               F3"));
  // Spaced by hand to the field widths of the rows below, whose columns end at 5, 11, 18, then 25,
  // 30, 35, then 42, 47, 52. A change to a width in the loop needs the same change here.
  report.AppendReportLine(Bold("    A     B    B-A      A    B  B-A      A    B  B-A  Понятия (объекты)"));
  for (size_t c = 0; c < kConceptCount; ++c) {
    const ConceptComparison& cc = figures.Concepts[c];
    std::string row;
    for (size_t f = 0; f < kFactorCount; ++f) {
      const int precision = f == 0 ? 2 : 1;
      if (f == 0) {
        AppendFixed(row, cc.MeanA[f], 5, 2, sep);
        row += ' ';
        AppendFixed(row, cc.MeanB[f], 5, 2, sep);
        row += ' ';
      } else {
        row += "  ";
        AppendFixed(row, cc.MeanA[f], 5, 1, sep);
        AppendFixed(row, cc.MeanB[f], 5, 1, sep);
      }
      const std::string change = SignedFixed(cc.Difference[f], f == 0 ? 6 : 5, precision, sep);
      // Decided on the difference itself, not on its rounded print. The section title spells the
      // limit out as 1.0, so the title and kNotableMeanChange have to change together.
      const bool notable = cc.Difference[f] >= kNotableMeanChange || cc.Difference[f] <= -kNotableMeanChange;
      // The change is already padded to its width here, so the highlight marks do not count as
      // column characters.
      row += notable ? Highlighted(change) : change;
    }
    report.AppendReportLine(row + ConceptColumn(c));
  }
}

// Called once for each direction. A fall is a negative rise, so it is negated before the
// comparison: rank 12 in A and 4 in B is a rise of 8, and the reverse is -8 and is listed only
// when rose is false.
void AppendRankChanges(const ComparisonFigures& figures, bool rose, ReportLines& report) {
  std::vector<size_t> concepts;
  for (size_t c = 0; c < kConceptCount; ++c) {
    const int rise = figures.Concepts[c].rankRise();
    if (rose ? rise >= kNotableRankChange : -rise >= kNotableRankChange) concepts.push_back(c);
  }
  // The largest change first, equal changes in concept order.
  std::stable_sort(concepts.begin(), concepts.end(), [&](size_t x, size_t y) {
    return std::abs(figures.Concepts[x].rankRise()) > std::abs(figures.Concepts[y].rankRise());
  });
  // The limit of 5 is written out in both headings and has to agree with kNotableRankChange.
  const std::string heading = rose ? "Поднялись в B на 5 рангов и более:" : "Опустились в B на 5 рангов и более:";
  if (concepts.empty()) {
    report.AppendReportLine(Bold(heading) + " нет.");
    return;
  }
  report.AppendReportLine(Bold(heading));
  for (size_t c : concepts) {
    const ConceptComparison& cc = figures.Concepts[c];
    report.AppendReportLine(ConceptColumn(c) + ": ранг " + std::to_string(cc.RankA) + " в A, " +
                            std::to_string(cc.RankB) + " в B");
  }
}

void AppendRanks(const ComparisonFigures& figures, ReportLines& report) {
  AppendSectionTitle(report, "Ранги понятий по фактору \"Ценность\" (F1) в A и в B",
                     "(Ранг 1 - наиболее привлекательное понятие; равные средние F1 имеют один ранг, как в сортировке "
                     "отчета)");
  report.AppendReportLine(Bold("Ранг A  Ранг B  Сдвиг   Понятия (объекты)"));
  for (size_t c = 0; c < kConceptCount; ++c) {
    const ConceptComparison& cc = figures.Concepts[c];
    const int rise = cc.rankRise();
    std::string row;
    AppendInt(row, cc.RankA, 6);
    AppendInt(row, cc.RankB, 8);
    // Zero stays without a sign here, unlike in SignedFixed, since the plus stands for a real
    // rise.
    AppendPadLeft(row, rise > 0 ? "+" + std::to_string(rise) : std::to_string(rise), 7);
    report.AppendReportLine(row + " " + ConceptColumn(c));
  }
  report.AppendReportLine("");
  report.AppendReportLine("Сдвиг - на сколько рангов понятие поднялось в B (плюс) или опустилось (минус).");
  AppendRankChanges(figures, true, report);
  AppendRankChanges(figures, false, report);
}

void AppendAgreement(const ComparisonFigures& figures, std::string_view sep, ReportLines& report) {
  AppendSectionTitle(report, "Согласованность оценок понятий в A и в B",
                     "(Корреляции 32 средних оценок понятий по каждому фактору: 1 - полное согласие, 0 - связи нет, "
                     "-1 - обратный порядок)");
  report.AppendReportLine(Bold("Фактор       Спирмен        Пирсон"));
  bool undefined = false;
  for (size_t f = 0; f < kFactorCount; ++f) {
    // Gathered over all factors, so the explanation below the table appears once however many
    // correlations are missing, and not at all when each has a value.
    undefined = undefined || !figures.Spearman[f] || !figures.Pearson[f];
    report.AppendReportLine("    F" + std::to_string(f + 1) + Correlation(figures.Spearman[f], 14, sep) +
                            Correlation(figures.Pearson[f], 14, sep) + "   " + std::string(FactorNames[f]));
  }
  report.AppendReportLine("");
  report.AppendReportLine(
      "Спирмен - ранговая корреляция (согласие в порядке понятий), Пирсон - линейная корреляция самих средних.");
  if (undefined) {
    report.AppendReportLine("Не определено: в A или в B все 32 средних по этому фактору одинаковы.");
  }
}

void AppendStructure(const ComparisonFigures& figures, std::string_view sep, ReportLines& report) {
  AppendSectionTitle(report, "Сходство структуры отношений",
                     "(Нормированные расстояния D между всеми 496 парами понятий в A и в B)");
  report.AppendReportLine("Корреляция расстояний D (Пирсон):  " + Correlation(figures.DistanceR, 6, sep));
  // The mean difference is a plain number, not an optional, so it is printed even when the
  // correlation above it is undefined.
  report.AppendReportLine("Среднее абсолютное различие D:      " + FormatFixed(figures.DistanceMad, 5, 2, sep));
  if (!figures.DistanceR) {
    report.AppendReportLine("Не определено: в A или в B все расстояния D одинаковы.");
  }
}

void AppendMovement(const ComparisonFigures& figures, std::string_view sep, ReportLines& report) {
  AppendSectionTitle(report, "Смещение понятий в пространстве трех нормированных факторов",
                     "(Расстояние между положениями понятия в A и в B по нормированным F1, F2, F3, в единицах SD)");
  report.AppendReportLine(Bold("Смещение    Понятия (объекты)"));
  for (size_t c = 0; c < kConceptCount; ++c) {
    report.AppendReportLine(FormatFixed(figures.Concepts[c].Moved, 8, 2, sep) + "  " + ConceptColumn(c));
  }
  report.AppendReportLine("");
  if (figures.MostMoved.empty()) {
    report.AppendReportLine(Bold("Наиболее сместившиеся понятия:") + " нет, ни одно понятие не сместилось.");
    return;
  }
  report.AppendReportLine(Bold("Наиболее сместившиеся понятия:"));
  // MostMoved holds concept numbers from 1, not indices, hence the conversion before the lookup.
  // The order of the list is kept as it comes.
  for (const int conceptNo : figures.MostMoved) {
    const size_t c = ConceptIndex(conceptNo);
    report.AppendReportLine(FormatFixed(figures.Concepts[c].Moved, 8, 2, sep) + "  " + ConceptColumn(c));
  }
}

void WriteSubject(JsonWriter& json, const char* name, const ComparedSubject& side) {
  json.key(name).beginObject(true);
  json.key("code").value(side.Subject.Code);
  json.key("name").value(side.Subject.FullName);
  json.key("date").value(side.Subject.TestDate);
  // The key is written in either case, with null for a side that has no file, so a reader can
  // count on finding it.
  json.key("file");
  if (side.File) {
    json.value(*side.File);
  } else {
    json.null();
  }
  json.endObject();
}

void WriteByFactor(JsonWriter& json, const char* name, const std::array<std::optional<double>, kFactorCount>& r) {
  json.key(name).beginObject(true);
  for (size_t f = 0; f < kFactorCount; ++f) json.key("F" + std::to_string(f + 1)).value(r[f]);
  json.endObject();
}

}  // namespace

// The two subjects serve only the header, so the figures must have been computed from the same
// pair in the same order, or the signs and the A and B columns would contradict it. The header
// goes first because it explains A, B, the sign of a change and the factor numbers that the later
// tables use.
void AppendComparisonReport(const SubjectInfo& a, const SubjectInfo& b, const ComparisonFigures& figures,
                            std::string_view sep, ReportLines& report) {
  AppendHeader(a, b, report);
  AppendMeansTable(figures, sep, report);
  AppendRanks(figures, report);
  AppendAgreement(figures, sep, report);
  AppendStructure(figures, sep, report);
  AppendMovement(figures, sep, report);
}

std::string ComparisonJson(const ComparedSubject& a, const ComparedSubject& b, const ComparisonFigures& figures) {
  JsonWriter json;
  json.beginObject();
  WriteSubject(json, "a", a);
  WriteSubject(json, "b", b);
  json.key("concepts").beginArray();
  // One row per factor, A's key before B's. The table is sized by kFactorCount, so a further
  // factor without a row here would leave null pointers as keys.
  static const char* const kMeanKeys[kFactorCount][2] = {{"f1_a", "f1_b"}, {"f2_a", "f2_b"}, {"f3_a", "f3_b"}};
  for (size_t c = 0; c < kConceptCount; ++c) {
    const ConceptComparison& cc = figures.Concepts[c];
    json.beginObject(true).key("concept").value(ConceptNumber(c));
    for (size_t f = 0; f < kFactorCount; ++f) {
      json.key(kMeanKeys[f][0]).value(cc.MeanA[f]);
      json.key(kMeanKeys[f][1]).value(cc.MeanB[f]);
    }
    json.key("rank_a").value(cc.RankA).key("rank_b").value(cc.RankB).key("moved").value(cc.Moved);
    json.endObject();
  }
  json.endArray();
  WriteByFactor(json, "spearman", figures.Spearman);
  WriteByFactor(json, "pearson", figures.Pearson);
  json.key("distance_r").value(figures.DistanceR);
  json.key("distance_mad").value(figures.DistanceMad);
  json.key("most_moved").beginArray(true);
  for (int n : figures.MostMoved) json.value(n);
  json.endArray();
  json.endObject();
  return json.take();
}

}  // namespace polvec
