// The reference-type cluster procedure: every close pair (D < 1.0) in turn
// gathers the later concepts close to both of its members; each group that does
// not repeat an earlier one is printed and numbered, and the concepts are then
// ranked by how often they occur in the printed groups.

#include "analysis/sections/ClusterAnalysis.h"

#include <algorithm>
#include <array>
#include <utility>

#include "report/NumberFormat.h"
#include "report/ReportShapes.h"

namespace polvec {
namespace {

using Histogram = std::array<int, kConceptCount>;  // entries per concept, by ConceptIndex

struct KeptGroup {
  int Size = 0;
  Histogram Counts{};
};

class ClusterBuilder {
 public:
  ClusterBuilder(const AnalysisResults& results, std::string_view sep, ReportLines& report)
      : d_(results.Distances), sep_(sep), report_(report) {
    for (auto& row : marks_) row.fill(-1);
  }

  void run() {
    for (int i = 1; i < kConceptCount; ++i) {
      for (int j = i + 1; j <= kConceptCount; ++j) {
        if (D(i, j) < 1.0) visitReferencePair(i, j);
      }
    }
  }

  // How often each concept (by ConceptIndex) occurs in the printed groups.
  const Histogram& frequency() const { return frequency_; }

 private:
  // The pair of concepts numbered a and b.
  double D(int a, int b) const { return d_[ConceptIndex(a)][ConceptIndex(b)]; }
  int& mark(int a, int b) { return marks_[ConceptIndex(a)][ConceptIndex(b)]; }

  // "%5.1f  %2d-%2d": the distance of the group's u-th pair and its concepts.
  std::string pairLine(size_t u) const {
    const auto [a, b] = pairLines_[u];
    std::string s;
    s.reserve(kLineRoom);
    AppendFixed(s, D(a, b), 5, 1, sep_);
    s += "  ";
    AppendInt(s, a, 2);
    s += "-";
    AppendInt(s, b, 2);
    return s;
  }

  void addMember(int n) { members_.push_back(n); }

  // The pairs are formatted only when their group is kept: a subject who rates
  // alike makes tens of thousands of candidates that repeat a kept group.
  void visitReferencePair(int i, int j) {
    pairLines_.clear();
    members_.clear();
    thirds_.clear();
    for (int k = j + 1; k <= kConceptCount; ++k) {
      if (D(i, k) < 1.0 && D(j, k) < 1.0 && !(mark(i, k) == 1 && mark(j, k) == 1)) {
        pairLines_.push_back({i, k});
        pairLines_.push_back({j, k});
        addMember(i);
        addMember(j);
        addMember(k);
        mark(i, k) = 1;
        mark(j, k) = 0;
        thirds_.push_back(k);
      }
    }
    // The sides between third members are printed whatever their distance.
    for (size_t a = 0; a + 1 < thirds_.size(); ++a) {
      for (size_t b = a + 1; b < thirds_.size(); ++b) pairLines_.push_back({thirds_[a], thirds_[b]});
    }
    if (thirds_.empty() && mark(i, j) != -1) return;  // no candidate
    pairLines_.push_back({i, j});
    if (thirds_.empty()) {
      addMember(i);
      addMember(j);
    }
    Histogram candidate{};
    for (int n : members_) ++candidate[ConceptIndex(n)];
    if (repeatsKeptGroup(candidate, static_cast<int>(members_.size()))) return;
    keep(candidate);
  }

  // A candidate repeats a kept group that is at least as large when the pairs of
  // equal entries (one from each) number as many as the candidate's entries.
  bool repeatsKeptGroup(const Histogram& candidate, int size) const {
    for (const KeptGroup& g : kept_) {
      if (g.Size < size) continue;
      int pairs = 0;
      for (size_t c = 0; c < kConceptCount; ++c) pairs += g.Counts[c] * candidate[c];
      if (pairs == size) return true;
    }
    return false;
  }

