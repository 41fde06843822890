// The three classes of the distribution of distances and their shares.

#include <QTest>

#include "AnalysisFixtures.h"

using namespace polvec;
using namespace polvec::fixtures;

Q_DECLARE_METATYPE(std::vector<std::string>)

namespace {

// The first `count` pairs in (a, b) order from pair number `from` on get distance d.
void SetPairs(AnalysisResults& results, int from, int count, double d) {
  // Pairs are numbered from 0: (1, 2), (1, 3) and so on up to 495, as 32 * 31 / 2 = 496.
  int n = 0;
  for (int a = 1; a < kConceptCount; ++a) {
    for (int b = a + 1; b <= kConceptCount; ++b, ++n) {
      // The range is half open, so a count of 0 changes nothing and a second call starting at from
      // + count continues without overlap.
      if (n >= from && n < from + count) SetDistance(results, a, b, d);
    }
  }
}

}  // namespace

// Each row splits the 496 pairs into close, middle and far ones, and the whole printed section is
// compared with the counts and shares expected for them.
class DistanceDistributionTest : public QObject {
  Q_OBJECT

 private slots:
  void classes_data() {
    // The first below1 pairs get closeD, the next below2 get middleD, and the rest keep farD.
    QTest::addColumn<int>("below1");
    QTest::addColumn<double>("closeD");
    QTest::addColumn<int>("below2");
    QTest::addColumn<double>("middleD");
    QTest::addColumn<double>("farD");
    QTest::addColumn<std::vector<std::string>>("lines");
    // 62 / 496 is 12.5% and 434 / 496 is 87.5%. Both halves go up, so the printed shares add up to
    // 101.
    QTest::newRow("62 pairs: 12.5 prints 13")
        << 62 << 0.5 << 0 << 1.5 << 2.5
        << std::vector<std::string>{"D < 1.0 -  62 (13%)", "D < 2.0 -   0 ( 0%)", "D >= 2.0 - 434 (88%)"};
    // 310 / 496 is 62.5%, again rounded up; 35 pairs are 7.06% and the remaining 151 are 30.4%.
    QTest::newRow("310 and 35 pairs") << 310 << 0.1 << 35 << 1.9 << 9.0
                                      << std::vector<std::string>{"D < 1.0 - 310 (63%)", "D < 2.0 -  35 ( 7%)",
                                                                  "D >= 2.0 - 151 (30%)"};
    // A share of 100 widens its field, while smaller ones are padded to two places.
    QTest::newRow("every pair identical")
        << 496 << 0.0 << 0 << 1.5 << 2.5
        << std::vector<std::string>{"D < 1.0 - 496 (100%)", "D < 2.0 -   0 ( 0%)", "D >= 2.0 -   0 ( 0%)"};
    // 1.0 belongs to the middle class, 2.0 to the upper one.
    QTest::newRow("exactly on the bounds")
        << 0 << 0.0 << 124 << 1.0 << 2.0
        << std::vector<std::string>{"D < 1.0 -   0 ( 0%)", "D < 2.0 - 124 (25%)", "D >= 2.0 - 372 (75%)"};
  }
  void classes() {
    QFETCH(int, below1);
    QFETCH(double, closeD);
    QFETCH(int, below2);
    QFETCH(double, middleD);
    QFETCH(double, farD);
    QFETCH(std::vector<std::string>, lines);
    // Order matters: SetPairs overwrites the far background and fills both triangles, so the lower
    // one can be spoiled only afterwards.
    AnalysisResults results = DistancesOnly(farD);
    SetPairs(results, 0, below1, closeD);
    SetPairs(results, below1, below2, middleD);
    // The lower triangle is never read.
    for (int i = 0; i < kConceptCount; ++i) {
      // 0.5 would land in the lowest class, so reading any of these cells would raise the first
      // count.
      for (int j = 0; j < i; ++j) results.Distances[i][j] = 0.5;
    }
    ReportLines report;
    AppendDistanceDistribution(results, ".", report);
    // The frame and the closing note are the same for every row, whatever the counts.
    std::vector<std::string> expected{"", "#051Частота распределения показателя D.$", ""};
    expected.insert(expected.end(), lines.begin(), lines.end());
    expected.push_back("");
    expected.push_back("  D[<1.0] < 41 (8%) - за случайный выбор");
    QCOMPARE(Texts(report), expected);
  }
};

QTEST_GUILESS_MAIN(DistanceDistributionTest)
#include "DistanceDistributionTest.moc"
