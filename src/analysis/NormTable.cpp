/*
 * Turns a norm set into two tables of text cells and builds a set back from such tables. Both
 * directions share one list of column names, so the writer's cell order and the reader's lookups
 * must change together. Reading takes "About" first, because the sample size and grouping labels
 * found there decide which group sizes are accepted and how many value columns are read. The rows
 * of "Norms" may come in any order: they are gathered by group number, and gaps are looked for
 * only once all are read. A bad cell ends the reading with an InputError.
 */
#include "analysis/NormTable.h"

#include <QCoreApplication>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>

#include "analysis/NormSetJson.h"
#include "model/InputError.h"
#include "report/JsonWriter.h"

namespace polvec {
namespace {

// The position in this array is the index into Factors, for writing and for reading, so the order
// must not change on its own.
const char* const kFigureNames[kFactorCount] = {"F1", "F2", "F3"};
constexpr const char* kWideSpreadRow = "wide_sd_share";
// One past the last concept index, so it can never be taken for a real concept.
constexpr size_t kNoConcept = kConceptCount;  // the row of the share of wide spreads

// The columns of "Norms", in the order they are written; a reader finds them by name.
enum NormColumn {
  // The values index NormColumnNames(). Percentile k is reached as kFirstPercentile + k, so that
  // entry must stay last, and kValue2 must directly follow kValue1.
  kGroup,
  kGroupN,
  kValue1,
  kValue2,
  kConcept,
  kConceptName,
  kFigure,
  kN,
  kMean,
  kSD,
  kFirstPercentile
};
// In step with NormColumn up to kSD; a name moved here without its enumerator would make the
// reader take the wrong column.
const char* const kFixedColumns[] = {"group",        "group_n", "value_1", "value_2", "concept",
                                     "concept_name", "figure",  "n",       "mean",    "sd"};

// The percentile columns follow the fixed ones in the order of kNormPercentiles; a level of 5
// gives "p5".
std::vector<std::string> NormColumnNames() {
  std::vector<std::string> names(std::begin(kFixedColumns), std::end(kFixedColumns));
  for (int p : kNormPercentiles) names.push_back("p" + std::to_string(p));
  return names;
}

NormTableCell Text(std::string text) { return {std::move(text), false}; }
NormTableCell Number(double value) { return {ShortestDouble(value), true}; }
NormTableCell Count(size_t value) { return {std::to_string(value), true}; }

// Writes one group as 1 + kConceptCount * kFactorCount rows, the share of wide spreads first. The
// cells are pushed in the order of NormColumn, which is what keeps them under their headings.
void AppendGroupRows(std::vector<NormTableRow>& rows, size_t group, const std::vector<std::string>& values,
                     const NormFiguresSet& figures) {
  auto row = [&](size_t conceptIndex, const char* figure, const NormFigures& f) {
    // The group's number, N and values are repeated on each of its rows, so a row can be read
    // alone; the reader checks that the repeats agree.
    NormTableRow r{Count(group), Count(figures.N), Text(values.size() > 0 ? values[0] : ""),
                   Text(values.size() > 1 ? values[1] : "")};
    // The row of wide spreads leaves concept and concept_name blank; the reader knows that row by
    // its figure and does not look at these two.
    r.push_back(conceptIndex == kNoConcept ? Text("") : Count(static_cast<size_t>(ConceptNumber(conceptIndex))));
    r.push_back(Text(conceptIndex == kNoConcept ? std::string() : std::string(ConceptNames[conceptIndex])));
    r.push_back(Text(figure));
    r.push_back(Count(f.N));
    r.push_back(Number(f.Mean));
    // No SD is written as a blank cell, not as 0, which would mean that all values are equal.
    r.push_back(f.SD ? Number(*f.SD) : Text(""));
    for (double p : f.Percentiles) r.push_back(Number(p));
    rows.push_back(std::move(r));
  };
  row(kNoConcept, kWideSpreadRow, figures.WideSpreadShare);
  for (size_t c = 0; c < kConceptCount; ++c) {
    for (size_t f = 0; f < kFactorCount; ++f) row(c, kFigureNames[f], figures.Concepts[c].Factors[f]);
  }
}

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Declared noreturn so that callers need no return or dummy value after a refusal.
[[noreturn]] void Refuse(const QString& what) {
  throw InputError(
      QCoreApplication::translate("Norms", "Not a norm table of this program: %1.").arg(what).toStdString());
}

[[noreturn]] void RefuseCell(const NormTableLine& line, const std::string& column, const QString& what) {
  Refuse(QCoreApplication::translate("Norms", "%1, column \"%2\": %3").arg(Q(line.Where), Q(column), what));
}

// A row shorter than its header reads as if padded with empty cells, so a missing cell gets the
// same treatment as a blank one.
std::string Cell(const NormTableLine& line, size_t index) {
  return index < line.Cells.size() ? line.Cells[index] : std::string();
}

// Strips spaces only, not tabs. The min matters for an empty text, where find_first_not_of gives
// npos and substr(npos) would throw.
std::string Trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text.substr(std::min(text.find_first_not_of(' '), text.size()));
}

double NumberCell(const NormTableLine& line, size_t index, const std::string& column) {
  // from_chars takes the point as decimal sign whatever the locale, and skips no leading blanks,
  // hence the trimming.
  const std::string text = Trimmed(Cell(line, index));
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be used up: "1.5x" parses as 1.5 but stops before the x and is refused. A
  // number beyond the range of double also fails here.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
    RefuseCell(line, column, QCoreApplication::translate("Norms", "\"%1\" is not a number").arg(Q(text)));
  }
  // from_chars accepts "inf" and "nan", so parsing alone does not keep them out.
  if (!std::isfinite(value))
    RefuseCell(line, column, QCoreApplication::translate("Norms", "\"%1\" is not a finite number").arg(Q(text)));
  return value;
}