  void keep(const Histogram& candidate) {
    kept_.push_back(KeptGroup{static_cast<int>(members_.size()), candidate});
    for (int n : members_) ++frequency_[ConceptIndex(n)];
    const int p = static_cast<int>(kept_.size());
    if (pairLines_.size() == 1) {
      std::string first = pairLine(0);
      first += "  ";
      appendMember(first, members_[0]);
      report_.AppendReportLine(std::move(first));
      std::string second;
      second.reserve(kLineRoom);
      second += "              ";
      appendMember(second, members_[1]);
      report_.AppendReportLine(std::move(second));
    } else {
      for (size_t u = 0; u < pairLines_.size(); ++u) {
        std::string line = pairLine(u);
        if (u < members_.size()) {
          line += "  ";
          appendMember(line, members_[u]);
        }
        report_.AppendReportLine(std::move(line));
      }
    }
    report_.AppendReportLine(Bold("--------------- Группа " + FormatInt(p, 2) + " ---------------"));
  }

  // "%2d. name": a member of the group beside its line.
  static void appendMember(std::string& s, int n) {
    AppendInt(s, n, 2);
    s += ". ";
    s += ConceptNames[ConceptIndex(n)];
  }

  // A group's line: a pair and a member's name, built in one piece.
  static constexpr size_t kLineRoom = 96;

  const DistanceMatrix& d_;
  std::string_view sep_;
  ReportLines& report_;
  std::array<std::array<int, kConceptCount>, kConceptCount> marks_{};
  std::vector<std::pair<int, int>> pairLines_;  // the group's lines: the pairs of concepts they show
  std::vector<int> members_;
  std::vector<int> thirds_;
  std::vector<KeptGroup> kept_;  // grows as the data asks: a subject who rates alike makes hundreds
  Histogram frequency_{};
};

}  // namespace

void AppendClusterSection(const AnalysisResults& results, std::string_view sep, ReportLines& report) {
  report.AppendReportLine("");
  AppendTitle(report, "Кластерный анализ. Процедура эталонного типа (D<1.0).");
  report.AppendReportLine("");

  ClusterBuilder builder(results, sep, report);
  builder.run();
  const auto& frequency = builder.frequency();

  report.AppendReportLine("");
  report.AppendReportLine(
      " " + Bold("Сортировка понятий по фактору \"Ценность\" (F1)         Частота понятий в группах (D<1.0)"));
  struct Counted {
    int Frequency;
    int ConceptNo;
  };
  std::vector<Counted> counted;
  for (int n = 1; n <= kConceptCount; ++n) {
    if (frequency[ConceptIndex(n)] >= 1) counted.push_back({frequency[ConceptIndex(n)], n});
  }
  std::sort(counted.begin(), counted.end(), [](const Counted& a, const Counted& b) {
    return a.Frequency != b.Frequency ? a.Frequency > b.Frequency : a.ConceptNo > b.ConceptNo;
  });
  report.AppendReportLine(
      "   " + Bold("N Ранг Mean                        Понятия   N Ранг  f                        Понятия"));
  int rank = 0;
  for (const ValueRank& r : results.ValueRanks.ByMean) {
    std::string row = "  ";
    AppendInt(row, r.N, 2);
    AppendInt(row, r.Rank, 5);
    row += r.MeanKey;
    row += "  ";
    AppendInt(row, r.ConceptNo, 2);
    row += ". ";
    AppendPadLeft(row, ConceptNames[ConceptIndex(r.ConceptNo)], 25);
    const int u = r.N;
    if (u <= static_cast<int>(counted.size())) {
      const Counted& c = counted[static_cast<size_t>(u - 1)];
      if (u == 1 || c.Frequency != counted[static_cast<size_t>(u - 2)].Frequency) ++rank;
      row += "  ";
      AppendInt(row, u, 2);
      AppendInt(row, rank, 5);
      row += " ";
      AppendInt(row, c.Frequency, 2);
      row += "  ";
      AppendInt(row, c.ConceptNo, 2);
      row += ". ";
      AppendPadLeft(row, ConceptNames[ConceptIndex(c.ConceptNo)], 25);
    }
    report.AppendReportLine(std::move(row));
  }
  report.AppendReportLine("");
  report.AppendReportLine("  Max частота понятий в группах < 5 - вероятность случайного оценивания");
}

}  // namespace polvec
