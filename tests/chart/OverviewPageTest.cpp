// The figures of the overview page: the profile in the report's ranking order,
// the rows the report's rules single out, the notes in the report's own words,
// and the JSON for scripts.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <set>

#include "analysis/RunAnalysis.h"
#include "chart/OverviewPage.h"
#include "report/ReportLines.h"

using namespace polvec;

// addColumn and QFETCH carry a value in a QVariant, which needs the type registered with Qt's
// meta-type system. The macro specialises a Qt template, so it has to stand outside the unnamed
// namespace below.
Q_DECLARE_METATYPE(RatingMatrix)

namespace {

// A matrix kept together with the report and results made from it, so that a test can hold a page
// against the analysis of the same ratings.
struct Analysed {
  RatingMatrix ratings;
  ReportLines report;
  AnalysisResults results;
};

// Concept n rated (n + k) % 5 + 2 on scale k: spread, never extreme; `change` may then set rows.
template <typename Change>
Analysed Analyse(Change change) {
  Analysed a;
  for (int n = 1; n <= kConceptCount; ++n) {
    // Every rating lies in 2..6, and five successive scales take each of these values once:
    // concept 1 starts 6, 2, 3, 4, 5. Since n * 3 repeats modulo 5, concepts 1, 6, 11 and so on
    // have identical rows, so the plain data contains ties.
    for (int k = 1; k <= kScaleCount; ++k) a.ratings.set(n, k, static_cast<uint8_t>((n * 3 + k) % 5 + 2));
  }
  // The change has to come before the analysis, or the report and results would describe the
  // unchanged ratings.
  change(a.ratings);
  RunAnalysis(a.ratings, AnalysisSettings{}, a.report, a.results);
  return a;
}

// The rating rule is a plain function pointer, so only lambdas without captures can be passed. It
// receives the 1-based scale number.
void SetRow(RatingMatrix& m, int n, int (*rating)(int k)) {
  for (int k = 1; k <= kScaleCount; ++k) m.set(n, k, static_cast<uint8_t>(rating(k)));
}

// The report's lines as the reader sees them: without the formatting marks.
QStringList PlainLines(const ReportLines& report) {
  QStringList lines;
  for (const ReportLine& line : report.lines()) {
    QString text = QString::fromStdString(line.text);
    // The marks go before the trimming, so that blanks beside a mark at either end are dropped
    // too. They are removed anywhere in the line, including a dollar sign inside a sentence.
    text.remove(QStringLiteral("#051")).remove(QStringLiteral("#351")).remove(u'$');
    lines << text.trimmed();
  }
  return lines;
}

}  // namespace

// The tests make a matrix with Analyse, build the page or its JSON from it, and compare that with
// the analysis of the same ratings. Qt Test runs a slot ending in _data before the slot it is
// named after, which then runs once for each row.
class OverviewPageTest : public QObject {
  Q_OBJECT

 private slots:
  void profileFollowsTheRanking() {
    const Analysed a = Analyse([](RatingMatrix&) {});
    const OverviewPage page = BuildOverviewPage({}, a.ratings, a.results, ",");
    for (size_t row = 0; row < kConceptCount; ++row) {
      // Profile is indexed by place in the ranking, while FactorScores and MeanText are indexed by
      // concept, hence the ConceptIndex conversions.
      const int n = a.results.ValueRanks.ByProfile[row].ConceptNo;
      QCOMPARE(page.Profile[row].Concept, n);
      for (size_t f = 0; f < kFactorCount; ++f)
        QCOMPARE(page.Profile[row].Mean[f], a.results.FactorScores[ConceptIndex(n)][f].Mean);
      QCOMPARE(page.MeanText[ConceptIndex(n)],
               QString::fromStdString(a.results.ValueRanks.ByProfile[row].MeanKey).trimmed());
    }
    QCOMPARE(page.Highest[0], page.Profile[0].Concept);
    // Lowest counts upwards from the bottom of the profile: with 32 concepts its entries 0 and 4
    // are rows 31 and 27.
    QCOMPARE(page.Lowest[0], page.Profile[kConceptCount - 1].Concept);
    QCOMPARE(page.Lowest[4], page.Profile[kConceptCount - 5].Concept);
  }