// Goes through double, so "12.0" and "1e3" are counts too (12 and 1000) while "12.5" is not. The
// upper bound keeps the value where a double holds whole numbers exactly and the cast to size_t is
// defined.
size_t CountCell(const NormTableLine& line, size_t index, const std::string& column, bool allowZero) {
  const double n = NumberCell(line, index, column);
  if (n != std::floor(n) || n < (allowZero ? 0 : 1) || n > 1e12) {
    RefuseCell(line, column,
               QCoreApplication::translate("Norms", "%1 is not a count of subjects").arg(Q(Cell(line, index))));
  }
  return static_cast<size_t>(n);
}

// True also for a row without cells. A cell holding only a space counts as content, so such a row
// is read and checked.
bool IsEmpty(const NormTableLine& line) {
  for (const std::string& cell : line.Cells) {
    if (!cell.empty()) return false;
  }
  return true;
}

// The "About" table: the set's fields, the sample's label values.
void ReadAbout(const std::vector<NormTableLine>& about, NormSet& set) {
  if (about.empty() || Cell(about[0], 0) != "field")
    Refuse(QCoreApplication::translate("Norms", "the table \"About\" does not start with the heading \"field\""));
  // Holds pointers into `about`, which outlives the map. Only fields given once go in; "label"
  // rows may repeat and are handled as they come.
  std::map<std::string, const NormTableLine*> fields;
  for (size_t i = 1; i < about.size(); ++i) {
    const NormTableLine& line = about[i];
    if (IsEmpty(line)) continue;
    const std::string field = Cell(line, 0);
    if (field == "label") {
      const std::string label = Cell(line, 1);
      // The lookup creates the label even if no value follows, so a label without values survives
      // the round trip.
      auto& values = set.Sample.LabelValues[label];
      // Both cells must be blank. A blank value with a count is kept as the count of the empty
      // value.
      if (Cell(line, 2).empty() && Cell(line, 3).empty()) continue;  // a label no subject gave a value of
      const std::string value = Cell(line, 2);
      if (values.count(value))
        RefuseCell(
            line, "field",
            QCoreApplication::translate("Norms", "the value \"%1\" of \"%2\" is given twice").arg(Q(value), Q(label)));
      values[value] = CountCell(line, 3, "label", false);
      continue;
    }
    static const char* const kKnown[] = {"version",    "name",      "program_version", "key_check", "sample_n",
                                         "first_date", "last_date", "undated",         "grouped_by"};
    // An unknown field is refused rather than skipped, so a misspelt name is reported as such and
    // not as a missing field.
    if (std::find(std::begin(kKnown), std::end(kKnown), field) == std::end(kKnown)) {
      RefuseCell(line, "field", QCoreApplication::translate("Norms", "\"%1\" is no field of a norm set").arg(Q(field)));
    }
    if (!fields.emplace(field, &line).second)
      RefuseCell(line, "field", QCoreApplication::translate("Norms", "\"%1\" is given twice").arg(Q(field)));
  }
  // Refuse does not return, so the end iterator is never dereferenced.
  auto field = [&](const char* name) -> const NormTableLine& {
    const auto found = fields.find(name);
    if (found == fields.end())
      Refuse(QCoreApplication::translate("Norms", "the field \"%1\" is missing from the table \"About\"")
                 .arg(QString::fromUtf8(name)));
    return *found->second;
  };
  const double version = NumberCell(field("version"), 1, "value");
  // Checked before the other fields are looked up, so a table of another version is refused for
  // that and not for a required field it lacks.
  RequireNormSetVersion(version);
  set.Name = Cell(field("name"), 1);
  set.ProgramVersion = Cell(field("program_version"), 1);
  set.KeyCheck = Cell(field("key_check"), 1);
  set.Sample.N = CountCell(field("sample_n"), 1, "value", false);
  set.Sample.FirstDate = Cell(field("first_date"), 1);
  set.Sample.LastDate = Cell(field("last_date"), 1);
  set.Sample.UndatedSubjects = CountCell(field("undated"), 1, "value", true);
  // The one known field that may be absent: the set then has no grouping labels.
  if (const auto grouped = fields.find("grouped_by"); grouped != fields.end()) {
    // The first cell is the field's own name and is left out. It is there, since the row was found
    // by it.
    std::vector<std::string> labels(grouped->second->Cells.begin() + 1, grouped->second->Cells.end());
    while (!labels.empty() && labels.back().empty()) labels.pop_back();  // a spreadsheet pads its rows
    if (labels.size() > 2)
      RefuseCell(*grouped->second, "value", QCoreApplication::translate("Norms", "more than two grouping labels"));
    set.GroupedBy = std::move(labels);
  }
}

