// Ranks with ties, Pearson's and Spearman's correlations and their undefined
// cases. The expected figures were computed in LibreOffice Calc (RANK.AVG with
// ascending order, CORREL, and CORREL of the RANK.AVG columns for Spearman)
// from the same values, and are printed there to 15 significant digits.

#include <QTest>
#include <optional>
#include <vector>

#include "analysis/Statistics.h"

using namespace polvec;

using Values = std::vector<double>;
// Table-driven checks of the rank, correlation and mean difference functions. Slots ending in
// _data declare typed columns and fill rows; Qt Test then runs the slot of the same name once per
// row, where QFETCH reads the columns back by name and type. The metatype declarations let vectors
// and optionals travel through those columns. An empty optional in a row stands for an undefined
// correlation.
Q_DECLARE_METATYPE(Values)
Q_DECLARE_METATYPE(std::optional<double>)

class StatisticsTest : public QObject {
  Q_OBJECT

 private slots:
  void averageRanks_data() {
    QTest::addColumn<Values>("values");
    QTest::addColumn<Values>("ranks");
    QTest::newRow("no ties") << Values{3, 1, 2} << Values{3, 1, 2};
    // Ties share the mean of the places they fill: 1 takes place 1, the two 2s fill places 2 and 3
    // and get 2.5, and 3 keeps place 4.
    QTest::newRow("a tied pair") << Values{2, 2, 1, 3} << Values{2.5, 2.5, 1, 4};
    QTest::newRow("a tied triple") << Values{1, 2, 2, 2, 3} << Values{1, 3, 3, 3, 5};
    QTest::newRow("all equal") << Values{5, 5, 5, 5} << Values{2.5, 2.5, 2.5, 2.5};
    QTest::newRow("negative and zero") << Values{-1, 0, -1} << Values{1.5, 3, 1.5};
    QTest::newRow("empty") << Values{} << Values{};
    QTest::newRow("one") << Values{7} << Values{1};
  }
  void averageRanks() {
    QFETCH(Values, values);
    QFETCH(Values, ranks);
    QCOMPARE(AverageRanks(values), ranks);
  }

