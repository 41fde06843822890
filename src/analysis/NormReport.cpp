/*
 * Writes the report section that reads a subject, or a pair of subjects, against a norm set.
 * NormFiguresFor first picks the figures that apply, a group's or the whole sample's, and the
 * tables then take each z from StandingAgainst with those figures. A flag shared by all the rows
 * of a section records whether some z was undefined, so the explaining note can follow the tables.
 * The figures are references into the norm set, which must outlive their use.
 */
#include "analysis/NormReport.h"

#include <cmath>

#include "analysis/NormStatistics.h"
#include "analysis/ReliabilityCounts.h"
#include "model/DataFileLayout.h"
#include "report/NumberFormat.h"
#include "report/ReportMarkup.h"
#include "report/ReportShapes.h"

namespace polvec {
namespace {

// Strips spaces and tabs at both ends; a blank text gives an empty string. Once a first character
// is found a last one exists too, so the length cannot underflow: two spaces, "ab" and a space
// give first 2, last 3 and length 2.
std::string Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

// The two flags come before the number: beyond the outermost kept percentiles, 5 and 95, only the
// side is stated, not a rank.
std::string RankText(const NormStanding& standing, std::string_view sep) {
  if (standing.Below5) return "ниже 5";
  if (standing.Above95) return "выше 95";
  return FormatFixedOrDash(standing.PercentileRank, 0, 1, sep);
}

// One table line: the subject's figure, the norm's, the subject's standing.
std::string StandingColumns(double value, const NormFigures& norm, std::string_view sep, bool& undefined) {
  const NormStanding standing = StandingAgainst(value, norm);
  // The flag is only ever raised here, so one variable passed through all the rows tells at the
  // end whether a "-" was printed for some z.
  undefined = undefined || !standing.Z;
  std::string row =
      FormatFixed(value, 6, 2, sep) + FormatFixed(norm.Mean, 8, 2, sep) + FormatFixedOrDash(norm.SD, 6, 2, sep) +
      FormatFixedOrDash(standing.Z, 7, 2, sep) + FormatFixedOrDash(standing.T, 7, 1, sep) +
      PadLeft(standing.Sten ? std::to_string(*standing.Sten) : "-", 6) + PadLeft(RankText(standing, sep), 11);
  // The sign does not matter, so z = -2.3 is marked like 2.3, and a row without z stays plain. The
  // test reads the unrounded z, not the two printed decimals. Highlighting wraps the finished row,
  // after the columns have been padded.
  const bool marked = standing.Z && std::fabs(*standing.Z) >= kNormMarkedZ;
  return marked ? Highlighted(row) : row;
}

std::string ConceptColumn(size_t c) { return FormatInt(ConceptNumber(c), 2) + ". " + std::string(ConceptNames[c]); }

}  // namespace

// The set's name, labels, values and dates and the file's name go in through verbatim, the fixed
// wording through markup. Keep that split when adding text, or characters in a name could be taken
// for markup.
void AppendNormAbout(const NormSet& set, const NormFiguresSet& figures, const std::vector<std::string>& group,
                     const NormFileInfo& file, ReportLines& report) {
  LineBuilder name;
  name.markup(Bold("Норма:") + " ").verbatim(set.Name).markup(" (файл ").verbatim(file.FileName).markup(")");
  report.AppendReportLine(name.take());
  LineBuilder sample;
  sample.markup(Bold("Выборка нормы:") + " N = " + std::to_string(figures.N));
  // NormBuilder sets both dates or neither, so the first one answers for both.
  if (!set.Sample.FirstDate.empty()) {
    sample.markup(", тесты с ").verbatim(set.Sample.FirstDate).markup(" по ").verbatim(set.Sample.LastDate);
  }
  // A group that is not empty comes from a matched NormGroup, whose values stand in the order of
  // GroupedBy, so index i pairs each value with its label. The N printed above is then the
  // group's, and the whole sample's N follows in brackets.
  if (!group.empty()) {
    sample.markup(", группа ");
    for (size_t i = 0; i < group.size(); ++i) {
      if (i > 0) sample.markup(", ");
      sample.verbatim(set.GroupedBy[i]).markup(" = ").verbatim(group[i]);
    }
    sample.markup(" (всего в норме " + std::to_string(set.Sample.N) + ")");
  }
  report.AppendReportLine(sample.take());
  report.AppendReportLine(Bold("Контрольная сумма файла нормы (SHA-256):") + " " + file.Checksum);
}

void AppendThinNormNote(const NormFiguresSet& figures, ReportLines& report) {
  std::string thin;
  for (size_t c = 0; c < kConceptCount; ++c) {
    // NormBuilder describes a concept's three factors from the same subjects, so the first
    // factor's N speaks for the concept. The limit itself is enough: 29 subjects are listed, 30
    // are not. Where a group's figures apply, it is the group's N that counts.
    if (figures.Concepts[c].Factors[0].N < kNormThinSample)
      thin += (thin.empty() ? "" : ", ") + std::to_string(ConceptNumber(c));
  }
  if (!thin.empty()) {
    report.AppendReportLine(Note("Внимание!", " Норма построена менее чем по " + std::to_string(kNormThinSample) +
                                                  " испытуемым для понятий: " + thin + "; выводы по ним ненадежны"));
  }
}

void AppendUndefinedZNote(ReportLines& report) {
  report.AppendReportLine(Note("z не определено (-)", " - в норме нет разброса (SD = 0 или N < 2)"));
}

// Labels and values are first brought to the form the report shows, so that both overloads compare
// the same texts.
const NormFiguresSet& NormFiguresFor(const NormSet& set, const SubjectInfo& subject, std::vector<std::string>* group) {
  std::array<std::string, kHeaderLabelPairs> labels, values;
  for (size_t pair = 0; pair < kHeaderLabelPairs; ++pair) {
    labels[pair] = ShownHeaderText(HeaderLabel(subject.HeaderLines, pair), HeaderLabelLine(pair));
    values[pair] = ShownHeaderText(HeaderValue(subject.HeaderLines, pair), HeaderValueLine(pair));
  }
  return NormFiguresFor(set, labels, values, group);
}

const NormFiguresSet& NormFiguresFor(const NormSet& set, const std::array<std::string, kHeaderLabelPairs>& labels,
                                     const std::array<std::string, kHeaderLabelPairs>& shownValues,
                                     std::vector<std::string>* group) {
  // Leaves group untouched, as does the fall back to the whole sample at the end; the caller must
  // pass it in empty to be able to tell.
  if (set.GroupedBy.empty()) return set.All;
  std::vector<std::string> values;
  for (const std::string& label : set.GroupedBy) {
    for (size_t pair = 0; pair < labels.size(); ++pair) {
      // The first header line with the label wins, as it does when NormBuilder groups the
      // subjects. Only the header's side is trimmed; the set's label is compared as stored.
      if (Trimmed(labels[pair]) == label) {
        values.push_back(Trimmed(shownValues[pair]));
        break;
      }
    }
  }
  for (const NormGroup& normGroup : set.Groups) {
    // Vectors are equal only with the same length and order. A grouping label the header lacks
    // adds no value, so with two labels and one found the list has one entry, matches no group of
    // two, and the whole sample applies.
    if (normGroup.Values == values) {
      if (group) *group = values;
      return normGroup.Figures;
    }
  }
  return set.All;
}

double SubjectFactorMean(const AnalysisResults& results, size_t conceptIndex, size_t factor) {
  return results.FactorScores[conceptIndex][factor].Mean;
}

std::optional<double> SubjectNormZ(const AnalysisResults& results, const NormFiguresSet& figures, size_t conceptIndex,
                                   size_t factor) {
  const NormFigures& norm = figures.Concepts[conceptIndex].Factors[factor];
  return StandingAgainst(SubjectFactorMean(results, conceptIndex, factor), norm).Z;
}

void AppendNormComparison(const SubjectInfo& subject, const RatingMatrix& ratings, const AnalysisResults& results,
                          const NormSet& set, const NormFileInfo& file, std::string_view sep, ReportLines& report) {
  std::vector<std::string> group;
  const NormFiguresSet& figures = NormFiguresFor(set, subject, &group);
  AppendSectionTitle(report, "Сравнение с нормой",
                     "(Средние оценки понятий испытуемым и те же средние в норме: Mean и SD нормы, z = (оценка - "
                     "Mean) / SD, T = 50 + 10z, стен, процентильный ранг; |z| >= 2 выделено)");
  AppendNormAbout(set, figures, group, file, report);
  bool undefined = false;
  for (size_t f = 0; f < kFactorCount; ++f) {
    report.AppendReportLine("");
    AppendHeading(report, "F" + std::to_string(f + 1) + ". " + std::string(FactorNames[f]));
    report.AppendReportLine(Bold(" Оценка  Норма:Mean   SD      z      T  Стен Процентиль  Понятия (объекты)"));
    for (size_t c = 0; c < kConceptCount; ++c) {
      const NormFigures& norm = figures.Concepts[c].Factors[f];
      report.AppendReportLine(StandingColumns(SubjectFactorMean(results, c, f), norm, sep, undefined) + "  " +
                              ConceptColumn(c));
    }
  }
  report.AppendReportLine("");
  AppendHeading(report, "Надежность оценок");
  report.AppendReportLine(Bold(" Оценка  Норма:Mean   SD      z      T  Стен Процентиль"));
  // Brings the count to the 0..1 scale of the norm's share: 24 wide spreads of 96 give 0.25. The
  // cast keeps the division from being an integer one.
  const double share = CountReliability(ratings, results).WideSpreads / static_cast<double>(kFactorScoreCount);
  report.AppendReportLine(StandingColumns(share, figures.WideSpreadShare, sep, undefined) +
                          "  Доля SD>1.5 (от 0 до 1)");
  report.AppendReportLine("");
  // Has to come after the last StandingColumns call, the reliability row included, since each of
  // them may raise the flag.
  if (undefined) AppendUndefinedZNote(report);
  AppendThinNormNote(figures, report);
}

void AppendNormComparison(const NormSet& set, const NormFileInfo& file, const AnalysisSettings& settings,
                          SubjectAnalysis& analysis) {
  AppendNormComparison(analysis.Subject, analysis.Ratings, analysis.Results, set, file, settings.DecimalSeparator,
                       analysis.Report);
  // Formatted is derived from the whole report, so it has to be made again after the lines are
  // appended, or it would lack the section.
  analysis.Formatted = ApplyReportMarkup(analysis.Report);
}

void AppendNormComparisonOfTwo(const SubjectInfo& a, const SubjectInfo& b, const ComparisonFigures& figures,
                               const NormSet& set, const NormFileInfo& file, std::string_view sep,
                               ReportLines& report) {
  std::vector<std::string> groupA, groupB;
  // A and B are looked up separately: if their headers give different values, each is read against
  // its own group.
  const NormFiguresSet& normA = NormFiguresFor(set, a, &groupA);
  const NormFiguresSet& normB = NormFiguresFor(set, b, &groupB);
  AppendSectionTitle(report, "Сравнение с нормой",
                     "(z = (средняя оценка понятия - Mean нормы) / SD нормы для A и для B; dz = z(B) - z(A); "
                     "|z| >= 2 выделено)");
  AppendNormAbout(set, normA, groupA, file, report);
  // The lines above name A's group only. B gets a line where its group differs, and an empty
  // groupB means that the whole sample applies to B.
  if (groupB != groupA) {
    LineBuilder line;
    line.markup(Bold("B сравнивается с группой:") + " ");
    if (groupB.empty()) line.markup("вся выборка нормы");
    for (size_t i = 0; i < groupB.size(); ++i) {
      if (i > 0) line.markup(", ");
      line.verbatim(set.GroupedBy[i]).markup(" = ").verbatim(groupB[i]);
    }
    report.AppendReportLine(line.take());
  }
  bool undefined = false;
  for (size_t f = 0; f < kFactorCount; ++f) {
    report.AppendReportLine("");
    AppendHeading(report, "F" + std::to_string(f + 1) + ". " + std::string(FactorNames[f]));
    report.AppendReportLine(Bold("  A: оценка      z  B: оценка      z     dz  Понятия (объекты)"));
    for (size_t c = 0; c < kConceptCount; ++c) {
      const ConceptComparison& pair = figures.Concepts[c];
      const NormStanding sa = StandingAgainst(pair.MeanA[f], normA.Concepts[c].Factors[f]);
      const NormStanding sb = StandingAgainst(pair.MeanB[f], normB.Concepts[c].Factors[f]);
      undefined = undefined || !sa.Z || !sb.Z;
      // A change of standing, not of the raw mean. With Mean 5 and SD 0.5 for both, A = 4 gives z
      // = -2, B = 5.5 gives z = 1, and dz is 3. It needs both z values; one missing leaves a dash.
      const std::optional<double> dz = sa.Z && sb.Z ? std::optional<double>(*sb.Z - *sa.Z) : std::nullopt;
      std::string row = FormatFixed(pair.MeanA[f], 11, 2, sep) + FormatFixedOrDash(sa.Z, 7, 2, sep) +
                        FormatFixed(pair.MeanB[f], 11, 2, sep) + FormatFixedOrDash(sb.Z, 7, 2, sep) +
                        FormatFixedOrDash(dz, 7, 2, sep);
      // Either subject's z marks the row, dz does not: z of -1.5 and 1.5 make dz = 3 and the row
      // stays plain.
      const bool marked = (sa.Z && std::fabs(*sa.Z) >= kNormMarkedZ) || (sb.Z && std::fabs(*sb.Z) >= kNormMarkedZ);
      report.AppendReportLine((marked ? Highlighted(row) : row) + "  " + ConceptColumn(c));
    }
  }
  report.AppendReportLine("");
  if (undefined) AppendUndefinedZNote(report);
}

}  // namespace polvec
