// The group description: means and sample spreads over the subjects, exact
// whatever the order and size of the group, the ranking with its ties, the
// warning signs with the report's thresholds, and the report and JSON forms.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include "AnalysisFixtures.h"
#include "analysis/GroupReport.h"
#include "model/RandomRatings.h"

using namespace polvec;
using namespace polvec::fixtures;

// Feeds hand-made or seeded rating matrices through Analyse, gathers ratings and results in a
// GroupAccumulator, and checks the GroupDescription that describe() returns, directly or as
// rendered by AppendGroupReport and GroupJson. Failures are counted beside the subjects and enter
// no mean. The signs test is data-driven: signs_data fills the rows and signs runs once per row,
// which is why RatingMatrix has to be a metatype before QTest can hold it in a column.
Q_DECLARE_METATYPE(RatingMatrix)

namespace {

// Every rating `v`, but concept 1's F1 ratings sum to `sum`.
RatingMatrix WithConcept1F1Sum(int v, int sum) {
  // Spreads the remainder of sum / 6 as one extra point on the first ratings: 25 gives 5, 4, 4, 4,
  // 4, 4, a mean of 25/6 that binary cannot hold exactly.
  return ByFactor([=](int r, int f, int i) { return r == 1 && f == 0 ? sum / 6 + (i < sum % 6 ? 1 : 0) : v; });
}

// `order` is the subject's place in the group, not the sequence of calls; signs passes 8 and then
// 3 to keep the two apart. Subjects left at the default 0 tie, and reportLines expects such a pair
// in the order they were added.
void Add(GroupAccumulator& group, const RatingMatrix& ratings, const std::string& code, size_t order = 0) {
  const Run run = Analyse(ratings);
  SubjectInfo subject;
  subject.Code = code;
  group.add(order, subject, ratings, run.results);
}

}  // namespace

class GroupSummaryTest : public QObject {
  Q_OBJECT

 private slots:
  // Concept 1's F1 means 1, 2 and 4 (sums 6, 12, 24): mean 7/3 and sample SD
  // sqrt(7/3) = 1.52752523165195 (Calc's STDEV(1;2;4)); every other mean is 4.
  void meansAndSampleSpread() {
    GroupAccumulator group;
    Add(group, WithConcept1F1Sum(4, 6), "a");
    Add(group, WithConcept1F1Sum(4, 12), "b");
    Add(group, WithConcept1F1Sum(4, 24), "c");
    group.addFailure();
    const GroupDescription d = group.describe();
    QCOMPARE(d.Subjects, size_t(3));
    QCOMPARE(d.Failed, size_t(1));
    QCOMPARE(*d.Concepts[0].Mean[0], 7.0 / 3);
    // The squared deviations from 7/3 are 16/9, 1/9 and 25/9; their sum 14/3 over N - 1 = 2 gives
    // 7/3 under the root. Dividing by N would give about 1.247 and fail here.
    QVERIFY(std::abs(*d.Concepts[0].SD[0] - 1.52752523165195) < 1e-14);
    for (size_t c = 1; c < kConceptCount; ++c) {
      for (size_t f = 0; f < kFactorCount; ++f) {
        QCOMPARE(*d.Concepts[c].Mean[f], 4.0);
        QCOMPARE(*d.Concepts[c].SD[f], 0.0);
      }
    }
    // Concept 1 has the lowest F1 mean; the other 31 tie and keep their order.
    std::vector<int> ranking;
    for (int n = 2; n <= kConceptCount; ++n) ranking.push_back(n);
    ranking.push_back(1);
    QCOMPARE(d.Ranking, ranking);
  }

