/*
 * Computes where the factor chart's parts go, then paints from that same result. LayoutFactorChart
 * can be used alone; PaintFactorChart calls it and returns the geometry it painted, and
 * RenderFactorChart runs the painting on an image. Point and label rectangles share the index of
 * the chart's points.
 */
#include "chart/ChartRenderer.h"

#include "chart/ChartPainting.h"

namespace polvec {
namespace {

constexpr int kPointHalfSize = 4;  // a point is a 9 x 9 pixel square

}  // namespace

ChartGeometry LayoutFactorChart(const QSize& size, const FactorChart& chart) {
  ChartGeometry geometry;
  geometry.Wall = ChartWall(size);
  geometry.Titles = LayoutChartTitles(size, geometry.Wall, FactorChart::kTitleFirstLine, chart.subjectLine(),
                                      chart.bottomAxisTitle(), chart.leftAxisTitle());
  // The wall and titles are already set, so an empty chart still gets its frame.
  if (!chart.hasPoints()) return geometry;
  for (const ChartPoint& point : chart.points()) {
    const QPoint centre = ChartPixel(geometry.Wall, point.X, point.Y);
    geometry.PointRects.emplace_back(centre.x() - kPointHalfSize, centre.y() - kPointHalfSize, 2 * kPointHalfSize,
                                     2 * kPointHalfSize);
  }
  std::vector<QRect> placed;
  for (size_t p = 0; p < chart.points().size(); ++p) {
    const QString text = chart.marksVisible() ? MarkText(chart.points()[p]) : QString();
    if (text.isEmpty()) {
      // An empty box holds the place, so that box p goes on belonging to point p.
      geometry.MarkRects.emplace_back();
      continue;
    }
    // The exact centre comes back: column 100 was stored as 96 with width 8. All points are laid
    // out before the first label, so a label also avoids the points after its own.
    const QPoint centre = geometry.PointRects[p].center().toPoint();
    placed.push_back(PlaceChartLabel(size, text, centre, geometry.PointRects, placed));
    geometry.MarkRects.push_back(placed.back());
  }
  return geometry;
}

ChartGeometry PaintFactorChart(QPainter& painter, const QSize& size, const FactorChart& chart) {
  const ChartGeometry geometry = LayoutFactorChart(size, chart);
  painter.save();
  // Crisp one-pixel lines and squares; the text keeps its own smoothing.
  painter.setRenderHint(QPainter::Antialiasing, false);
  PaintChartFrame(painter, size, geometry.Wall, FactorChart::kTitleFirstLine, chart.subjectLine(),
                  chart.bottomAxisTitle(), chart.leftAxisTitle());
  const auto& points = chart.points();
  for (size_t p = 0; p < geometry.PointRects.size(); ++p) {
    // One pixel wider and higher than stored: 96 with width 8 paints columns 96 to 104, which
    // matches the hit test's counting of both edges.
    const QRect square = geometry.PointRects[p].toRect().adjusted(0, 0, 1, 1);
    painter.fillRect(square, QColor::fromRgb(points[p].Color));
  }
  PaintChartLabels(painter, geometry.MarkRects, points);
  painter.restore();
  return geometry;
}

QImage RenderFactorChart(const FactorChart& chart, const QSize& size) {
  return ChartImage(size, [&](QPainter& painter) { PaintFactorChart(painter, size, chart); });
}

}  // namespace polvec
