// Each threshold by which the report doubts a subject, pinned at its edge: the
// value on the threshold and the nearest value past it.

#include <QTest>
#include <cmath>

#include "AnalysisFixtures.h"
#include "analysis/ReliabilityRules.h"

using namespace polvec;
using namespace polvec::fixtures;

// Checks the reliability predicates directly, without going through the report text. A single
// table drives the simple threshold rules through Holds, which turns a long double into the
// argument each rule takes. The other tests give whole rating matrices to the functions that count
// wide factors, find a uniform concept or count ratings off the scale. Only the wide-factor test
// runs Analyse first, since it needs computed spreads.
Q_DECLARE_METATYPE(RatingMatrix)

namespace {

// Names the predicate a table row is meant for, so that rules with int, double and long double
// arguments can share one table.
enum class Rule { OnScale, WideSpread, ZeroSpread, ListedAsWide, RandomChoice, HighMeanF1, LowMeanF1 };

// long double carries the small integers and the double values of the table unchanged, so the
// casts back lose nothing. A new rule needs its own case here, otherwise it falls through to
// false.
bool Holds(Rule rule, long double v) {
  switch (rule) {
    case Rule::OnScale: return IsOnScale(static_cast<int>(v));
    case Rule::WideSpread: return IsWideSpread(static_cast<double>(v));
    case Rule::ZeroSpread: return IsZeroSpread(static_cast<double>(v));
    case Rule::ListedAsWide: return IsListedAsWide(static_cast<int>(v));
    case Rule::RandomChoice: return PointsToRandomChoice(static_cast<int>(v));
    case Rule::HighMeanF1: return IsHighMeanF1(v);
    case Rule::LowMeanF1: return IsLowMeanF1(v);
  }
  return false;
}

// The base rows are all 4 and therefore uniform themselves, apart from concept 1. Its single 3 is
// set before the loop, so that asking for concept 1 overwrites it.
RatingMatrix WithConcept(int conceptNo, const std::array<int, kScaleCount>& row) {
  RatingMatrix m = AllRatings(4);
  m.set(1, 1, 3);  // concept 1 is never uniform unless it is the one set
  for (int k = 1; k <= kScaleCount; ++k) m.set(conceptNo, k, static_cast<uint8_t>(row[static_cast<size_t>(k - 1)]));
  return m;
}

std::array<int, kScaleCount> Filled(int v) {
  std::array<int, kScaleCount> row{};
  row.fill(v);
  return row;
}

}  // namespace

// Stands outside the unnamed namespace because the macro specialises a Qt template, which has to
// happen at global scope.
Q_DECLARE_METATYPE(Rule)

class ReliabilityRulesTest : public QObject {
  Q_OBJECT

 private slots:
  void thresholdEdges_data() {
    QTest::addColumn<Rule>("rule");
    QTest::addColumn<long double>("value");
    QTest::addColumn<bool>("holds");
    QTest::newRow("rating 0 is off the scale") << Rule::OnScale << 0.0L << false;
    QTest::newRow("rating 1 is on it") << Rule::OnScale << 1.0L << true;
    QTest::newRow("rating 7 is on it") << Rule::OnScale << 7.0L << true;
    QTest::newRow("rating 8 is off it") << Rule::OnScale << 8.0L << false;
    QTest::newRow("SD 1.5 is not wide") << Rule::WideSpread << 1.5L << false;
    // The neighbour is taken in double, the type the rule receives. The next long double above 1.5
    // could round back to 1.5 in the cast and no longer test the edge.
    QTest::newRow("SD just above 1.5 is wide")
        << Rule::WideSpread << static_cast<long double>(std::nextafter(1.5, 2.0)) << true;
    QTest::newRow("SD 0 is no spread") << Rule::ZeroSpread << 0.0L << true;
    // The smallest positive double must already count as a spread, so the rule compares with 0
    // exactly and allows no tolerance.
    QTest::newRow("the least SD is a spread")
        << Rule::ZeroSpread << static_cast<long double>(std::nextafter(0.0, 1.0)) << false;
    QTest::newRow("one wide factor is not listed") << Rule::ListedAsWide << 1.0L << false;
    QTest::newRow("two wide factors are listed") << Rule::ListedAsWide << 2.0L << true;
    QTest::newRow("48 of 96 wide is 50%, not above") << Rule::RandomChoice << 48.0L << false;
    QTest::newRow("49 of 96 wide is above 50%") << Rule::RandomChoice << 49.0L << true;
    QTest::newRow("mean F1 5.0 is not high") << Rule::HighMeanF1 << 5.0L << false;
    QTest::newRow("mean F1 just above 5.0 is high") << Rule::HighMeanF1 << std::nextafter(5.0L, 6.0L) << true;
    // 4.4 has no exact binary form, and as a double it lies slightly above 4.4L where long double
    // is wider. The limit must therefore be kept in long double too, or this row would count as
    // low.
    QTest::newRow("mean F1 4.4 is not low") << Rule::LowMeanF1 << 4.4L << false;
    QTest::newRow("mean F1 just below 4.4 is low") << Rule::LowMeanF1 << std::nextafter(4.4L, 4.0L) << true;
  }
  void thresholdEdges() {
    QFETCH(Rule, rule);
    QFETCH(long double, value);
    QFETCH(bool, holds);
    QCOMPARE(Holds(rule, value), holds);
  }

