// Factor scores, the factor means and spreads over the concepts, the ranking by
// the value factor and the notes chosen by their thresholds.

#include <QTest>
#include <cmath>

#include "AnalysisFixtures.h"
#include "report/NumberFormat.h"

using namespace polvec;
using namespace polvec::fixtures;

// Needed before these types can serve as QTest data columns.
Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(RatingMatrix)

using SixRatings = std::array<int, 6>;
// The alias is required: the comma in std::array<int, 6> would split the macro's argument in two.
Q_DECLARE_METATYPE(SixRatings)

namespace {

// The tests find this line and count from it: rows 1 to 32 are the concepts, 33 the means, 34 the
// spreads, and the notes start at 35.
const std::string kRankingHeader = " #051N Ранг Mean   SD Mean   SD Mean   SD      Понятия (объекты)$";

// Concepts 1..16 rate factor f with `low`, 17..32 with `high`; every other rating is 4.
RatingMatrix TwoGroups(int f, std::array<int, 6> low, std::array<int, 6> high) {
  // With half of the concepts at one mean and half at another, the spread over the concepts is
  // half the difference: means 3 and 5 give 1.0, and 3.5 and 4.5 give 0.5.
  return ByFactor([=](int r, int factor, int i) { return factor != f ? 4 : r <= 16 ? low[i] : high[i]; });
}

// `fives` of the 192 F1 ratings are 5, the rest 4: FactorMean F1 = (768 + fives) / 192.
RatingMatrix F1Fives(int fives) {
  // (r - 1) * 6 + i numbers the F1 ratings 0..191 concept by concept. F1Fives(76) fills concepts 1
  // to 12 and four scales of concept 13.
  return ByFactor([=](int r, int factor, int i) { return factor == 0 && (r - 1) * 6 + i < fives ? 5 : 4; });
}

}  // namespace

// Ratings are built so that their means and spreads can be worked out by hand, and are followed
// from the scores of one concept to the printed ranking and notes. Some tests call
// ComputeFactorScores and RankConceptsByValue directly, in that order, as the ranking reads the
// scores. The others run the whole analysis and find their lines by heading or prefix.
class FactorScoresAndRankingTest : public QObject {
  Q_OBJECT

 private slots:
  // Population deviation: divisor 6, not 5.
  void conceptScores_data() {
    QTest::addColumn<SixRatings>("ratings");
    QTest::addColumn<std::string>("mean");
    QTest::addColumn<std::string>("sd");
    // The squared deviations from 3.5 sum to 17.5. Divided by 6 that gives 1.708, while a divisor
    // of 5 would give 1.871.
    QTest::newRow("1 to 6") << SixRatings{1, 2, 3, 4, 5, 6} << std::string("3.50") << std::string("1.708");
    QTest::newRow("1 and 7") << SixRatings{1, 7, 1, 7, 1, 7} << std::string("4.00") << std::string("3.000");
    QTest::newRow("all equal") << SixRatings{5, 5, 5, 5, 5, 5} << std::string("5.00") << std::string("0.000");
    // 25 / 6 prints as 4.17, and the variance 5 / 36 gives 0.373.
    QTest::newRow("sum 25") << SixRatings{4, 4, 4, 4, 4, 5} << std::string("4.17") << std::string("0.373");
    QTest::newRow("exactly 1.5") << SixRatings{1, 1, 1, 4, 4, 4} << std::string("2.50") << std::string("1.500");
  }
  void conceptScores() {
    QFETCH(SixRatings, ratings);
    QFETCH(std::string, mean);
    QFETCH(std::string, sd);
    AnalysisResults results;
    // Only concept 7 on F2 takes the given ratings. Scores are indexed from 0, hence [6][1] below.
    ComputeFactorScores(ByFactor([&](int r, int f, int i) { return r == 7 && f == 1 ? ratings[i] : 4; }), results);
    const FactorScore& score = results.FactorScores[6][1];
    QCOMPARE(FormatFixed(score.Mean, 0, 2, "."), mean);
    QCOMPARE(FormatFixed(score.SD, 0, 3, "."), sd);
    // The same on F1 is the ranking's printed mean, with the caller's separator.
    ComputeFactorScores(ByFactor([&](int r, int f, int i) { return r == 7 && f == 0 ? ratings[i] : 4; }), results);
    std::string start = mean;
    std::replace(start.begin(), start.end(), '.', ',');
    const ValueRanking ranking = RankConceptsByValue(results, ",");
    // Both orders must carry the key. The loop holds pointers, so neither list is copied.
    for (const auto* order : {&ranking.ByProfile, &ranking.ByMean}) {
      const auto row = std::find_if(order->begin(), order->end(), [](const ValueRank& r) { return r.ConceptNo == 7; });
      QVERIFY(row != order->end());
      // MeanKey is the printed text, not a number: one leading space, two decimals and the
      // caller's separator, as in " 4,17".
      QCOMPARE(row->MeanKey, " " + start);
    }
  }

