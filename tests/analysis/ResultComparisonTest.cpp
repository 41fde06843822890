// Two results compared: the figures of a retest, of two people, of identical
// and of flat results, the ranks as the report ranks, and the report's lines.

#include <QTest>
#include <cmath>

#include "AnalysisFixtures.h"
#include "analysis/ComparisonReport.h"
#include "model/DataFile.h"
#include "model/RandomRatings.h"
#include "report/NumberFormat.h"
#include "report/ReportMarkup.h"

using namespace polvec;
using namespace polvec::fixtures;

Q_DECLARE_METATYPE(RatingMatrix)

namespace {

RatingMatrix Random(uint64_t seed) {
  RatingMatrix m;
  GenerateRandomRatings(m, seed);
  return m;
}

RatingMatrix Case(const char* name) {
  SubjectInfo subject;
  RatingMatrix ratings;
  ApplyDataFile(LoadDataFile(std::string(POLVEC_TEST_DATA "/conformance/") + name + ".cry", kDefaultDataFileKey),
                subject, ratings);
  return ratings;
}

// The rank that the report's ranking table gives each concept.
std::array<int, kConceptCount> ReportRanks(const RatingMatrix& ratings) {
  const std::vector<std::string> table =
      Between(Analyse(ratings).lines(), " #051N Ранг Mean   SD Mean   SD Mean   SD      Понятия (объекты)$", "");
  std::array<int, kConceptCount> ranks{};
  for (int row = 0; row < kConceptCount; ++row) {
    const std::string& line = table.at(static_cast<size_t>(row));
    ranks[std::stoi(line.substr(39, 2)) - 1] = std::stoi(line.substr(2, 5));
  }
  return ranks;
}

std::vector<std::string> Lines(const ComparisonFigures& figures, const std::string& sep = ".") {
  SubjectInfo a, b;
  a.Code = "A-1";
  b.Code = "B#2$";
  ReportLines report;
  AppendComparisonReport(a, b, figures, sep, report);
  return Texts(report);
}

}  // namespace

class ResultComparisonTest : public QObject {
  Q_OBJECT

 private slots:
  // The ranks are those of the report's table, ties and all.
  void ranksAreTheReportRanks_data() {
    QTest::addColumn<RatingMatrix>("ratings");
    QTest::newRow("realistic") << Case("realistic_1");
    QTest::newRow("grid with exact ties") << Case("grid_exact");
    QTest::newRow("all 4") << AllRatings(4);
    for (uint64_t seed = 1; seed <= 20; ++seed) QTest::addRow("random %d", int(seed)) << Random(seed);
  }
  void ranksAreTheReportRanks() {
    QFETCH(RatingMatrix, ratings);
    QCOMPARE(ComputeResultFigures(ratings).ValueRank, ReportRanks(ratings));
  }

  void identicalResults() {
    const RatingMatrix a = Case("realistic_1");
    const ComparisonFigures f = CompareResults(a, a);
    for (const ConceptComparison& c : f.Concepts) {
      QCOMPARE(c.Moved, 0.0);
      QCOMPARE(c.RankA, c.RankB);
      for (int k = 0; k < kFactorCount; ++k) QCOMPARE(c.Difference[k], 0.0);
    }
    for (int k = 0; k < kFactorCount; ++k) {
      QCOMPARE(f.Spearman[k], std::optional(1.0));
      QCOMPARE(f.Pearson[k], std::optional(1.0));
    }
    QCOMPARE(f.DistanceR, std::optional(1.0));
    QCOMPARE(f.DistanceMad, 0.0);
    // Nothing moved, so no concept is named as moved most.
    QCOMPARE(f.MostMoved, std::vector<int>{});
  }

  // Swapping the ratings of two concepts leaves the factor means and spreads,
  // so every other concept stays where it was, and the two exchange places.
  void twoConceptsSwapped() {
    const RatingMatrix a = Random(7);
    RatingMatrix b = a;
    const int x = 12, y = 30;
    for (int k = 1; k <= kScaleCount; ++k) {
      b.set(x, k, a.at(y, k));
      b.set(y, k, a.at(x, k));
    }
    const ResultFigures fa = ComputeResultFigures(a);
    const ComparisonFigures f = CompareResults(fa, ComputeResultFigures(b));
    const double apart = fa.Results.Distances[x - 1][y - 1];
    QVERIFY(apart > 0);
    for (int c = 0; c < kConceptCount; ++c) {
      const double expected = c == x - 1 || c == y - 1 ? apart : 0.0;
      QVERIFY2(std::abs(f.Concepts[c].Moved - expected) < 1e-12, qPrintable(QString::number(c + 1)));
    }
    QCOMPARE(f.Concepts[x - 1].RankB, f.Concepts[y - 1].RankA);
    QCOMPARE(f.Concepts[x - 1].Difference[0], f.Concepts[x - 1].MeanB[0] - f.Concepts[x - 1].MeanA[0]);
    // Only the two moved, and only they are named; the others stay within the rounding.
    QCOMPARE(f.MostMoved.size(), size_t(2));
    QCOMPARE(f.MostMoved[0] + f.MostMoved[1], x + y);
    QVERIFY(*f.DistanceR < 1);
    QVERIFY(f.DistanceMad > 0);
  }