  // The factor scores of real ratings: six ratings 1 1 1 4 4 4 spread exactly 1.5.
  void wideFactorsCountsComputedSpreads() {
    // Concept 5 has spreads 1.5, 1.5 and 0, concept 6 has 1.5, 3.0 and 1.5. With a limit that let
    // 1.5 through, the counts would be 2 and 3 instead of 0 and 1.
    const Run run = Analyse(ByFactor([](int r, int f, int i) {
      if (r == 5) return f == 2 ? 4 : (i < 3 ? 1 : 4);                // F1 and F2 spread 1.5
      if (r == 6) return f == 1 ? (i % 2 ? 7 : 1) : (i < 3 ? 1 : 4);  // F2 spreads 3.0
      return i % 2 ? 4 : 3;
    }));
    QCOMPARE(WideFactors(run.results, ConceptIndex(5)), 0);
    QCOMPARE(WideFactors(run.results, ConceptIndex(6)), 1);
  }

  // The expected value is the shared rating, or 0 both for mixed ratings and for a shared value
  // off the scale.
  void uniformRating_data() {
    QTest::addColumn<RatingMatrix>("ratings");
    QTest::addColumn<int>("conceptNo");
    QTest::addColumn<int>("uniform");
    QTest::newRow("all 7") << WithConcept(9, Filled(7)) << 9 << 7;
    QTest::newRow("all 1") << WithConcept(32, Filled(1)) << 32 << 1;
    QTest::newRow("all 0 is off the scale") << WithConcept(9, Filled(0)) << 9 << 0;
    // Here the scale check shows: returning the shared value unchecked would give 8, whereas for
    // all 0 both ways give 0.
    QTest::newRow("all 8 is off the scale") << WithConcept(9, Filled(8)) << 9 << 0;
    // A difference in the last place, and below in the first, requires the comparison to cover all
    // 18 ratings.
    std::array<int, kScaleCount> lastDiffers = Filled(5);
    lastDiffers.back() = 6;
    QTest::newRow("the 18th differs") << WithConcept(9, lastDiffers) << 9 << 0;
    std::array<int, kScaleCount> firstDiffers = Filled(5);
    firstDiffers.front() = 6;
    QTest::newRow("the first differs") << WithConcept(9, firstDiffers) << 9 << 0;
    // Concept 9 is uniform, but the question is about concept 1, so the answer must come from the
    // row asked for.
    QTest::newRow("concept 1 with one 3") << WithConcept(9, Filled(7)) << 1 << 0;
  }
  void uniformRating() {
    QFETCH(RatingMatrix, ratings);
    QFETCH(int, conceptNo);
    QFETCH(int, uniform);
    QCOMPARE(UniformRating(ratings, ConceptIndex(conceptNo)), uniform);
  }

  // The base value 7 is the top of the scale and counts as on it. The 0 and the 8 sit in the first
  // and last cells, so the count has to reach both ends of the matrix; the 1 is valid and adds
  // nothing.
  void ratingsOutsideScale() {
    RatingMatrix m = AllRatings(7);
    QCOMPARE(RatingsOutsideScale(m), 0);
    m.set(1, 1, 0);
    m.set(32, 18, 8);
    m.set(7, 3, 1);
    QCOMPARE(RatingsOutsideScale(m), 2);
  }
};

// Runs without an application object, as these tests need no event loop. The moc file is included
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_APPLESS_MAIN(ReliabilityRulesTest)
#include "ReliabilityRulesTest.moc"
