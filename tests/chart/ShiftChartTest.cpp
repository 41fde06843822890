// The shift chart of a comparison: B's points in the factor chart's order, each
// with its place in A, the most moved concepts labelled, and the picture's
// hollow A squares, filled B squares and arrows.

#include <QGuiApplication>
#include <QTest>

#include "chart/ChartPainting.h"
#include "chart/ShiftChartRenderer.h"

using namespace polvec;

namespace {

// A table with every score 0 but those given: {concept, F1, F2, F3}.
ConceptFactorTable Scores(std::initializer_list<std::array<double, 4>> rows) {
  ConceptFactorTable table{};
  for (const auto& row : rows) table[static_cast<size_t>(row[0]) - 1] = {row[1], row[2], row[3]};
  return table;
}

int PositionOf(const ShiftChart& chart, int conceptNo) {
  for (int p = 0; p < kConceptCount; ++p) {
    if (chart.chartOfB().points()[static_cast<size_t>(p)].Concept == conceptNo) return p;
  }
  return -1;
}

const QRgb kRed = qRgb(255, 0, 0);

}  // namespace

class ShiftChartTest : public QObject {
  Q_OBJECT

 private slots:
  void pointsOfBWithTheirPlaceInA() {
    const ConceptFactorTable a = Scores({{3, -2.0, 1.0, 0.5}, {7, 1.0, -1.0, 2.5}});
    const ConceptFactorTable b = Scores({{3, 2.5, 0.0, -1.0}, {7, -3.0, 0.5, 0.0}});
    const std::array<int, 5> mostMoved{7, 3, 1, 2, 4};
    for (int pair = 1; pair <= 3; ++pair) {
      ShiftChart chart;
      QVERIFY(chart.plot(pair, a, b, mostMoved));
      FactorChart single;
      single.plot(pair, b);
      const FactorPair& axes = FactorPairOf(pair);
      for (int p = 0; p < kConceptCount; ++p) {
        const ChartPoint& point = chart.chartOfB().points()[static_cast<size_t>(p)];
        QCOMPARE(point.Concept, single.points()[static_cast<size_t>(p)].Concept);
        QCOMPARE(point.X, single.points()[static_cast<size_t>(p)].X);
        const auto& inA = a[static_cast<size_t>(point.Concept - 1)];
        QCOMPARE(chart.positionInA(p),
                 QPointF(inA[static_cast<size_t>(axes.XFactor)], inA[static_cast<size_t>(axes.YFactor)]));
        // The moves decide the labels, not B's extremes (concept 3 is extreme in B on F1).
        QCOMPARE(point.Checked, point.Concept == 7 || point.Concept == 3 || point.Concept <= 4);
      }
      QCOMPARE(chart.chartOfB().bottomAxisTitle(), FactorAxisTitle(axes.XFactor));
    }
    ShiftChart chart;
    QVERIFY(!chart.plot(4, a, b, mostMoved));
    QVERIFY(!chart.hasPoints());
  }

  void picture() {
    // Concept 5 moves from (-2.2, -1.8) to (2, 2) on F1/F2, off the grid lines; every
    // other concept stays at 0.
    const ConceptFactorTable a = Scores({{5, -2.2, -1.8, 0.0}});
    const ConceptFactorTable b = Scores({{5, 2.0, 2.0, 0.0}});
    ShiftChart chart;
    chart.plot(1, a, b, std::array<int, 5>{5, 1, 2, 3, 4});
    chart.setChecked(PositionOf(chart, 1), false);
    const QImage image = RenderShiftChart(chart);
    const ChartGeometry geometry = LayoutShiftChart(image.size(), chart);
    const QRect wall = ChartWall(image.size());
    const QPoint from = ChartPixel(wall, -2.2, -1.8), to = ChartPixel(wall, 2, 2);
    // A: a red outline round a white centre; B: filled red.
    QCOMPARE(image.pixel(from + QPoint(4, 0)), kRed);
    QCOMPARE(image.pixel(from + QPoint(-4, -4)), kRed);
    QCOMPARE(image.pixel(from), qRgb(255, 255, 255));
    QCOMPARE(image.pixel(to), kRed);
    QCOMPARE(geometry.PointRects[static_cast<size_t>(PositionOf(chart, 5))].center().toPoint(), to);
    // The arrow between them, a quarter of the way (the labels at 0 cover its middle):
    // the labelled concept's dark red.
    const QColor middle = QColor(image.pixel((3 * from + to) / 4));
    QVERIFY2(middle.red() > middle.green() + 40 && middle.red() > middle.blue() + 40, qPrintable(middle.name()));
    // Labels exactly for the checked concepts.
    for (int p = 0; p < kConceptCount; ++p) {
      QCOMPARE(!geometry.MarkRects[static_cast<size_t>(p)].isEmpty(),
               chart.chartOfB().points()[static_cast<size_t>(p)].Checked);
    }
    QVERIFY(geometry.MarkRects[static_cast<size_t>(PositionOf(chart, 1))].isEmpty());
  }

  void subjectLine() {
    SubjectInfo a, b;
    a.Code = "K-1";
    a.FullName = "Котова";
    a.TestDate = "01.02.2025";
    b.Code = "K-1";
    b.TestDate = "01.09.2025";
    QCOMPARE(ShiftChartSubjectLine(a, b), QStringLiteral("A: K-1 Котова (01.02.2025)    B: K-1  (01.09.2025)"));
  }
};

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  ShiftChartTest test;
  return QTest::qExec(&test, argc, argv);
}
#include "ShiftChartTest.moc"