  void correlations_data() {
    QTest::addColumn<Values>("x");
    QTest::addColumn<Values>("y");
    QTest::addColumn<std::optional<double>>("pearson");
    QTest::addColumn<std::optional<double>>("spearman");
    const std::optional<double> none;
    QTest::newRow("linear") << Values{1, 2, 3, 4, 5} << Values{2, 4, 6, 8, 10} << std::optional(1.0)
                            << std::optional(1.0);
    QTest::newRow("reversed") << Values{1, 2, 3, 4, 5} << Values{10, 8, 6, 4, 2} << std::optional(-1.0)
                              << std::optional(-1.0);
    // Deviations from the mean 3 are -2 -1 0 1 2 and -1 -2 1 0 2. Their products sum to 8 and the
    // squares of either list to 10, giving 8 / 10 = 0.8.
    QTest::newRow("two swaps") << Values{1, 2, 3, 4, 5} << Values{2, 1, 4, 3, 5} << std::optional(0.8)
                               << std::optional(0.8);
    QTest::newRow("three") << Values{1, 2, 3} << Values{1, 3, 2} << std::optional(0.5) << std::optional(0.5);
    // Monotone but not linear: the ranks agree completely, the values do not.
    QTest::newRow("monotone") << Values{1, 2, 3, 4} << Values{1, 4, 9, 100} << std::optional(0.815977835306864)
                              << std::optional(1.0);
    // Ranks 1 2.5 2.5 4 5 against 2 1 3.5 3.5 5.
    QTest::newRow("ties on both sides") << Values{1, 2, 2, 3, 4} << Values{2, 1, 3, 3, 5}
                                        << std::optional(0.798271734585262) << std::optional(0.763157894736842);
    // The y list holds 5 twice, at places 6 and 7, so both rank 6.5 where x has ranks 7 and 6.
    // That keeps Spearman just below 1.
    QTest::newRow("concept means") << Values{25. / 6, 31. / 6, 2.5, 7, 1, 4.5, 29. / 6, 11. / 6}
                                   << Values{4, 5, 23. / 6, 6.5, 1.5, 26. / 6, 5, 3} << std::optional(0.962662376388121)
                                   << std::optional(0.994029797388005);
    QTest::newRow("concept means with ties")
        << Values{25. / 6, 31. / 6, 2.5, 7, 1, 4.5, 25. / 6, 11. / 6} << Values{4, 5, 4, 6.5, 1.5, 4, 5, 3}
        << std::optional(0.930996441195889) << std::optional(0.882985252209768);
    // No spread on one side: Calc's CORREL gives #DIV/0!.
    QTest::newRow("y all equal") << Values{1, 2, 3} << Values{4, 4, 4} << none << none;
    // 25/6 has no exact binary form, so a computed mean may differ from it by rounding. The result
    // must still be empty, not a quotient of rounding residues.
    QTest::newRow("x all equal") << Values{25. / 6, 25. / 6, 25. / 6} << Values{1, 2, 3} << none << none;
    QTest::newRow("one value") << Values{1} << Values{2} << none << none;
    QTest::newRow("empty") << Values{} << Values{} << none << none;
  }
  void correlations() {
    QFETCH(Values, x);
    QFETCH(Values, y);
    QFETCH(std::optional<double>, pearson);
    QFETCH(std::optional<double>, spearman);
    const std::optional<double> p = PearsonCorrelation(x, y), s = SpearmanCorrelation(x, y);
    QCOMPARE(p.has_value(), pearson.has_value());
    QCOMPARE(s.has_value(), spearman.has_value());
    // A mismatch in has_value has already returned above, so *p exists here. The tolerance leaves
    // room for expected figures rounded to 15 digits.
    if (pearson) QVERIFY2(std::abs(*p - *pearson) < 1e-14, qPrintable(QString::number(*p, 'g', 17)));
    if (spearman) QVERIFY2(std::abs(*s - *spearman) < 1e-14, qPrintable(QString::number(*s, 'g', 17)));
    // Symmetric in its two lists.
    QCOMPARE(PearsonCorrelation(y, x), p);
    // Optionals are compared with ==, without the tolerance QCOMPARE has for plain doubles, so
    // swapping the lists must not change even the last bit.
    QCOMPARE(SpearmanCorrelation(y, x), s);
  }

  // A list compared with itself correlates exactly 1, whatever rounding the mean
  // and the sums of squares take on the way.
  void identicalListsGiveExactlyOne() {
    Values x;
    // 37 and 101 share no factor, so the remainders run through 0 to 100 before repeating; 496
    // values therefore contain many ties.
    for (int i = 0; i < 496; ++i) x.push_back(static_cast<double>((i * 37) % 101) / 7.3);
    QCOMPARE(PearsonCorrelation(x, x), std::optional(1.0));
    QCOMPARE(SpearmanCorrelation(x, x), std::optional(1.0));
    Values negated = x;
    for (double& v : negated) v = -v;
    QCOMPARE(PearsonCorrelation(x, negated), std::optional(-1.0));
  }

  void meanAbsoluteDifference_data() {
    QTest::addColumn<Values>("x");
    QTest::addColumn<Values>("y");
    QTest::addColumn<double>("mad");
    QTest::newRow("equal") << Values{1, 2, 3} << Values{1, 2, 3} << 0.0;
    // Differences count without sign: (1 + 1 + 0 + 3) / 4 = 1.25. Signed ones would partly cancel
    // and give -0.75.
    QTest::newRow("both ways") << Values{1, 2, 3, 4} << Values{2, 1, 3, 7} << 1.25;
    // No pairs give 0, not the NaN of 0 / 0, and not an empty result as the correlations do.
    QTest::newRow("empty") << Values{} << Values{} << 0.0;
  }
  void meanAbsoluteDifference() {
    QFETCH(Values, x);
    QFETCH(Values, y);
    QFETCH(double, mad);
    QCOMPARE(MeanAbsoluteDifference(x, y), mad);
  }

  void listsOfDifferentLengthsAreRefused() {
    const Values x{1, 2, 3}, y{1, 2};
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, PearsonCorrelation(x, y));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, SpearmanCorrelation(x, y));
  }
};

QTEST_APPLESS_MAIN(StatisticsTest)
#include "StatisticsTest.moc"