  // The list of the concepts that moved most names only concepts that moved, and
  // says so when none did, in the report and in the JSON alike.
  void mostMovedNamesOnlyMovedConcepts_data() {
    QTest::addColumn<RatingMatrix>("a");
    QTest::addColumn<RatingMatrix>("b");
    QTest::addColumn<int>("named");
    const RatingMatrix realistic = Case("realistic_1");
    RatingMatrix swapped = realistic;
    for (int k = 1; k <= kScaleCount; ++k) {
      swapped.set(3, k, realistic.at(20, k));
      swapped.set(20, k, realistic.at(3, k));
    }
    QTest::newRow("a result with itself") << realistic << realistic << 0;
    QTest::newRow("a flat result with itself") << AllRatings(4) << AllRatings(4) << 0;
    QTest::newRow("two concepts swapped") << realistic << swapped << 2;
    QTest::newRow("two people") << Random(3) << Random(4) << kMostMovedCount;
  }
  void mostMovedNamesOnlyMovedConcepts() {
    QFETCH(RatingMatrix, a);
    QFETCH(RatingMatrix, b);
    QFETCH(int, named);
    const ComparisonFigures f = CompareResults(a, b);
    QCOMPARE(f.MostMoved.size(), size_t(named));
    const std::vector<std::string> lines = Lines(f);
    const auto heading = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
      return line.rfind("#051Наиболее сместившиеся понятия:$", 0) == 0;
    });
    QVERIFY(heading != lines.end());
    const std::vector<std::string> listed(heading + 1, lines.end());
    if (named == 0) {
      QCOMPARE(*heading, std::string("#051Наиболее сместившиеся понятия:$ нет, ни одно понятие не сместилось."));
      QVERIFY(listed.empty());
    } else {
      QCOMPARE(*heading, std::string("#051Наиболее сместившиеся понятия:$"));
      QCOMPARE(listed.size(), size_t(named));
      for (const std::string& row : listed) QVERIFY2(row.rfind("    0.00", 0) != 0, row.c_str());
    }
    const SubjectInfo subject;
    const std::string json = ComparisonJson({subject, "a.cry"}, {subject, "b.cry"}, f);
    const size_t list = json.find("\"most_moved\": [");
    QVERIFY(list != std::string::npos);
    const std::string items = json.substr(list, json.find(']', list) - list);
    QCOMPARE(int(std::count(items.begin(), items.end(), ',')), std::max(0, named - 1));
    QCOMPARE(items.back() == '[', named == 0);
  }

  // A flat result has no order and no structure: every correlation is undefined.
  void flatResult() {
    const RatingMatrix b = Case("realistic_1");
    const ResultFigures fb = ComputeResultFigures(b);
    const ComparisonFigures f = CompareResults(AllRatings(4), b);
    for (int k = 0; k < kFactorCount; ++k) {
      QVERIFY(!f.Spearman[k]);
      QVERIFY(!f.Pearson[k]);
    }
    QVERIFY(!f.DistanceR);
    double sum = 0;
    for (double d : UpperTriangle(fb.Results.Distances)) sum += d;
    QVERIFY(std::abs(f.DistanceMad - sum / kConceptPairCount) < 1e-12);
    for (int c = 0; c < kConceptCount; ++c) {
      const auto& z = fb.Results.NormalizedScores[c];
      QCOMPARE(f.Concepts[c].Moved, std::sqrt(z[0] * z[0] + z[1] * z[1] + z[2] * z[2]));
      QCOMPARE(f.Concepts[c].RankA, 1);
    }
    const std::vector<std::string> lines = Lines(f);
    QCOMPARE(std::count_if(lines.begin(), lines.end(),
                           [](const std::string& l) { return l.find("не определено") != std::string::npos; }),
             4L);
    QCOMPARE(CountStartingWith(lines, "Не определено: "), 2);
  }

  // Six rating points more on one factor is a change of exactly 1.0, highlighted;
  // one point fewer is -0.17 and plain.
  void changeOfOneIsHighlighted() {
    const RatingMatrix a = AllRatings(4);
    RatingMatrix b = a;
    for (int k : {1, 4, 7, 10, 13, 16}) b.set(9, k, 5);  // concept 9, F1: 4 -> 5
    b.set(20, 2, 3);                                     // concept 20, F2: one point less
    const ComparisonFigures f = CompareResults(a, b);
    QCOMPARE(f.Concepts[8].Difference[0], 1.0);
    QCOMPARE(f.Concepts[19].Difference[1], -1.0 / 6);
    const std::vector<std::string> table =
        Between(Lines(f, ","), "#051    A     B    B-A      A    B  B-A      A    B  B-A  Понятия (объекты)$", "");
    QCOMPARE(table.size(), size_t(kConceptCount));
    QCOMPARE(table[8], std::string(" 4,00  5,00 #351 +1,00$    4,0  4,0 +0,0    4,0  4,0 +0,0   9. Мое настоящее"));
    QCOMPARE(table[19].substr(18, 17), std::string("    4,0  3,8 -0,2"));
    int highlighted = 0;
    for (const std::string& row : table) highlighted += row.find("#351") != std::string::npos;
    QCOMPARE(highlighted, 1);
    // Concept 9 rose from the shared rank 1 to the only rank 1; nothing moved by five ranks.
    QCOMPARE(f.Concepts[8].RankB, 1);
    QCOMPARE(f.Concepts[0].RankB, 2);
  }

  // A ranks concept 32 first and concept 1 last, B the other way round: concept r
  // rises by 33 - 2r ranks.
  void rankChangesAreListedLargestFirst() {
    const auto f1Sum = [](int sum) { return [=](int i) { return sum / 6 + (i < sum % 6 ? 1 : 0); }; };
    const RatingMatrix a = ByFactor([&](int r, int f, int i) { return f != 0 ? 4 : f1Sum(r + 6)(i); });
    const RatingMatrix b = ByFactor([&](int r, int f, int i) { return f != 0 ? 4 : f1Sum(39 - r)(i); });
    const ComparisonFigures f = CompareResults(a, b);
    for (int r = 1; r <= kConceptCount; ++r) QCOMPARE(f.Concepts[r - 1].rankRise(), 33 - 2 * r);
    const std::vector<std::string> lines = Lines(f);
    const std::vector<std::string> rose =
        Between(lines, "#051Поднялись в B на 5 рангов и более:$", "#051Опустились в B на 5 рангов и более:$");
    QCOMPARE(rose.size(), size_t(14));
    QCOMPARE(rose.front(), std::string("   1. Достижение успеха: ранг 32 в A, 1 в B"));
    QCOMPARE(rose.back(), "  14. " + std::string(ConceptNames[13]) + ": ранг 19 в A, 14 в B");
    const std::vector<std::string> fell = Between(lines, "#051Опустились в B на 5 рангов и более:$", "");
    QCOMPARE(fell.size(), size_t(14));
    QCOMPARE(fell.front(), "  32. " + std::string(ConceptNames[31]) + ": ранг 1 в A, 32 в B");
    QCOMPARE(fell.back(), "  19. " + std::string(ConceptNames[18]) + ": ранг 14 в A, 19 в B");
    // Without such changes the two lines say so.
    const std::vector<std::string> none = Lines(CompareResults(a, a));
    QCOMPARE(CountStartingWith(none, "#051Поднялись в B на 5 рангов и более:$ нет."), 1);
    QCOMPARE(CountStartingWith(none, "#051Опустились в B на 5 рангов и более:$ нет."), 1);
  }

  void headerKeepsTheSubjectsTexts() {
    const std::vector<std::string> lines = Lines(CompareResults(AllRatings(4), AllRatings(4)));
    const FormattedReport formatted = [&] {
      SubjectInfo a, b;
      a.Code = "A-1";
      b.Code = "B#2$";
      ReportLines report;
      AppendComparisonReport(a, b, CompareResults(AllRatings(4), AllRatings(4)), ".", report);
      return ApplyReportMarkup(report);
    }();
    QCOMPARE(formatted.paragraphs[1].plainText(), std::string("A.  Код: A-1  ФИО:   Дата теста: "));
    QCOMPARE(formatted.paragraphs[2].plainText(), std::string("B.  Код: B#2$  ФИО:   Дата теста: "));
    QCOMPARE(formatted.paragraphs[1].alignment, Alignment::Center);
  }

  // Every row of each table holds its concept number in the same column,
  // whatever the separator and the signs.
  void tablesKeepTheirColumns() {
    const ComparisonFigures f = CompareResults(Random(3), Random(4));
    for (const std::string sep : {".", ","}) {
      ReportLines report;
      AppendComparisonReport(SubjectInfo{}, SubjectInfo{}, f, sep, report);
      const FormattedReport formatted = ApplyReportMarkup(report);
      std::map<size_t, int> columns;
      for (const Paragraph& p : formatted.paragraphs) {
        const std::string text = p.plainText();
        for (int c = 1; c <= kConceptCount; ++c) {
          const std::string tail = FormatInt(c, 2) + ". " + std::string(ConceptNames[c - 1]);
          if (text.size() > tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0 &&
              text.find(':') == std::string::npos) {
            ++columns[CharCount(text) - CharCount(tail)];
          }
        }
      }
      // The means table, the rank table, the movement table and its top five.
      QCOMPARE(columns.size(), size_t(3));
      int rows = 0;
      for (const auto& [column, count] : columns) rows += count;
      QCOMPARE(rows, 3 * kConceptCount + kMostMovedCount);
    }
  }
};

QTEST_APPLESS_MAIN(ResultComparisonTest)
#include "ResultComparisonTest.moc"
