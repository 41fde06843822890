/*
 * Renders a finished GroupDescription as report lines and as JSON. The report runs from the header
 * through the concept table and the ranking to the screening signs, with the norm comparison last
 * if a norm is given. The figures are taken as computed; the one thing worked out here is the rank
 * number, which follows the printed means. Report and JSON share the table of signs, which is
 * indexed in step with the group's lists of codes.
 */
#include "analysis/GroupReport.h"

#include "analysis/GroupNormReport.h"
#include "report/JsonWriter.h"
#include "report/NumberFormat.h"
#include "report/ReportShapes.h"

namespace polvec {
namespace {

// Takes the concept's number counted from 1, not its array index; ConceptIndex makes the
// conversion.
std::string ConceptColumn(int conceptNo) {
  return FormatInt(conceptNo, 2) + ". " + std::string(ConceptNames[ConceptIndex(conceptNo)]);
}

// What one screening sign is called: the key for scripts in group.json, and the two texts
// GroupSignLine joins for the report.
struct SignText {
  const char* jsonKey;
  const char* sign;  // bold, the explanation after it
  const char* explanation;
};
// Row s describes group.Signs[s], and GroupAccumulator files codes there by the numeric value of
// GroupSign. The rows must therefore stand in that enumeration's order, or the codes would appear
// under the wrong sign.
const SignText kSigns[kGroupSignCount] = {
    {"mean_f1_above_5", "Mean[F1]>5.0", " (стремление продемонстрировать принятие общесоциальных ценностей)"},
    {"mean_f1_below_4_4", "Mean[F1]<4.4", " (возможна демонстрация негативного отношения к социальным ценностям)"},
    {"wide_spread_over_50", "Доля SD>1.5 более 50%", " (за случайный выбор)"},
    {"validity_lines", "Недостоверность оценок", " (хотя бы у одного понятия все 18 оценок одинаковые)"},
    {"ratings_outside", "Оценки вне шкалы 1..7", " (возможно, файл не из Polvec или неверный ключ)"},
};

void AppendHeader(const GroupRun& run, const GroupDescription& group, ReportLines& report) {
  report.SetReportAlignment(Alignment::Center);
  report.AppendReportLine(Bold("Описание группы испытуемых"));
  LineBuilder folders;
  folders.markup(Bold(run.Folders.size() == 1 ? "Папка:" : "Папки:") + " ");
  for (size_t i = 0; i < run.Folders.size(); ++i) {
    // Folder names are the user's own text, so they go in as verbatim while the separators are
    // markup.
    if (i > 0) folders.markup(", ");
    folders.verbatim(run.Folders[i]);
  }
  report.AppendReportLine(folders.take());
  report.AppendReportLine(Bold("Проанализировано испытуемых:") + " " + std::to_string(group.Subjects) + "  " +
                          Bold("Не удалось проанализировать файлов:") + " " + std::to_string(group.Failed) + "  " +
                          Bold("Дата обработки:") + " " + run.Date);
  report.SetReportAlignment(Alignment::Left);
  report.AppendReportLine("");
  AppendHeading(report, "Перечень факторов (F)");
  for (int f = 0; f < kFactorCount; ++f) {
    report.AppendReportLine(std::to_string(f + 1) + ". " + std::string(FactorNames[static_cast<size_t>(f)]));
  }
}

void AppendConceptTable(const GroupDescription& group, std::string_view sep, ReportLines& report) {
  AppendSectionTitle(report, "Средние оценки понятий по группе",
                     "(Mean - среднее по испытуемым из средних оценок понятия по фактору; SD - стандартное "
                     "отклонение по испытуемым, делитель n-1)");
  report.AppendReportLine(Bold("      F1            F2            F3"));
  report.AppendReportLine(Bold(" Mean    SD    Mean    SD    Mean    SD    Понятия (объекты)"));
  for (size_t c = 0; c < kConceptCount; ++c) {
    const GroupConcept& gc = group.Concepts[c];
    std::string row;
    for (size_t f = 0; f < kFactorCount; ++f) {
      if (f > 0) row += "  ";
      // A figure may be missing: no subjects means no mean, and a single subject gives a mean
      // without an SD. A dash then holds the column.
      row += FormatFixedOrDash(gc.Mean[f], 5, 2, sep) + FormatFixedOrDash(gc.SD[f], 6, 2, sep);
    }
    report.AppendReportLine(row + "    " + ConceptColumn(ConceptNumber(c)));
  }
}

// Lists the concepts in the order GroupAccumulator::describe sorted them, highest F1 mean first.
// Position and rank are separate columns, since concepts with equal means share a rank.
void AppendRanking(const GroupDescription& group, std::string_view sep, ReportLines& report) {
  AppendSectionTitle(report, "Сортировка понятий по фактору \"Ценность\" (F1) по группе",
                     "(От наиболее к наименее привлекательным для группы понятиям; равные средние F1 имеют один ранг)");
  report.AppendReportLine("           " + Bold(" F1        F2        F3 "));
  report.AppendReportLine(" " + Bold("N Ранг Mean   SD Mean   SD Mean   SD      Понятия (объекты)"));
  int rank = 0;
  std::string previous;
  for (size_t i = 0; i < group.Ranking.size(); ++i) {
    // Ranking holds concept numbers from 1, so they need ConceptIndex before they can index
    // Concepts.
    const int conceptNo = group.Ranking[i];
    const GroupConcept& gc = group.Concepts[ConceptIndex(conceptNo)];
    const std::string meanF1 = FormatFixedOrDash(gc.Mean[0], 5, 2, sep);
    // Ranks compare the printed text, not the exact means, so rows that look equal are ranked
    // equal. Means of 5.504 and 5.496 both print as 5.50 and get rank 1; a following 5.20 gets
    // rank 2, as no rank is skipped after a tie.
    if (i == 0 || meanF1 != previous) ++rank;
    previous = meanF1;
    std::string row = FormatInt(static_cast<long long>(i + 1), 2) + FormatInt(rank, 5) + meanF1;
    row += FormatFixedOrDash(gc.SD[0], 5, 1, sep);
    for (size_t f = 1; f < kFactorCount; ++f)
      row += FormatFixedOrDash(gc.Mean[f], 5, 1, sep) + FormatFixedOrDash(gc.SD[f], 5, 1, sep);
    report.AppendReportLine(row + "  " + ConceptColumn(conceptNo));
  }
  if (group.Ranking.empty()) report.AppendReportLine("Нет проанализированных испытуемых.");
}

// The codes, a few to a line, each as it stands in its data file.
void AppendCodes(const std::vector<std::string>& codes, ReportLines& report) {
  // Counts the codes and the separators between them, but not the four-space indent or a comma
  // closing a line.
  constexpr size_t kLineChars = 100;
  LineBuilder line;
  size_t chars = 0;
  line.markup("    ");
  for (size_t i = 0; i < codes.size(); ++i) {
    // Characters, not bytes: a Cyrillic letter takes two bytes in UTF-8, and size() would break
    // such lines too early.
    const size_t length = CharCount(codes[i]);
    // With 60 characters on the line, a code of 38 still fits (60 + 2 + 38 = 100) and one of 39
    // starts a new line. The test on `chars` lets a code longer than the limit stand on a line of
    // its own instead of leaving an empty line before it.
    if (chars > 0 && chars + 2 + length > kLineChars) {
      line.markup(",");
      report.AppendReportLine(line.take());
      line.markup("    ");
      chars = 0;
    } else if (chars > 0) {
      line.markup(", ");
      chars += 2;
    }
    line.verbatim(codes[i]);
    chars += length;
  }
  // The last line is still pending after the loop, as the loop only appends a line when the next
  // code does not fit.
  report.AppendReportLine(line.take());
}

void AppendScreening(const GroupDescription& group, ReportLines& report) {
  AppendSectionTitle(
      report, "Испытуемые с признаками, отмеченными в их отчетах",
      "(Признаки и пороги те же, что в отчете по испытуемому; для каждого - число испытуемых и их коды)");
  for (size_t s = 0; s < kGroupSignCount; ++s) {
    const std::vector<std::string>& codes = group.Signs[s];
    report.AppendReportLine(GroupSignLine(s, codes.size()));
    // AppendCodes would append a bare indent for an empty list, so a sign without subjects gets
    // just its count.
    if (!codes.empty()) AppendCodes(codes, report);
  }
}

}  // namespace

// `s` indexes the table unchecked and must be below kGroupSignCount.
std::string GroupSignLine(size_t s, size_t subjects) {
  return Bold(kSigns[s].sign) + kSigns[s].explanation + " - испытуемых: " + std::to_string(subjects);
}

// `norms` may be null, and the report then ends with the screening.
void AppendGroupReport(const GroupRun& run, const GroupDescription& group, std::string_view sep, ReportLines& report,
                       const NormReference* norms) {
  AppendHeader(run, group, report);
  AppendConceptTable(group, sep, report);
  AppendRanking(group, sep, report);
  AppendScreening(group, report);
  if (norms) AppendGroupNormComparison(group, *norms, sep, report);
}

// Keeps the structure fixed for scripts: concepts in number order, and all signs present even with
// a count of 0. Only "norm" is optional.
std::string GroupJson(const GroupDescription& group, const NormReference* norms) {
  JsonWriter json;
  json.beginObject();
  json.key("subjects").value(static_cast<long long>(group.Subjects));
  json.key("failed").value(static_cast<long long>(group.Failed));
  json.key("concepts").beginArray();
  static const char* const kKeys[kFactorCount][2] = {{"mean_f1", "sd_f1"}, {"mean_f2", "sd_f2"}, {"mean_f3", "sd_f3"}};
  for (size_t c = 0; c < kConceptCount; ++c) {
    const GroupConcept& gc = group.Concepts[c];
    json.beginObject(true).key("concept").value(ConceptNumber(c));
    for (size_t f = 0; f < kFactorCount; ++f) json.key(kKeys[f][0]).value(gc.Mean[f]).key(kKeys[f][1]).value(gc.SD[f]);
    json.endObject();
  }
  json.endArray();
  json.key("ranking").beginArray(true);
  // Concept numbers in sorted order without their ranks; the array is empty when no subject was
  // analysed.
  for (int conceptNo : group.Ranking) json.value(conceptNo);
  json.endArray();
  json.key("screening").beginObject();
  for (size_t s = 0; s < kGroupSignCount; ++s) {
    json.key(kSigns[s].jsonKey).beginObject(true);
    json.key("count").value(static_cast<long long>(group.Signs[s].size()));
    json.key("codes").beginArray(true);
    for (const std::string& code : group.Signs[s]) json.value(code);
    json.endArray().endObject();
  }
  json.endObject();
  // Evaluating the argument writes the key, and the function then writes its value. Without norms
  // the key is absent, not null.
  if (norms) WriteGroupNormJson(group, *norms, json.key("norm"));
  json.endObject();
  return json.take();
}

}  // namespace polvec
