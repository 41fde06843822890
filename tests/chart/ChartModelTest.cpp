// The chart's points, order, labels and highlights, headless.

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <cmath>

#include "analysis/DataCommands.h"
#include "chart/FactorChart.h"
#include "model/DataFile.h"

using namespace polvec;

namespace {

// The two literals join at compile time, so POLVEC_TEST_DATA must expand to a string literal, not
// to a variable.
const QString kConformance = QStringLiteral(POLVEC_TEST_DATA "/conformance");

// Runs load and analysis with the default key and settings and keeps only the normalized scores,
// which are what the chart's plot functions take.
ConceptFactorTable ScoresOfDataFile(const QString& cry) {
  SubjectAnalysis analysis;
  AnalyzeDataFile(LoadDataFile(cry.toStdString(), kDefaultDataFileKey), AnalysisSettings{}, analysis);
  return analysis.Results.NormalizedScores;
}

// A table with every score 0 but those given: {concept, F1, F2, F3}.
ConceptFactorTable Scores(std::initializer_list<std::array<double, 4>> rows) {
  ConceptFactorTable table{};
  for (const auto& row : rows) {
    // Concept numbers start at 1 and travel as doubles because a row is one array of doubles: {7,
    // -2.3, 0.4, 0} fills index 6. The index is not checked, so a row must name a concept from 1
    // to kConceptCount. A concept given twice keeps its last row.
    table[static_cast<size_t>(row[0]) - 1] = {row[1], row[2], row[3]};
  }
  return table;
}

// Searches by number because a point's position depends on its X score. The result refers into the
// caller's array, so that array must outlive it.
const ChartPoint& PointOfConcept(const std::array<ChartPoint, kConceptCount>& points, int conceptNo) {
  for (const ChartPoint& point : points) {
    if (point.Concept == conceptNo) return point;
  }
  // qFatal ends the program, so the function needs no return value for a concept that was not
  // found.
  qFatal("concept %d is not on the chart", conceptNo);
}

}  // namespace

// The conformance cases check real data files against stored JSON; the other tests use small
// hand-made tables, where the right answer can be worked out by eye. PlotFactorPlane is called
// directly where only the points matter, and FactorChart where its state between two plots does.
class ChartModelTest : public QObject {
  Q_OBJECT
 private slots:
  void conformanceCases_data();
  void conformanceCases();
  void extremeRuleIsStrictOnEachAxis();
  void equalXKeepConceptOrder();
  void plotReplacesPointsChecksAndTitles();
  void hitTestTakesFirstPointInPointOrder();
};

// Makes one test row for each pair object in each JSON file. A file a.chart.json gives the stem a,
// and its rows then read the data file a.cry beside it.
void ChartModelTest::conformanceCases_data() {
  QTest::addColumn<QString>("cry");
  QTest::addColumn<QJsonObject>("expected");
  const QStringList cases = QDir(kConformance).entryList({"*.chart.json"}, QDir::Files, QDir::Name);
  // A missing folder gives an empty list and not an error, so without this check there would be no
  // rows and nothing would be compared.
  QVERIFY2(cases.size() >= 8, "the conformance charts are missing");
  for (const QString& name : cases) {
    QFile file(kConformance + "/" + name);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString stem = name.left(name.size() - QStringLiteral(".chart.json").size());
    for (const QJsonValue& pair : QJsonDocument::fromJson(file.readAll()).array()) {
      const QJsonObject expected = pair.toObject();
      QTest::addRow("%s pair %d", qPrintable(stem), expected["pair"].toInt())
          << kConformance + "/" + stem + ".cry" << expected;
    }
  }
}

