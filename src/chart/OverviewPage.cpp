/*
 * Gathers the figures of an overview page as plain state, for one subject, for two subjects
 * compared or for a group, and writes such a page as JSON. The three builders fill the same
 * OverviewPage; the comparison analyses both rating matrices, builds B's page with the subject
 * builder and then attaches A's figures. Profile rows stand in ranking order, while mean texts,
 * distances and leaf order go by concept index, so ConceptIndex must translate a concept number
 * before it is used as an index.
 */
#include "chart/OverviewPage.h"

#include "analysis/GroupReport.h"
#include "analysis/ReliabilityRules.h"
#include "analysis/RunAnalysis.h"
#include "chart/FactorChart.h"
#include "report/JsonWriter.h"
#include "report/NumberFormat.h"

namespace polvec {
namespace {

QString Text(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

unsigned SignsOf(const RatingMatrix& ratings, const AnalysisResults& results, size_t c) {
  unsigned signs = 0;
  const double value = results.NormalizedScores[c][0];
  // The extreme test is strict, so a score of exactly 2.0 sets neither bit; past it the value
  // cannot be zero and its sign picks the bit.
  if (IsExtremeScore(value)) signs |= value > 0 ? kHighValueSign : kLowValueSign;
  if (IsListedAsWide(WideFactors(results, c))) signs |= kWideSpreadSign;
  if (UniformRating(ratings, c) != 0) signs |= kUniformSign;
  return signs;
}

// The report's notes on the spreads, the ratings off the scale and the mean F1, then the
// validity warnings, which may run to a line for every concept.
std::vector<OverviewNote> NotesOf(const RatingMatrix& ratings, const AnalysisResults& results, std::string_view sep) {
  std::vector<OverviewNote> notes;
  int wide = 0;
  // The sum runs over factors as well as concepts: a concept with wide spreads on two factors adds
  // 2, not 1.
  for (size_t c = 0; c < kConceptCount; ++c) wide += WideFactors(results, c);
  if (wide == 0) {
    notes.push_back({QString(), Text(kNoWideSpreadsText)});
  } else {
    notes.push_back({Text(WideShareCondition(wide, sep)), Text(kWideShareText) + u' ' + Text(kRandomChoiceText)});
  }
  const int outside = RatingsOutsideScale(ratings);
  if (outside > 0) {
    notes.push_back({QStringLiteral("Оценки вне шкалы 1..7"),
                     QStringLiteral(": %1 из %2 (возможно, файл не из Polvec или неверный ключ)")
                         .arg(outside)
                         .arg(kConceptCount * kScaleCount)});
  }
  if (IsHighMeanF1(results.FactorMean[0])) notes.push_back({Text(kHighMeanF1Condition), Text(kHighMeanF1Text)});
  if (IsLowMeanF1(results.FactorMean[0])) notes.push_back({Text(kLowMeanF1Condition), Text(kLowMeanF1Text)});
  bool uniform = false;
  for (size_t c = 0; c < kConceptCount; ++c) {
    // A result of 0 means the ratings differ; any other value is the shared rating, which the note
    // names.
    if (const int v = UniformRating(ratings, c)) {
      notes.push_back({QString(), Text(UniformConceptText(v, c))});
      uniform = true;
    }
  }
  if (!uniform) notes.push_back({QString(), Text(kNoUniformConceptsText)});
  return notes;
}

}  // namespace

// Expects results already computed from the same ratings. The F1 texts are taken ready-made from
// the ranking, so the separator given here reaches just the notes and the page's own field.
OverviewPage BuildOverviewPage(const SubjectInfo& subject, const RatingMatrix& ratings, const AnalysisResults& results,
                               std::string_view decimalSeparator) {
  OverviewPage page;
  page.Code = QString::fromStdString(subject.Code);
  page.FullName = QString::fromStdString(subject.FullName);
  page.TestDate = QString::fromStdString(subject.TestDate);
  page.DecimalSeparator = Text(decimalSeparator);
  for (size_t row = 0; row < kConceptCount; ++row) {
    const ValueRank& rank = results.ValueRanks.ByProfile[row];
    const size_t c = ConceptIndex(rank.ConceptNo);
    ProfileRow& out = page.Profile[row];
    out.Concept = rank.ConceptNo;
    for (size_t f = 0; f < kFactorCount; ++f) out.Mean[f] = results.FactorScores[c][f].Mean;
    out.Signs = SignsOf(ratings, results, c);
    // Stored by concept, not by row, so that the profile and the summary lists can look up the
    // same text by concept number.
    page.MeanText[c] = QString::fromStdString(rank.MeanKey).trimmed();
  }
  page.Distances = results.Distances;
  page.Clusters = ClusterConcepts(results.Distances);
  page.Notes = NotesOf(ratings, results, decimalSeparator);
  // Both lists are read off the ranked rows, Highest from the top and Lowest from the bottom:
  // Lowest[0] is row 31 and Lowest[4] is row 27.
  for (size_t i = 0; i < kOverviewListed; ++i) {
    page.Highest[i] = page.Profile[i].Concept;
    page.Lowest[i] = page.Profile[kConceptCount - 1 - i].Concept;
  }
  return page;
}

OverviewPage BuildComparisonOverview(const SubjectInfo& a, const RatingMatrix& ratingsA, const SubjectInfo& b,
                                     const RatingMatrix& ratingsB, std::string_view decimalSeparator) {
  AnalysisSettings settings;
  // The analysis needs the separator too, because the page copies the F1 texts from its results
  // instead of formatting them.
  settings.DecimalSeparator = std::string(decimalSeparator);
  AnalysisResults resultsA;
  AnalysisResults resultsB;
  ComputeAnalysisResults(ratingsA, settings, resultsA);
  ComputeAnalysisResults(ratingsB, settings, resultsB);
  OverviewPage page = BuildOverviewPage(b, ratingsB, resultsB, decimalSeparator);
  OverviewOfA of;
  of.Code = QString::fromStdString(a.Code);
  of.FullName = QString::fromStdString(a.FullName);
  of.TestDate = QString::fromStdString(a.TestDate);
  for (size_t c = 0; c < kConceptCount; ++c) {
    for (size_t f = 0; f < kFactorCount; ++f) of.Mean[c][f] = resultsA.FactorScores[c][f].Mean;
  }
  const Dendrogram clustersA = ClusterConcepts(resultsA.Distances);
  // Inverts the leaf order, from place to concept into concept to place: if LeafOrder[0] is 7,
  // LeafPlace[7] becomes 1.
  for (size_t p = 0; p < clustersA.LeafOrder.size(); ++p)
    of.LeafPlace[clustersA.LeafOrder[p]] = static_cast<int>(p) + 1;
  page.A = of;
  return page;
}

// Reuses the subject's fields for a group and leaves the rows' signs at 0, so no row of a group
// page is highlighted.
OverviewPage BuildGroupOverview(const GroupDescription& group, const std::string& title, const std::string& date,
                                std::string_view decimalSeparator) {
  OverviewPage page;
  page.Group = true;
  page.Code = QString::fromStdString(title);
  page.FullName = QStringLiteral("испытуемых: %1").arg(group.Subjects);
  page.TestDate = QString::fromStdString(date);
  page.DecimalSeparator = Text(decimalSeparator);
  for (size_t row = 0; row < group.Ranking.size() && row < kConceptCount; ++row) {
    const int n = group.Ranking[row];
    const GroupConcept& means = group.Concepts[ConceptIndex(n)];
    ProfileRow& out = page.Profile[row];
    out.Concept = n;
    for (size_t f = 0; f < kFactorCount; ++f) {
      // A mean without a value becomes 0, in the row and in the printed text, while a missing SD
      // stays empty and so gets no whisker.
      out.Mean[f] = means.Mean[f].value_or(0);
      out.SD[f] = means.SD[f];
    }
    page.MeanText[ConceptIndex(n)] = Text(FormatFixed(out.Mean[0], 1, 2, decimalSeparator));
  }
  page.Distances = group.MeanDistances;
  page.Clusters = ClusterConcepts(group.MeanDistances);
  // The screening's lines as the description prints them.
  for (size_t s = 0; s < kGroupSignCount; ++s) {
    // Cuts the printed line into a note: the first four characters are dropped, the text up to '$'
    // is the condition and the rest follows it. With '$' at position 7 the condition is the three
    // characters 4 to 6.
    const QString line = QString::fromStdString(GroupSignLine(s, group.Signs[s].size()));
    const qsizetype end = line.indexOf(u'$');
    page.Notes.push_back({line.mid(4, end - 4), line.mid(end + 1)});
  }
  // The lists are filled just for a complete ranking, since Lowest counts back from the last row.
  for (size_t i = 0; i < kOverviewListed && group.Ranking.size() == kConceptCount; ++i) {
    page.Highest[i] = page.Profile[i].Concept;
    page.Lowest[i] = page.Profile[kConceptCount - 1 - i].Concept;
  }
  return page;
}

// Concepts are numbered in two ways here: the profile gives numbers 1..32, linkage and leaf order
// give indexes from 0. In the linkage, an index of 32 + k stands for the cluster made by merge k.
std::string OverviewJson(const OverviewPage& page) {
  JsonWriter json;
  json.beginObject();
  json.key("profile").beginArray();
  for (const ProfileRow& row : page.Profile) {
    json.beginArray(true).value(row.Concept);
    for (double mean : row.Mean) json.value(mean);
    json.boolean(row.highlighted()).endArray();
  }
  json.endArray();
  json.key("linkage").beginArray();
  for (const Merge& m : page.Clusters.Merges) {
    json.beginArray(true)
        .value(static_cast<long long>(m.A))
        .value(static_cast<long long>(m.B))
        .value(m.Height)
        .value(static_cast<long long>(m.Size))
        .endArray();
  }
  json.endArray();
  json.key("leaf_order").beginArray(true);
  for (size_t c : page.Clusters.LeafOrder) json.value(static_cast<long long>(c));
  json.endArray();
  json.endObject();
  return json.take();
}

}  // namespace polvec