  // A subject without any spread: one rank for all concepts, the low note for each factor, and
  // zeros for normalized scores and distances.
  void allFours() {
    const Run run = Analyse(AllRatings(4));
    const std::vector<std::string> lines = run.lines();
    const auto header = std::find(lines.begin(), lines.end(), kRankingHeader);
    QVERIFY(header != lines.end());
    // One rank for all; equal rows run by descending concept number.
    for (int n = 1; n <= kConceptCount; ++n) {
      const int conceptNo = kConceptCount + 1 - n;
      // header[0] is the heading itself, so row n stands at header[n].
      QCOMPARE(header[n], FormatInt(n, 2) + "    1 4.00  0.0  4.0  0.0  4.0  0.0  " + FormatInt(conceptNo, 2) + ". " +
                              std::string(ConceptNames[conceptNo - 1]));
    }
    // F1 is printed with two decimals here, F2 and F3 with one.
    QCOMPARE(header[33], std::string("#051        4.00$#051       4.0$#051       4.0$           #051Mean$"));
    QCOMPARE(header[34], std::string("#051        0.00$#051       0.0$#051       0.0$           #051SD$"));
    QVERIFY(StartsWith(header[35], "Чем выше среднее (Mean) для F1"));
    // The mean of 4.0 is under 4.4, so its note comes first. The spread notes follow directly, one
    // per factor, each with a spread of 0 below its lower threshold.
    QVERIFY(StartsWith(header[36], "#051Mean[F1]<4.4$"));
    QVERIFY(StartsWith(header[37], "  #051SD[F1]<1.0$"));
    QVERIFY(StartsWith(header[38], "  #051SD[F2]<0.5$"));
    QVERIFY(StartsWith(header[39], "  #051SD[F3]<0.5$"));
    for (int f = 0; f < kFactorCount; ++f) {
      QCOMPARE(run.results.FactorMean[f], 4.0L);
      QCOMPARE(run.results.FactorSD[f], 0.0L);
    }
    for (int c = 0; c < kConceptCount; ++c) {
      // With a spread of 0 a plain division would be 0 / 0. The scores must come out as 0, and the
      // distances with them.
      for (int f = 0; f < kFactorCount; ++f) QCOMPARE(run.results.NormalizedScores[c][f], 0.0);
      for (int j = 0; j < kConceptCount; ++j) QCOMPARE(run.results.Distances[c][j], 0.0);
    }
  }