void ChartModelTest::conformanceCases() {
  QFETCH(QString, cry);
  QFETCH(QJsonObject, expected);
  const int pair = expected["pair"].toInt();
  FactorChart chart;
  QVERIFY(chart.plot(pair, ScoresOfDataFile(cry)));
  // The JSON numbers factors from 1 and FactorAxisTitle counts from 0, so x_factor 1 asks for
  // title 0.
  QCOMPARE(chart.bottomAxisTitle(), FactorAxisTitle(expected["x_factor"].toInt() - 1));
  QCOMPARE(chart.leftAxisTitle(), FactorAxisTitle(expected["y_factor"].toInt() - 1));

  const QJsonArray points = expected["points"].toArray();
  QCOMPARE(points.size(), kConceptCount);
  QStringList labelled;
  // Points are compared position by position, so the chart's order is tested along with its
  // values.
  for (int p = 0; p < kConceptCount; ++p) {
    const QJsonObject want = points[p].toObject();
    const ChartPoint& got = chart.points()[static_cast<size_t>(p)];
    const QByteArray where = "position " + QByteArray::number(p);
    QVERIFY2(got.Concept == want["concept"].toInt(), where);
    QCOMPARE(got.Label, want["label"].toString());
    // The coordinates pass through decimal text and floating-point sums, so the last bits may
    // differ; labels, colours and checks must match exactly.
    QVERIFY2(std::abs(got.X - want["x"].toDouble()) < 1e-12, where);
    QVERIFY2(std::abs(got.Y - want["y"].toDouble()) < 1e-12, where);
    QCOMPARE(got.Color, want["green"].toBool() ? kExtremePointColor : kOrdinaryPointColor);
    QCOMPARE(got.Checked, want["checked"].toBool());
    // Gathered in point order, so the comparison after the loop also fails if the right labels
    // come in the wrong order.
    if (!MarkText(got).isEmpty()) labelled << MarkText(got);
  }
  QStringList expectedLabels;
  for (const QJsonValue& label : expected["labelled"].toArray()) expectedLabels << label.toString();
  QCOMPARE(labelled, expectedLabels);
}

// Extreme scores of both signs appear, so a rule that forgot the absolute value would fail at
// concept 7. The check, the colour and the mark text must agree for each case.
void ChartModelTest::extremeRuleIsStrictOnEachAxis() {
  // 7 beyond on X only, 9 beyond on Y only, 12 beyond on both (checked once,
  // not toggled back), 3 and 5 exactly on the thresholds, 20 just past one.
  const auto points = PlotFactorPlane(1, Scores({{7, -2.3, 0.4, 0},
                                                 {9, 0.1, 2.01, 0},
                                                 {12, 2.5, -2.5, 0},
                                                 {3, 2.0, -2.0, 0},
                                                 {5, -2.0, 2.0, 0},
                                                 {20, 2.0000000001, 0, 0}}));
  struct Case {
    int conceptNo;
    bool extreme;
  };
  // Concept 1 is not in the table, so it stands for a point with both scores 0.
  for (const Case c :
       {Case{7, true}, Case{9, true}, Case{12, true}, Case{3, false}, Case{5, false}, Case{20, true}, Case{1, false}}) {
    const ChartPoint& point = PointOfConcept(points, c.conceptNo);
    const QByteArray where = "concept " + QByteArray::number(c.conceptNo);
    QVERIFY2(point.Checked == c.extreme, where);
    QVERIFY2(point.Color == (c.extreme ? kExtremePointColor : kOrdinaryPointColor), where);
    QVERIFY2(MarkText(point) == (c.extreme ? point.Label : QString()), where);
  }
  QCOMPARE(PointOfConcept(points, 12).Label, QStringLiteral("12. Моя работа"));
  // Pair 3 reads F2 and F3: concept 7's F1 no longer counts.
  const auto pair3 = PlotFactorPlane(3, Scores({{7, -2.3, 0.4, 0}, {9, 0, 0, -3.0}}));
  QVERIFY(!PointOfConcept(pair3, 7).Checked);
  // Concept 9 is at 0 on F2, so its F3 of -3.0 alone makes it extreme here.
  QVERIFY(PointOfConcept(pair3, 9).Checked);
}

void ChartModelTest::equalXKeepConceptOrder() {
  // X is -1 for n = 1, 4, 7, ...; 0 for n = 2, 5, ...; 1 for n = 3, 6, ...
  ConceptFactorTable table{};
  for (int n = 1; n <= kConceptCount; ++n)
    table[static_cast<size_t>(n - 1)] = {(n % 3 == 1) ? -1.0 : (n % 3 == 2) ? 0.0 : 1.0, 0.5, 0};
  // Pair 2 takes X from F1 and Y from F3, so the 0.5 stored as F2 plays no part.
  const auto points = PlotFactorPlane(2, table);
  QList<int> order;
  for (const ChartPoint& point : points) order << point.Concept;
  QList<int> expected;
  // With 32 concepts this expects 1, 4, ..., 31, then 2, 5, ..., 32, then 3, 6, ..., 30. A sort
  // that does not keep the order of equal keys can break these runs.
  for (int first : {1, 2, 3}) {
    for (int n = first; n <= kConceptCount; n += 3) expected << n;
  }
  QCOMPARE(order, expected);

  // All scores equal (a factor without spread normalises to 0): concept order.
  const auto flat = PlotFactorPlane(1, ConceptFactorTable{});
  for (int p = 0; p < kConceptCount; ++p) {
    QCOMPARE(flat[static_cast<size_t>(p)].Concept, p + 1);
    QCOMPARE(flat[static_cast<size_t>(p)].Y, 0.0);
  }
}

