/*
 * Turns a shift chart into pixels in two stages. The layout maps both results' positions to
 * squares on the wall and finds room for the labels; the painting starts from that same layout and
 * returns it, so hit tests agree with what was drawn. The rectangles are matched to concepts by
 * index alone, so point order must survive every step. A chart without points yields just the wall
 * and the frame.
 */
#include "chart/ShiftChartRenderer.h"

#include <QLineF>
#include <QPolygonF>
#include <cmath>

#include "chart/ChartPainting.h"

namespace polvec {
namespace {

constexpr int kPointHalfSize = 4;
constexpr double kArrowHead = 7;
const QColor kPointColor(255, 0, 0);
const QColor kArrowColor(150, 150, 150);
const QColor kLabelledArrowColor(128, 0, 0);

// The square is 8 units wide around the pixel: centre (100, 50) gives (96, 46) to (104, 54). Its
// center() returns the same pixel, which label placement and the arrows rely on.
QRectF PointRect(QPoint centre) {
  return QRectF(centre.x() - kPointHalfSize, centre.y() - kPointHalfSize, 2 * kPointHalfSize, 2 * kPointHalfSize);
}

// A line from the edge of A's square to the edge of B's, with a head when the
// move is long enough to show one; squares that overlap get no arrow.
void PaintArrow(QPainter& painter, QPointF from, QPointF to, bool labelled) {
  const double length = QLineF(from, to).length();
  const double gap = kPointHalfSize + 1;
  // The gap is 5 at either end, so a move of 10 pixels or less draws nothing. The test also keeps
  // a zero length out of the division below.
  if (length <= 2 * gap) return;
  const QPointF unit = (to - from) / length;
  const QLineF line(from + unit * gap, to - unit * gap);
  const QColor color = labelled ? kLabelledArrowColor : kArrowColor;
  painter.setPen(QPen(color, labelled ? 2 : 1));
  painter.drawLine(line);
  // The shaft is 10 shorter than the move, so a move under 24 pixels gets a line without a head.
  if (line.length() < 2 * kArrowHead) return;
  const QPointF tip = line.p2();
  // `back` runs 7 pixels from the tip towards A, and `side` is perpendicular to it at 0.45 of its
  // length, giving a head 7 long and 6.3 wide.
  const QPointF back = (line.p1() - tip) / line.length() * kArrowHead;
  const QPointF side(-back.y() * 0.45, back.x() * 0.45);
  painter.setPen(Qt::NoPen);
  painter.setBrush(color);
  painter.drawPolygon(QPolygonF({tip, tip + back + side, tip + back - side}));
}

}  // namespace

ChartGeometry LayoutShiftChart(const QSize& size, const ShiftChart& chart) {
  ChartGeometry geometry;
  geometry.Wall = ChartWall(size);
  if (!chart.hasPoints()) return geometry;
  const auto& points = chart.chartOfB().points();
  std::vector<QRectF> occupied;
  for (int p = 0; p < kConceptCount; ++p) {
    const ChartPoint& point = points[static_cast<size_t>(p)];
    geometry.PointRects.push_back(PointRect(ChartPixel(geometry.Wall, point.X, point.Y)));
    const QPointF a = chart.positionInA(p);
    occupied.push_back(PointRect(ChartPixel(geometry.Wall, a.x(), a.y())));
  }
  // Both results' squares must be in `occupied` before the first label is placed, since a label
  // may not know of points added later.
  occupied.insert(occupied.end(), geometry.PointRects.begin(), geometry.PointRects.end());
  std::vector<QRect> placed;
  for (size_t p = 0; p < points.size(); ++p) {
    const QString text = MarkText(points[p]);
    if (text.isEmpty()) {
      // An unlabelled point still gets an empty rectangle, so that MarkRects keeps the same
      // indexes as the points. It stays out of `placed`, where it would stand for a label that is
      // not there.
      geometry.MarkRects.emplace_back();
      continue;
    }
    placed.push_back(PlaceChartLabel(size, text, geometry.PointRects[p].center().toPoint(), occupied, placed));
    geometry.MarkRects.push_back(placed.back());
  }
  return geometry;
}

ChartGeometry PaintShiftChart(QPainter& painter, const QSize& size, const ShiftChart& chart) {
  const ChartGeometry geometry = LayoutShiftChart(size, chart);
  const FactorChart& b = chart.chartOfB();
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  PaintChartFrame(painter, size, geometry.Wall, ShiftChart::kTitleFirstLine, b.subjectLine(), b.bottomAxisTitle(),
                  b.leftAxisTitle());
  if (chart.hasPoints()) {
    const auto& points = b.points();
    // Arrows first, so that no point is hidden under another concept's arrow;
    // the labelled concepts' arrows over the others.
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (int pass = 0; pass < 2; ++pass) {
      for (int p = 0; p < kConceptCount; ++p) {
        if (points[static_cast<size_t>(p)].Checked != (pass == 1)) continue;
        const QPoint a = ChartPixel(geometry.Wall, chart.positionInA(p).x(), chart.positionInA(p).y());
        PaintArrow(painter, a, geometry.PointRects[static_cast<size_t>(p)].center(), pass == 1);
      }
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(kPointColor);
    for (int p = 0; p < kConceptCount; ++p) {
      const QPoint a = ChartPixel(geometry.Wall, chart.positionInA(p).x(), chart.positionInA(p).y());
      painter.drawRect(PointRect(a).toRect());
    }
    // The extra pixel matches the outline of drawRect, whose pen makes an 8 by 8 rectangle cover 9
    // by 9 pixels; without it B's squares would look smaller than A's.
    for (const QRectF& rect : geometry.PointRects) painter.fillRect(rect.toRect().adjusted(0, 0, 1, 1), kPointColor);
    PaintChartLabels(painter, geometry.MarkRects, points);
  }
  painter.restore();
  return geometry;
}

QImage RenderShiftChart(const ShiftChart& chart, const QSize& size) {
  return ChartImage(size, [&](QPainter& painter) { PaintShiftChart(painter, size, chart); });
}

}  // namespace polvec