  void highlightedRows_data() {
    QTest::addColumn<RatingMatrix>("ratings");
    QTest::addColumn<int>("conceptNo");
    QTest::addColumn<unsigned>("signs");
    const auto none = [](RatingMatrix&) {};
    QTest::newRow("an ordinary concept") << Analyse(none).ratings << 5 << 0u;
    // All 7 is uniform and, against concepts near 4, far above the others' F1.
    QTest::newRow("all 7: uniform and valued highest")
        << Analyse([](RatingMatrix& m) { SetRow(m, 9, [](int) { return 7; }); }).ratings << 9
        << unsigned(kUniformSign | kHighValueSign);
    QTest::newRow("all 1: uniform and valued lowest")
        << Analyse([](RatingMatrix& m) { SetRow(m, 30, [](int) { return 1; }); }).ratings << 30
        << unsigned(kUniformSign | kLowValueSign);
    // 1 and 7 in turn on the first two factors' scales, 4 on the third's: two wide spreads.
    QTest::newRow("two wide factors") << Analyse([](RatingMatrix& m) {
                                           // Integer division holds a value for three scales:
                                           // scales 1 to 3 give 1, 4 to 6 give 7, 7 to 9 give 1
                                           // again. FactorOfScale counts from 0, so 2 is the third
                                           // factor.
                                           SetRow(m, 12, [](int k) {
                                             return FactorOfScale(k) == 2 ? 4 : ((k - 1) / 3) % 2 ? 7 : 1;
                                           });
                                         }).ratings
                                      << 12 << unsigned(kWideSpreadSign);
    QTest::newRow("one wide factor is not listed")
        << Analyse([](RatingMatrix& m) {
             // Only the middle factor swings between 1 and 7; the expected 0 pins the rule that
             // one wide factor alone sets no sign.
             SetRow(m, 12, [](int k) { return FactorOfScale(k) != 1 ? 4 : ((k - 1) / 3) % 2 ? 7 : 1; });
           }).ratings
        << 12 << 0u;
  }
  void highlightedRows() {
    QFETCH(RatingMatrix, ratings);
    QFETCH(int, conceptNo);
    QFETCH(unsigned, signs);
    ReportLines report;
    AnalysisResults results;
    RunAnalysis(ratings, AnalysisSettings{}, report, results);
    const OverviewPage page = BuildOverviewPage({}, ratings, results, ".");
    for (const ProfileRow& row : page.Profile) {
      // The row is found by concept number because its place depends on the ranking. Signs is
      // compared whole, so an extra sign fails as much as a missing one.
      if (row.Concept == conceptNo) QCOMPARE(row.Signs, signs);
    }
  }

  // Every note the page prints is a line of the subject's own report.
  void notesAreTheReportsWords_data() {
    QTest::addColumn<RatingMatrix>("ratings");
    QTest::addColumn<QString>("expected");
    QTest::newRow("nothing to doubt") << Analyse([](RatingMatrix&) {}).ratings
                                      << QStringLiteral("Отсутствуют понятия с SD оценок по факторам >1.5.");
    // Only concept 12 is spread. One concept of 32, or equally its 3 of 96 factor spreads, is
    // 3.125%, hence the 3,1 in the text.
    QTest::newRow("wide spreads, the share in the user's separator")
        << Analyse([](RatingMatrix& m) { SetRow(m, 12, [](int k) { return ((k - 1) / 3) % 2 ? 7 : 1; }); }).ratings
        << QStringLiteral(
               "SD>1.5 -  3,1%. При значительной доле - трудности оценочной деятельности, признак "
               "снижения надежности данных.");
    QTest::newRow("a uniform concept") << Analyse([](RatingMatrix& m) { SetRow(m, 9, [](int) { return 7; }); }).ratings
                                       << QStringLiteral("Недостоверность оценок (все = 7) понятия [Мое настоящее]");
  }
  void notesAreTheReportsWords() {
    QFETCH(RatingMatrix, ratings);
    QFETCH(QString, expected);
    ReportLines report;
    AnalysisResults results;
    AnalysisSettings settings;
    // The report writes the share with this separator, so it must agree with the one given to
    // BuildOverviewPage below, or the two texts would differ.
    settings.DecimalSeparator = ",";
    RunAnalysis(ratings, settings, report, results);
    const QStringList lines = PlainLines(report);
    // Checking the expected sentence against the report first means that a later failure points at
    // the page, not at the wording in the table.
    QVERIFY2(lines.contains(expected), qPrintable(expected));
    const OverviewPage page = BuildOverviewPage({}, ratings, results, ",");
    bool shown = false;
    for (const OverviewNote& note : page.Notes) {
      // The report's sentence can be divided between the two fields, so they are joined before
      // comparing.
      const QString text = note.Condition + note.Text;
      shown = shown || text.startsWith(expected);
      // The SD note carries the report's next line, "(>50% - за случайный выбор)", after it.
      const QString first = text.section(QStringLiteral(" (>50%"), 0, 0);
      // section returns the whole text when the separator is absent, so other notes are compared
      // complete. Notes with the out-of-scale opening are accepted without a matching report line.
      QVERIFY2(lines.contains(first) || text.startsWith(QStringLiteral("Оценки вне шкалы")), qPrintable(text));
    }
    QVERIFY(shown);
  }