// What has been gathered of one group while its rows are read. `first` and `seen` point into the
// caller's rows, so messages can name the earlier row; `seen` has a slot for each concept and
// factor and a last one for the wide spreads.
struct GroupRows {
  const NormTableLine* first = nullptr;
  size_t n = 0;
  std::vector<std::string> values;
  NormFiguresSet figures;
  std::vector<const NormTableLine*> seen = std::vector<const NormTableLine*>(kConceptCount * kFactorCount + 1, nullptr);
};

}  // namespace

NormTables NormSetTables(const NormSet& set) {
  NormTables tables;
  auto& about = tables.About;
  about.push_back({Text("field"), Text("value")});
  about.push_back({Text("version"), Number(set.Version)});
  about.push_back({Text("name"), Text(set.Name)});
  about.push_back({Text("program_version"), Text(set.ProgramVersion)});
  about.push_back({Text("key_check"), Text(set.KeyCheck)});
  about.push_back({Text("sample_n"), Count(set.Sample.N)});
  about.push_back({Text("first_date"), Text(set.Sample.FirstDate)});
  about.push_back({Text("last_date"), Text(set.Sample.LastDate)});
  about.push_back({Text("undated"), Count(set.Sample.UndatedSubjects)});
  // One cell per label after the field's name, so this row may be wider than the heading or, with
  // no labels, narrower.
  NormTableRow grouped{Text("grouped_by")};
  for (const std::string& label : set.GroupedBy) grouped.push_back(Text(label));
  about.push_back(std::move(grouped));
  for (const auto& [label, values] : set.Sample.LabelValues) {
    // The inner loop would write nothing for a label without values, and the label would be lost.
    if (values.empty()) about.push_back({Text("label"), Text(label)});
    for (const auto& [value, count] : values) about.push_back({Text("label"), Text(label), Text(value), Count(count)});
  }
  NormTableRow header;
  for (const std::string& name : NormColumnNames()) header.push_back(Text(name));
  tables.Norms.push_back(std::move(header));
  // Group 0 is the whole sample; the groups of the set are numbered from 1 in their order.
  AppendGroupRows(tables.Norms, 0, {}, set.All);
  for (size_t g = 0; g < set.Groups.size(); ++g)
    AppendGroupRows(tables.Norms, g + 1, set.Groups[g].Values, set.Groups[g].Figures);
  return tables;
}

