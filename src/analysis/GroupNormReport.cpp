/*
 * Compares a group's concept means with a norm's figures, once as report tables and once as JSON.
 * Both outputs walk the concepts and factors of the same GroupDescription and the norm's whole
 * sample, and both take z from GroupZ, so they cannot disagree on it. The report gives a factor
 * its own table with rounded figures, while the JSON nests the factors inside a concept and passes
 * the numbers on unrounded. Neither changes the group or the norm.
 */
#include "analysis/GroupNormReport.h"

#include <cmath>
#include <optional>

#include "analysis/NormStatistics.h"
#include "report/NumberFormat.h"
#include "report/ReportMarkup.h"
#include "report/ReportShapes.h"

namespace polvec {
namespace {

// The group mean's z; none where the group has no subjects or the norm no spread.
std::optional<double> GroupZ(const std::optional<double>& groupMean, const NormFigures& norm) {
  // Without subjects there is no mean to place, so the result is empty instead of a z for zero.
  // Otherwise, by the formula in the section title, a group mean of 5.0 against a norm mean of 4.0
  // and SD of 0.5 gives z = 2.
  if (!groupMean) return std::nullopt;
  return StandingAgainst(*groupMean, norm).Z;
}

}  // namespace

void AppendGroupNormComparison(const GroupDescription& group, const NormReference& norms, std::string_view sep,
                               ReportLines& report) {
  const NormFiguresSet& figures = norms.Set.All;
  AppendSectionTitle(report, "Сравнение средних группы с нормой",
                     "(Средние оценки понятий по группе и те же средние во всей выборке нормы: Mean и SD "
                     "нормы, z = (среднее группы - Mean нормы) / SD нормы, N - испытуемых в группе и в норме; "
                     "|z| >= 2 выделено)");
  AppendNormAbout(norms.Set, figures, {}, norms.File, report);
  // Gathered over all the tables, so that the note on undefined z appears once at the end and only
  // when some row lacks one.
  bool undefined = false;
  // The number of subjects is the same in all rows, so it is formatted once.
  const std::string groupN = FormatInt(static_cast<long long>(group.Subjects), 10);
  for (size_t f = 0; f < kFactorCount; ++f) {
    report.AppendReportLine("");
    AppendHeading(report, "F" + std::to_string(f + 1) + ". " + std::string(FactorNames[f]));
    report.AppendReportLine(Bold("  Группа   Норма SD нормы      z  N группы  N нормы  Понятия (объекты)"));
    for (size_t c = 0; c < kConceptCount; ++c) {
      const NormFigures& norm = figures.Concepts[c].Factors[f];
      const std::optional<double>& mean = group.Concepts[c].Mean[f];
      const std::optional<double> z = GroupZ(mean, norm);
      undefined = undefined || !z;
      // The widths 8, 8, 9, 7, 10 and 9 are those of the column titles in the heading line above;
      // changing one means changing both.
      const std::string row = FormatFixedOrDash(mean, 8, 2, sep) + FormatFixed(norm.Mean, 8, 2, sep) +
                              FormatFixedOrDash(norm.SD, 9, 2, sep) + FormatFixedOrDash(z, 7, 2, sep) + groupN +
                              FormatInt(static_cast<long long>(norm.N), 9);
      // The empty z is tested first, as dereferencing it would be undefined. The absolute value
      // marks deviations both ways: with the title's limit of 2, -2.3 is marked like 2.3. Only the
      // figures are highlighted, not the concept's name.
      const bool marked = z && std::fabs(*z) >= kNormMarkedZ;
      report.AppendReportLine((marked ? Highlighted(row) : row) + "  " + FormatInt(ConceptNumber(c), 2) + ". " +
                              std::string(ConceptNames[c]));
    }
  }
  report.AppendReportLine("");
  if (undefined) AppendUndefinedZNote(report);
  AppendThinNormNote(figures, report);
}

// Writes exactly one value, a balanced object, because the caller has just written the key it
// belongs to.
void WriteGroupNormJson(const GroupDescription& group, const NormReference& norms, JsonWriter& json) {
  const NormSet& set = norms.Set;
  json.beginObject();
  json.key("name").value(set.Name);
  json.key("file").value(norms.File.FileName);
  json.key("checksum").value(norms.File.Checksum);
  json.key("n").value(static_cast<long long>(set.All.N));
  json.key("first_date").value(set.Sample.FirstDate);
  json.key("last_date").value(set.Sample.LastDate);
  json.key("group_n").value(static_cast<long long>(group.Subjects));
  json.key("concepts").beginArray();
  for (size_t c = 0; c < kConceptCount; ++c) {
    json.beginObject(true).key("concept").value(ConceptNumber(c));
    for (size_t f = 0; f < kFactorCount; ++f) {
      const NormFigures& norm = set.All.Concepts[c].Factors[f];
      const std::optional<double>& mean = group.Concepts[c].Mean[f];
      json.key("F" + std::to_string(f + 1)).beginObject(true);
      // The optional figures go to the writer as they are, so an undefined one stays distinct from
      // zero.
      json.key("group_mean").value(mean).key("norm_mean").value(norm.Mean).key("norm_sd").value(norm.SD);
      json.key("z").value(GroupZ(mean, norm)).key("norm_n").value(static_cast<long long>(norm.N));
      json.endObject();
    }
    json.endObject();
  }
  json.endArray();
  json.endObject();
}

}  // namespace polvec
