#pragma once
// The figures of the overview page, which shows a subject at a glance: the value
// profile (the concepts in the report's ranking order with their three factor
// means), the distance map in the leaf order of the average-linkage clustering
// with its dendrogram, and the warning signs in the report's own words. Nothing
// here draws; OverviewRenderer paints this state.

#include <QString>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/AnalysisResults.h"
#include "analysis/AverageLinkage.h"
#include "analysis/GroupSummary.h"
#include "model/Subject.h"

namespace polvec {

// Why a concept's row is highlighted; a row may carry several.
enum OverviewSign : unsigned {
  kHighValueSign = 1,   // its normalised F1 is beyond the chart's extreme score, above
  kLowValueSign = 2,    // ... below
  kWideSpreadSign = 4,  // the reliability section lists it (wide spreads on two or more factors)
  kUniformSign = 8,     // the validity check names it (all 18 ratings one value)
};

struct ProfileRow {
  int Concept = 0;                          // 1..32
  std::array<double, kFactorCount> Mean{};  // F1, F2, F3 on the scale 1..7
  // A group's spread of the means over its subjects; empty for a subject and a group of one.
  std::array<std::optional<double>, kFactorCount> SD{};
  unsigned Signs = 0;
  bool highlighted() const { return Signs != 0; }
};

// A note of the summary: its bold condition and the text that follows, as the report prints them.
struct OverviewNote {
  QString Condition;
  QString Text;
};

inline constexpr int kOverviewListed = 5;

// For a comparison the page is B's, with what it shows of A beside it.
struct OverviewOfA {
  QString Code;
  QString FullName;
  QString TestDate;
  ConceptFactorTable Mean{};  // A's factor means by concept index 0..31
  // Each concept's place 1..32 in A's leaf order, by concept index.
  std::array<int, kConceptCount> LeafPlace{};
};  // the highest and the lowest concepts named

struct OverviewPage {
  QString Code;
  QString FullName;
  QString TestDate;
  // The rows in the report's ranking order (ValueRanking::ByProfile), the most valued first.
  std::array<ProfileRow, kConceptCount> Profile{};
  DistanceMatrix Distances{};  // exact, as the distance file prints them rounded
  Dendrogram Clusters;
  std::vector<OverviewNote> Notes;
  std::array<int, kOverviewListed> Highest{};  // concept numbers, the most valued first
  std::array<int, kOverviewListed> Lowest{};   // concept numbers, the least valued first
  // The printed F1 mean of each concept (index 0..31), in the user's decimal separator.
  std::array<QString, kConceptCount> MeanText{};
  QString DecimalSeparator = QStringLiteral(".");
  std::optional<OverviewOfA> A;  // set for a comparison of A with B, the page being B's
  bool Group = false;  // a group's page: Code is its title, FullName how many subjects, TestDate the run's date
};

OverviewPage BuildOverviewPage(const SubjectInfo& subject, const RatingMatrix& ratings, const AnalysisResults& results,
                               std::string_view decimalSeparator);

// The page of a comparison: B's page with A's means and leaf order beside it.
OverviewPage BuildComparisonOverview(const SubjectInfo& a, const RatingMatrix& ratingsA, const SubjectInfo& b,
                                     const RatingMatrix& ratingsB, std::string_view decimalSeparator);

// The first page of a group's description: each concept's means over the subjects with
// their SD, in the group's ranking by F1, and the map of the mean distances.
OverviewPage BuildGroupOverview(const GroupDescription& group, const std::string& title, const std::string& date,
                                std::string_view decimalSeparator);

// {"profile": [[concept 1..32, F1, F2, F3, highlighted], ...], "linkage": [[a, b, height, size], ...],
//  "leaf_order": [index 0..31, ...]}: the page's figures for scripts.
std::string OverviewJson(const OverviewPage& page);

}  // namespace polvec