void ChartModelTest::plotReplacesPointsChecksAndTitles() {
  FactorChart chart;
  QCOMPARE(chart.subjectLine(), QStringLiteral("Код ФИО Дата"));
  QCOMPARE(chart.bottomAxisTitle(), QStringLiteral("Фактор Оценки (Ценности)"));
  QCOMPARE(chart.leftAxisTitle(), QStringLiteral("Фактор Силы (Активности)"));
  QVERIFY(!chart.hasPoints() && !chart.marksVisible());

  // Concept 4: ordinary on F1/F2, extreme on F3. Concept 6: extreme on F1.
  const ConceptFactorTable scores = Scores({{4, 0.5, 0.5, 2.7}, {6, -2.2, 0, 0}});
  QVERIFY(chart.plot(1, scores));
  QVERIFY(chart.marksVisible());
  QCOMPARE(chart.leftAxisTitle(), QStringLiteral("[2] Фактор силы (потенции): \"Слабый - Сильный\""));
  chart.toggleChecked(0);   // concept 6, the lowest F1: the user unticks it
  chart.toggleChecked(31);  // concept 4 is the highest F1: ticked by hand
  // toggleChecked takes a position, not a concept number. After concept 6 at position 0 come the
  // zeros in concept order, 1, 2, 3, 5, 7, which puts concept 7 at position 5.
  chart.toggleChecked(5);   // concept 7, ordinary on both planes
  QCOMPARE(chart.points()[0].Concept, 6);
  QVERIFY(!chart.points()[0].Checked);
  QCOMPARE(chart.points()[0].Color, kExtremePointColor);  // unticking keeps the colour

  QVERIFY(chart.plot(2, scores));
  QCOMPARE(chart.bottomAxisTitle(), QStringLiteral("[1] Фактор оценки (ценности): \"Плохой - Хороший\""));
  QCOMPARE(chart.leftAxisTitle(), QStringLiteral("[3] Фактор активности (динамичности): \"Пассивный - Активный\""));
  QVERIFY(chart.points()[0].Checked);  // the highlight rule sets every check anew
  QCOMPARE(chart.points()[5].Concept, 7);
  QVERIFY(!chart.points()[5].Checked);
  QCOMPARE(chart.points()[31].Concept, 4);
  // Checked because F3 is 2.7, not because of the earlier tick: concept 7 was ticked by hand too,
  // and its tick is gone.
  QVERIFY(chart.points()[31].Checked);
  QCOMPARE(chart.points()[31].Color, kExtremePointColor);

  // Only the three Tags of the Factors items plot.
  for (int tag : {0, 11, 21, 32, 123}) QCOMPARE(FactorPairOfTag(tag), 0);
  QCOMPARE(FactorPairOfTag(12), 1);
  QCOMPARE(FactorPairOfTag(13), 2);
  QCOMPARE(FactorPairOfTag(23), 3);
  QVERIFY(!chart.plot(0, ConceptFactorTable{}));
  QVERIFY(!chart.plot(4, ConceptFactorTable{}));
  QCOMPARE(chart.pair(), 2);
  // A refused plot must leave the chart as it was. Had the all-zero table been taken, concept 32
  // would stand last instead of concept 4.
  QCOMPARE(chart.points()[31].Concept, 4);
  QCOMPARE(FactorPairOf(3).Suffix, std::string_view(" F23"));
}

void ChartModelTest::hitTestTakesFirstPointInPointOrder() {
  // The first two boxes span 10 to 18 and 14 to 22 on both axes, so they overlap from 14 to 18.
  // The third ends at 108, which still counts as a hit, while 109 does not.
  const std::vector<QRectF> drawn{{10, 10, 8, 8}, {14, 14, 8, 8}, {100, 100, 8, 8}};
  QCOMPARE(HitTestPoints(drawn, {15, 15}), 0);  // under both: the earlier one
  QCOMPARE(HitTestPoints(drawn, {20, 20}), 1);
  QCOMPARE(HitTestPoints(drawn, {108, 108}), 2);  // the far edge is drawn too
  QCOMPARE(HitTestPoints(drawn, {109, 100}), -1);
  QCOMPARE(HitTestPoints(drawn, {50, 50}), -1);
  QCOMPARE(HitTestPoints({}, {15, 15}), -1);
}

// Starts the tests with a QCoreApplication, so nothing here may paint or measure text.
QTEST_GUILESS_MAIN(ChartModelTest)
#include "ChartModelTest.moc"