  // The notes compare the extended-precision spread with their thresholds;
  // F2's and F3's high and low notes name the thresholds that select them.
  void spreadNotes_data() {
    QTest::addColumn<RatingMatrix>("ratings");
    QTest::addColumn<int>("factor");
    QTest::addColumn<long double>("sd");  // negative: not checked
    QTest::addColumn<std::string>("note");
    // The concept means these give are 3, 5, 2, 6, 4, 3.5, 4.5 and 31 / 6; TwoGroups turns two of
    // them into a spread.
    const std::array<int, 6> threes{3, 3, 3, 3, 3, 3}, fives{5, 5, 5, 5, 5, 5}, twos{2, 2, 2, 2, 2, 2},
        sixes{6, 6, 6, 6, 6, 6}, fours{4, 4, 4, 4, 4, 4}, threeHalf{3, 3, 3, 4, 4, 4}, fourHalf{4, 4, 4, 5, 5, 5},
        sum31{5, 5, 5, 5, 5, 6};
    const std::string f1Normal = "  #051SD[F1]$ в нормальном диапазоне (от 1.0 до 1.2) - ";
    const std::string f2Normal = "  #051SD[F2]$ в нормальном диапазоне (от 0.5 до 1.0) - ";
    // A spread equal to the lower bound is already normal, as the low note needs a value strictly
    // below 1.0.
    QTest::newRow("F1 exactly 1.0 normal") << TwoGroups(0, threes, fives) << 0 << 1.0L << f1Normal;
    // (31 / 6 - 3) / 2 is about 1.083. That is normal for F1, whose upper bound is 1.2, while the
    // same spread is high for F2 below.
    QTest::newRow("F1 1.08 normal") << TwoGroups(0, threes, sum31) << 0 << -1.0L << f1Normal;
    QTest::newRow("F1 2.0 high") << TwoGroups(0, twos, sixes) << 0 << 2.0L
                                 << std::string("  #051SD[F1]>1.2$ - вероятность импульсивного");
    QTest::newRow("F1 0.5 low") << TwoGroups(0, threeHalf, fourHalf) << 0 << 0.5L
                                << std::string("  #051SD[F1]<1.0$ - вероятность затруднений");
    // For F2 the value 1.0 is the upper bound and still normal; the high note needs more.
    QTest::newRow("F2 exactly 1.0 normal") << TwoGroups(1, threes, fives) << 1 << 1.0L << f2Normal;
    QTest::newRow("F2 exactly 0.5 normal") << TwoGroups(1, threeHalf, fourHalf) << 1 << 0.5L << f2Normal;
    QTest::newRow("F2 1.08 high") << TwoGroups(1, threes, sum31) << 1 << -1.0L
                                  << std::string("  #051SD[F2]>1.0$ - вероятность импульсивного");
    QTest::newRow("F2 0.25 low") << TwoGroups(1, fours, fourHalf) << 1 << 0.25L
                                 << std::string("  #051SD[F2]<0.5$ - вероятность затруднений");
    // F3 has the same thresholds as F2, and these rows check that it is judged by its own spread:
    // the other two factors stay at 0.
    QTest::newRow("F3 2.0 high") << TwoGroups(2, twos, sixes) << 2 << 2.0L
                                 << std::string("  #051SD[F3]>1.0$ - вероятность импульсивного");
    QTest::newRow("F3 0 low") << AllRatings(4) << 2 << 0.0L
                              << std::string("  #051SD[F3]<0.5$ - вероятность затруднений");
    QTest::newRow("F3 exactly 1.0 normal") << TwoGroups(2, threes, fives) << 2 << 1.0L
                                           << std::string("  #051SD[F3]$ в нормальном диапазоне (от 0.5 до 1.0) - ");
  }
  void spreadNotes() {
    QFETCH(RatingMatrix, ratings);
    QFETCH(int, factor);
    QFETCH(long double, sd);
    QFETCH(std::string, note);
    const Run run = Analyse(ratings);
    // The negative marker skips the value check for 1.083, which has no exact literal; the choice
    // of note is still checked.
    if (sd >= 0) QCOMPARE(run.results.FactorSD[factor], sd);
    const std::vector<std::string> lines = run.lines();
    const std::string label = "  #051SD[F" + std::to_string(factor + 1) + "]";
    // The label stops at the bracket, so it matches the low, normal and high notes alike. One
    // match here and one for the full prefix mean that the right note is printed and no other for
    // this factor.
    QCOMPARE(CountStartingWith(lines, label), 1);
    QCOMPARE(CountStartingWith(lines, note), 1);
  }

  void meanNotes_data() {
    // Both flags false stands for a mean from 4.4 to 5.0, which gets neither note.
    QTest::addColumn<RatingMatrix>("ratings");
    QTest::addColumn<bool>("above5");
    QTest::addColumn<bool>("below44");
    QTest::newRow("exactly 5.0") << AllRatings(5) << false << false;
    // A single 6 among the 192 ratings gives 961 / 192, about 5.005, and that is enough for the
    // note.
    QTest::newRow("just above 5.0") << ByFactor([](int r, int f, int i) { return r == 1 && f == 0 && i == 0 ? 6 : 5; })
                                    << true << false;
    // 844 / 192 is about 4.396. It would print as 4.40, yet the note appears, so the comparison
    // uses the unrounded mean.
    QTest::newRow("844/192 below 4.4") << F1Fives(76) << false << true;
    QTest::newRow("845/192 above 4.4") << F1Fives(77) << false << false;
    QTest::newRow("all 4") << AllRatings(4) << false << true;
  }
  void meanNotes() {
    QFETCH(RatingMatrix, ratings);
    QFETCH(bool, above5);
    QFETCH(bool, below44);
    const std::vector<std::string> lines = Analyse(ratings).lines();
    // The flag converts to the expected number of lines, so an unwanted note fails as well as an
    // absent one.
    QCOMPARE(CountStartingWith(lines, "#051Mean[F1]>5.0$ - "), int(above5));
    QCOMPARE(CountStartingWith(lines, "#051Mean[F1]<4.4$ (особенно"), int(below44));
  }