  // Means that are not exact in binary (25/6 and 31/6) still give a spread of
  // exactly 0 when all are equal, and the same figures in any order.
  void exactWhateverTheOrderAndSize() {
    GroupAccumulator same;
    const RatingMatrix ratings = WithConcept1F1Sum(4, 25);
    const Run run = Analyse(ratings);
    // One analysis serves the ten thousand additions, as the ratings are the same. A plain running
    // sum of 25/6 in doubles may pick up rounding on the way and leave a small spread where the
    // exact answer is 0.
    for (size_t i = 0; i < 10000; ++i) same.add(i, SubjectInfo{}, ratings, run.results);
    const GroupDescription d = same.describe();
    QCOMPARE(*d.Concepts[0].Mean[0], 25.0 / 6);
    QCOMPARE(*d.Concepts[0].SD[0], 0.0);

    std::vector<RatingMatrix> subjects;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
      RatingMatrix m;
      GenerateRandomRatings(m, seed);
      subjects.push_back(m);
    }
    GroupAccumulator forward, backward;
    for (size_t i = 0; i < subjects.size(); ++i) Add(forward, subjects[i], "x");
    for (size_t i = subjects.size(); i-- > 0;) Add(backward, subjects[i], "x");
    const GroupDescription f = forward.describe(), b = backward.describe();
    for (size_t c = 0; c < kConceptCount; ++c) {
      for (size_t k = 0; k < kFactorCount; ++k) {
        // The figures are compared undereferenced, by their own ==, so the two orders must agree
        // exactly and not just within QCOMPARE's tolerance for doubles.
        QCOMPARE(f.Concepts[c].Mean[k], b.Concepts[c].Mean[k]);
        QCOMPARE(f.Concepts[c].SD[k], b.Concepts[c].SD[k]);
      }
    }
    QCOMPARE(f.Ranking, b.Ranking);
    // The mean distances too: the same bits in either order, the mean of the subjects' own to 1e-12.
    QCOMPARE(f.MeanDistances, b.MeanDistances);
    std::vector<Run> runs;
    for (const RatingMatrix& m : subjects) runs.push_back(Analyse(m));
    for (size_t i = 0; i < kConceptCount; ++i) {
      for (size_t j = 0; j < kConceptCount; ++j) {
        double sum = 0;
        for (const Run& r : runs) sum += r.results.Distances[i][j];
        QVERIFY(std::abs(f.MeanDistances[i][j] - sum / static_cast<double>(subjects.size())) < 1e-11);
      }
    }
  }

  void groupsOfOneAndNone() {
    GroupAccumulator one;
    Add(one, Case(), "only");
    const GroupDescription d = one.describe();
    QCOMPARE(*d.Concepts[4].Mean[1], Analyse(Case()).results.FactorScores[4][1].Mean);
    // One subject leaves N - 1 = 0, so the spread is absent rather than 0, while the mean is the
    // subject's own and the ranking still lists the 32 concepts.
    QVERIFY(!d.Concepts[4].SD[1]);
    QCOMPARE(d.Ranking.size(), size_t(kConceptCount));

    GroupAccumulator none;
    // A group of failures alone must still describe and report: means absent, ranking empty, and
    // the report saying once that nobody was analysed.
    none.addFailure();
    const GroupDescription empty = none.describe();
    QVERIFY(!empty.Concepts[0].Mean[0]);
    QVERIFY(empty.Ranking.empty());
    ReportLines report;
    AppendGroupReport(GroupRun{{"g"}, "d"}, empty, ".", report);
    QCOMPARE(CountStartingWith(Texts(report), "Нет проанализированных испытуемых."), 1);
  }

  void signs_data() {
    QTest::addColumn<RatingMatrix>("ratings");
    QTest::addColumn<QList<int>>("signs");
    // Three 1s and three 7s lie 3 from their mean of 4, so the F1 mean stays low. A widened
    // concept adds 3 wide spreads to the 96 of 32 concepts by 3 factors: 16 give 48, exactly half,
    // and 17 give 51. The untouched concepts keep sign 3 raised.
    const auto wideConcepts = [](int count) {
      // SD 3 on every factor of the first `count` concepts; the others all 4 (uniform).
      return ByFactor([=](int r, int, int i) { return r <= count ? (i % 2 ? 7 : 1) : 4; });
    };
    QTest::newRow("all 4: low mean, uniform") << AllRatings(4) << QList<int>{1, 3};
    QTest::newRow("all 6: high mean, uniform") << AllRatings(6) << QList<int>{0, 3};
    QTest::newRow("all 0: outside the scale, not uniform") << AllRatings(0) << QList<int>{1, 4};
    QTest::newRow("48 wide of 96 is 50%, not over") << wideConcepts(16) << QList<int>{1, 3};
    QTest::newRow("51 wide of 96") << wideConcepts(17) << QList<int>{1, 2, 3};
    // 5.0 is not above 5 and not below 4.4, so neither mean sign is raised; the 5s beside 4s
    // within a concept also keep sign 3 off.
    QTest::newRow("F1 mean exactly 5.0") << ByFactor([](int, int f, int) { return f == 0 ? 5 : 4; }) << QList<int>{};
    RatingMatrix one8 = AllRatings(4);
    one8.set(32, 18, 8);
    QTest::newRow("one rating 8") << one8 << QList<int>{1, 3, 4};
  }
  void signs() {
    QFETCH(RatingMatrix, ratings);
    QFETCH(QList<int>, signs);
    GroupAccumulator group;
    // Added out of order: the codes come in the subjects' order.
    Add(group, ratings, "second", 8);
    Add(group, ratings, "first", 3);
    const GroupDescription d = group.describe();
    for (int s = 0; s < kGroupSignCount; ++s) {
      const std::vector<std::string> expected =
          signs.contains(s) ? std::vector<std::string>{"first", "second"} : std::vector<std::string>{};
      QVERIFY2(d.Signs[static_cast<size_t>(s)] == expected, qPrintable(QString::number(s)));
    }
  }

  void reportLines() {
    GroupAccumulator group;
    Add(group, WithConcept1F1Sum(4, 6), "К-1");
    Add(group, WithConcept1F1Sum(4, 12), "#351x$");
    const GroupDescription d = group.describe();
    ReportLines report;
    AppendGroupReport(GroupRun{{"отдел/продажи", "другой"}, "22.12.2026 11:30:00"}, d, ",", report);
    const std::vector<std::string> lines = Texts(report);
    QCOMPARE(lines[1], std::string("#051Папки:$ отдел/продажи, другой"));
    QCOMPARE(lines[2], std::string("#051Проанализировано испытуемых:$ 2  #051Не удалось проанализировать файлов:$ 0  "
                                   "#051Дата обработки:$ 22.12.2026 11:30:00"));
    const std::vector<std::string> table =
        Between(lines, "#051 Mean    SD    Mean    SD    Mean    SD    Понятия (объекты)$", "");
    QCOMPARE(table.size(), size_t(kConceptCount));
    // Means 1 and 2: 1.5 and SD sqrt(0.5).
    QCOMPARE(table[0], std::string(" 1,50  0,71   4,00  0,00   4,00  0,00     1. Достижение успеха"));
    const std::vector<std::string> ranking =
        Between(lines, " #051N Ранг Mean   SD Mean   SD Mean   SD      Понятия (объекты)$", "");
    QCOMPARE(ranking.size(), size_t(kConceptCount));
    QCOMPARE(ranking[0], std::string(" 1    1 4,00  0,0  4,0  0,0  4,0  0,0   2. Мое прошлое"));
    // N numbers the rows and Ранг is dense: the 31 concepts at 4,00 share rank 1, so the next mean
    // has rank 2, not 32. Spreads have one decimal here, hence 0,7 for the 0,71 above.
    QCOMPARE(ranking[31], std::string("32    2 1,50  0,7  4,0  0,0  4,0  0,0   1. Достижение успеха"));
    // Both subjects have a low mean; the codes are text, marks and all.
    const std::string lowLine =
        "#051Mean[F1]<4.4$ (возможна демонстрация негативного отношения к социальным ценностям) - испытуемых: 2";
    const auto at = std::find(lines.begin(), lines.end(), lowLine);
    QVERIFY(at != lines.end() && at + 1 != lines.end());
    const ReportLine& codes = report.lines()[static_cast<size_t>(at + 1 - lines.begin())];
    QCOMPARE(codes.text, std::string("    К-1, #351x$"));
    QCOMPARE(codes.verbatim.size(), size_t(2));
    QCOMPARE(at[2], std::string("#051Доля SD>1.5 более 50%$ (за случайный выбор) - испытуемых: 0"));
  }

  void json() {
    GroupAccumulator group;
    Add(group, AllRatings(4), "A\"1");
    // Text that does not parse gives an empty object, so the key checks also prove the JSON valid,
    // the quote in the code included. QJsonObject returns its keys sorted, so the expected lists
    // are alphabetical whatever order GroupJson writes.
    const QJsonObject json = QJsonDocument::fromJson(QByteArray::fromStdString(GroupJson(group.describe()))).object();
    QCOMPARE(json.keys(), (QStringList{"concepts", "failed", "ranking", "screening", "subjects"}));
    QCOMPARE(json["subjects"].toInt(), 1);
    const QJsonObject first = json["concepts"].toArray()[0].toObject();
    QCOMPARE(first.keys(), (QStringList{"concept", "mean_f1", "mean_f2", "mean_f3", "sd_f1", "sd_f2", "sd_f3"}));
    QCOMPARE(first["mean_f2"].toDouble(), 4.0);
    // A missing key reads as undefined, for which isNull() is false, so this passes for a written
    // null alone.
    QVERIFY(first["sd_f2"].isNull());
    QCOMPARE(json["ranking"].toArray().size(), 32);
    const QJsonObject screening = json["screening"].toObject();
    QCOMPARE(screening.keys(), (QStringList{"mean_f1_above_5", "mean_f1_below_4_4", "ratings_outside", "validity_lines",
                                            "wide_spread_over_50"}));
    QCOMPARE(screening["validity_lines"]["count"].toInt(), 1);
    QCOMPARE(screening["validity_lines"]["codes"].toArray()[0].toString(), QStringLiteral("A\"1"));
    QCOMPARE(screening["ratings_outside"]["count"].toInt(), 0);
  }

 private:
  static RatingMatrix Case() {
    RatingMatrix m;
    GenerateRandomRatings(m, 99);
    return m;
  }
};

// No application object is created, so nothing tested here may need one. The moc include that
// follows is needed because the Q_OBJECT class is defined in a .cpp.
QTEST_APPLESS_MAIN(GroupSummaryTest)
#include "GroupSummaryTest.moc"