  // A comparison: B's page, A's means and each concept's place in A's leaf order beside it.
  void comparison() {
    const Analysed a = Analyse([](RatingMatrix&) {});
    const Analysed b = Analyse([](RatingMatrix& m) { SetRow(m, 9, [](int) { return 7; }); });
    SubjectInfo subjectA, subjectB;
    subjectA.Code = "A-1";
    subjectB.Code = "B-2";
    // The builder receives ratings only; the results in a and b serve as the expected values.
    const OverviewPage page = BuildComparisonOverview(subjectA, a.ratings, subjectB, b.ratings, ".");
    QCOMPARE(page.Code, QStringLiteral("B-2"));
    // QVERIFY leaves the test on failure, so the accesses through page.A below never meet an empty
    // optional.
    QVERIFY(page.A.has_value());
    QCOMPARE(page.A->Code, QStringLiteral("A-1"));
    for (size_t row = 0; row < kConceptCount; ++row) {
      QCOMPARE(page.Profile[row].Concept, b.results.ValueRanks.ByProfile[row].ConceptNo);
    }
    const Dendrogram clustersA = ClusterConcepts(a.results.Distances);
    for (size_t p = 0; p < kConceptCount; ++p) {
      const size_t c = clustersA.LeafOrder[p];
      // LeafPlace is the inverse of LeafOrder, counted from 1: if LeafOrder[0] is 8, LeafPlace[8]
      // is 1.
      QCOMPARE(page.A->LeafPlace[c], int(p) + 1);
      QCOMPARE(page.A->Mean[c][0], a.results.FactorScores[c][0].Mean);
    }
    QCOMPARE(page.Clusters.LeafOrder, ClusterConcepts(b.results.Distances).LeafOrder);
  }

  void json() {
    const Analysed a = Analyse([](RatingMatrix& m) { SetRow(m, 9, [](int) { return 7; }); });
    const OverviewPage page = BuildOverviewPage({}, a.ratings, a.results, ".");
    QJsonParseError error;
    const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(OverviewJson(page)), &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    // QJsonObject returns its keys sorted, so the expected list is alphabetical whatever order the
    // text has.
    QCOMPARE(o.keys(), (QStringList{"leaf_order", "linkage", "profile"}));
    const QJsonArray profile = o["profile"].toArray();
    QCOMPARE(profile.size(), kConceptCount);
    for (qsizetype r = 0; r < profile.size(); ++r) {
      const QJsonArray row = profile[r].toArray();
      QCOMPARE(row.size(), 5);
      QCOMPARE(row[0].toInt(), page.Profile[static_cast<size_t>(r)].Concept);
      QCOMPARE(row[1].toDouble(), page.Profile[static_cast<size_t>(r)].Mean[0]);
      QCOMPARE(row[4].toBool(), row[0].toInt() == 9);
    }
    const QJsonArray linkage = o["linkage"].toArray();
    QCOMPARE(linkage.size(), kConceptCount - 1);
    // Joining 32 concepts takes 31 merges. The last one contains them all, so its element 3, the
    // size, is 32.
    QCOMPARE(linkage.last().toArray()[3].toInt(), kConceptCount);
    QCOMPARE(linkage[0].toArray()[2].toDouble(), page.Clusters.Merges[0].Height);
    // 32 distinct whole numbers with minimum 0 and maximum 31 must cover every index. Leaves count
    // from 0, unlike the concept numbers in the profile.
    std::set<int> leaves;
    for (const QJsonValue& v : o["leaf_order"].toArray()) leaves.insert(v.toInt());
    QCOMPARE(leaves.size(), size_t{kConceptCount});
    QCOMPARE(*leaves.begin(), 0);
    QCOMPARE(*leaves.rbegin(), kConceptCount - 1);
  }
};

QTEST_APPLESS_MAIN(OverviewPageTest)
#include "OverviewPageTest.moc"