  // 32 equal concept means of 49/6 (ratings from a data file may exceed 7)
  // round the variance just below zero: no spread, never a NaN.
  void equalInexactMeansHaveNoSpread() {
    // Five 8s and one 9 make 49 / 6 for every concept on F1, a mean that binary floating point
    // cannot hold exactly.
    const Run run = Analyse(ByFactor([](int, int f, int i) { return f == 0 ? (i == 5 ? 9 : 8) : 4; }));
    QCOMPARE(run.results.FactorSD[0], 0.0L);
    for (int c = 0; c < kConceptCount; ++c) QCOMPARE(run.results.NormalizedScores[c][0], 0.0);
    const std::vector<std::string> lines = run.lines();
    // This prefix is the F1 column of the SD row: the spread must also print as 0.00 and select
    // the low note.
    QCOMPARE(CountStartingWith(lines, "#051        0.00$"), 1);
    QCOMPARE(CountStartingWith(lines, "  #051SD[F1]<1.0$"), 1);
    for (const std::string& line : lines) {
      QVERIFY2(line.find("nan") == std::string::npos && line.find("NAN") == std::string::npos, line.c_str());
    }
  }

  // Printed F1 means 6.17, 6.17, 5.83 rank 1, 1, 2.
  void ranksAreDense() {
    // Two concepts tie at the top, one follows, and the other 29 share a mean of 3.
    const RatingMatrix ratings = ByFactor([](int r, int f, int i) {
      if (f != 0) return 4;
      if (r == 5 || r == 18) return i == 0 ? 7 : 6;  // sum 37: 6.17
      if (r == 30) return i < 5 ? 6 : 5;             // sum 35: 5.83
      return 3;
    });
    const std::vector<std::string> lines = Analyse(ratings).lines();
    const auto header = std::find(lines.begin(), lines.end(), kRankingHeader);
    QVERIFY(header != lines.end());
    // Concept 18 comes before concept 5 although both print 6.17, as equal rows run by descending
    // concept number.
    QVERIFY2(StartsWith(header[1], " 1    1 6.17") && header[1].find("18. Моя семья") != std::string::npos,
             header[1].c_str());
    QVERIFY2(StartsWith(header[2], " 2    1 6.17") && header[2].find(" 5. Мое будущее") != std::string::npos,
             header[2].c_str());
    // The rank after the tie is 2, not 3, and the next mean takes 3.
    QVERIFY2(StartsWith(header[3], " 3    2 5.83"), header[3].c_str());
    QVERIFY2(StartsWith(header[4], " 4    3 3.00"), header[4].c_str());
  }

  // A second run over the same results ranks and writes the same.
  void secondRunGivesTheSameRanking() {
    // The formula keeps ratings within 1..7 and repeats every seven concepts, as 3 * 7 is a
    // multiple of 7. The ranking therefore has ties to order as well as different means.
    const RatingMatrix ratings = ByFactor([](int r, int f, int i) { return 1 + (r * 3 + f * 5 + i * 2) % 7; });
    AnalysisResults results;
    ReportLines first, second;
    RunAnalysis(ratings, {}, first, results);
    // A copy is needed, because the second run writes into the same results.
    const ValueRanking ranked = results.ValueRanks;
    RunAnalysis(ratings, {}, second, results);
    // The stored ranking and the text are compared separately, so rows left over from the first
    // run would show in either.
    QVERIFY(results.ValueRanks == ranked);
    QCOMPARE(Texts(second), Texts(first));
  }
};

QTEST_GUILESS_MAIN(FactorScoresAndRankingTest)
#include "FactorScoresAndRankingTest.moc"