NormSet NormSetFromTables(const std::vector<NormTableLine>& about, const std::vector<NormTableLine>& norms) {
  NormSet set;
  ReadAbout(about, set);
  if (norms.empty()) Refuse(QCoreApplication::translate("Norms", "the table \"Norms\" is missing"));
  const std::vector<std::string> names = NormColumnNames();
  // Maps each known column to its position in the sheet; SIZE_MAX means not found yet.
  std::vector<size_t> column(names.size(), SIZE_MAX);
  for (size_t i = 0; i < norms[0].Cells.size(); ++i) {
    const auto found = std::find(names.begin(), names.end(), Trimmed(norms[0].Cells[i]));
    if (found == names.end()) continue;  // a column of the colleague's own
    size_t& at = column[static_cast<size_t>(found - names.begin())];
    if (at != SIZE_MAX) RefuseCell(norms[0], *found, QCoreApplication::translate("Norms", "the column is given twice"));
    at = i;
  }
  for (size_t k = 0; k < names.size(); ++k) {
    if (column[k] == SIZE_MAX)
      Refuse(
          QCoreApplication::translate("Norms", "%1: the column \"%2\" is missing").arg(Q(norms[0].Where), Q(names[k])));
  }
  // Ordered by group number, so the pass below meets the groups ascending, however the rows were
  // sorted.
  std::map<size_t, GroupRows> groups;
  for (size_t i = 1; i < norms.size(); ++i) {
    const NormTableLine& line = norms[i];
    if (IsEmpty(line)) continue;
    auto cell = [&](size_t k) { return Cell(line, column[k]); };
    const size_t g = CountCell(line, column[kGroup], names[kGroup], true);
    const size_t groupN = CountCell(line, column[kGroupN], names[kGroupN], false);
    std::vector<std::string> values;
    // Value columns without a grouping label, and those of group 0, are not read. ReadAbout allows
    // two labels at most, so kValue1 + v stays within the value columns.
    for (size_t v = 0; v < (g == 0 ? 0 : set.GroupedBy.size()); ++v) values.push_back(cell(kValue1 + v));
    GroupRows& group = groups[g];
    if (!group.first) {
      group.first = &line;
      group.n = groupN;
      group.values = values;
      // Only a group's first row needs this check, as later rows must repeat the same N. Group 0
      // must match the sample exactly; others may be smaller.
      if (groupN > set.Sample.N || (g == 0 && groupN != set.Sample.N)) {
        RefuseCell(line, names[kGroupN], QCoreApplication::translate("Norms", "the group's N does not fit sample_n"));
      }
    } else if (group.n != groupN || group.values != values) {
      RefuseCell(
          line, group.n != groupN ? names[kGroupN] : names[kValue1],
          QCoreApplication::translate("Norms", "the group differs from its first row (%1)").arg(Q(group.first->Where)));
    }
    const std::string figure = Trimmed(cell(kFigure));
    size_t conceptIndex = kNoConcept, factor = 0;
    if (figure != kWideSpreadRow) {
      // A name not found gives the end of the array, which is kFactorCount.
      factor = static_cast<size_t>(std::find(std::begin(kFigureNames), std::end(kFigureNames), figure) -
                                   std::begin(kFigureNames));
      if (factor == kFactorCount)
        RefuseCell(line, names[kFigure],
                   QCoreApplication::translate("Norms", "\"%1\" is none of F1, F2, F3, %2")
                       .arg(Q(figure), QString::fromUtf8(kWideSpreadRow)));
      const size_t number = CountCell(line, column[kConcept], names[kConcept], false);
      // The range is tested before the cast to int, and ConceptIndex below is reached only for 1
      // to kConceptCount.
      const int conceptNo = number > kConceptCount ? 0 : static_cast<int>(number);
      if (conceptNo == 0 || cell(kConceptName) != ConceptNames[ConceptIndex(conceptNo)]) {
        RefuseCell(
            line, names[kConceptName],
            QCoreApplication::translate("Norms", "concept %1 is not \"%2\"").arg(number).arg(Q(cell(kConceptName))));
      }
      conceptIndex = ConceptIndex(conceptNo);
    }
    // Concept by concept: with three factors, concept index 2 and F2 give slot 2 * 3 + 1 = 7. The
    // wide spreads take the slot after all of these.
    const size_t slot =
        conceptIndex == kNoConcept ? kConceptCount * kFactorCount : conceptIndex * kFactorCount + factor;
    if (group.seen[slot])
      RefuseCell(line, names[kFigure],
                 QCoreApplication::translate("Norms", "this figure of the group is given twice (first %1)")
                     .arg(Q(group.seen[slot]->Where)));
    group.seen[slot] = &line;
    NormFigures f;
    f.N = CountCell(line, column[kN], names[kN], false);
    if (f.N > groupN)
      RefuseCell(line, names[kN], QCoreApplication::translate("Norms", "counts more subjects than its group"));
    f.Mean = NumberCell(line, column[kMean], names[kMean]);
    // A blank deviation is accepted only for N of 1, where a sample SD does not exist.
    if (!Trimmed(cell(kSD)).empty()) {
      f.SD = NumberCell(line, column[kSD], names[kSD]);
      if (*f.SD < 0) RefuseCell(line, names[kSD], QCoreApplication::translate("Norms", "the deviation is negative"));
    } else if (f.N >= 2) {
      RefuseCell(line, names[kSD],
                 QCoreApplication::translate("Norms", "the deviation of %1 subjects is missing").arg(f.N));
    }
    for (size_t k = 0; k < kNormPercentiles.size(); ++k) {
      f.Percentiles[k] = NumberCell(line, column[kFirstPercentile + k], names[kFirstPercentile + k]);
      // Equal neighbours pass; only a falling value is refused.
      if (k > 0 && f.Percentiles[k] < f.Percentiles[k - 1]) {
        RefuseCell(line, names[kFirstPercentile + k],
                   QCoreApplication::translate("Norms", "the percentiles are out of order"));
      }
    }
    (conceptIndex == kNoConcept ? group.figures.WideSpreadShare
                                : group.figures.Concepts[conceptIndex].Factors[factor]) = f;
  }
  size_t expected = 0;
  for (auto& [g, group] : groups) {
    // The numbers must run 0, 1, 2 without a gap. With groups 0, 1 and 3, the third pass expects 2
    // and, as the increment has already happened, names expected - 1 = 2.
    if (g != expected++)
      Refuse(QCoreApplication::translate("Norms", "the table \"Norms\" has no rows of group %1").arg(expected - 1));
    for (size_t slot = 0; slot < group.seen.size(); ++slot) {
      if (group.seen[slot]) continue;
      // Undoes the slot formula, the quotient giving the concept and the remainder the factor.
      const QString figure = slot == kConceptCount * kFactorCount
                                 ? QString::fromUtf8(kWideSpreadRow)
                                 : QStringLiteral("%1 %2")
                                       .arg(ConceptNumber(slot / kFactorCount))
                                       .arg(QString::fromUtf8(kFigureNames[slot % kFactorCount]));
      Refuse(QCoreApplication::translate("Norms", "group %1 has no row for %2").arg(g).arg(figure));
    }
    group.figures.N = group.n;
    if (g == 0) {
      set.All = std::move(group.figures);
    } else {
      // Ascending order without gaps puts group g at Groups[g - 1], the numbering the writer uses.
      set.Groups.push_back({std::move(group.values), std::move(group.figures)});
    }
  }
  if (groups.empty()) Refuse(QCoreApplication::translate("Norms", "the table \"Norms\" has no rows"));
  // What the tables allow beyond the norm file (a set too large for one, say) is refused as the file would be.
  return ParseNormSet(NormSetJson(set));
}

}  // namespace polvec
