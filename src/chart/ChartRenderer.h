#pragma once
// Paints the factor chart onto any QPainter: the window's widget, an off-screen
// picture for the command-line tool and the tests. The window hit-tests the
// point rectangles this returns, so a click means what the user sees.

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QSize>
#include <vector>

#include "chart/ChartPainting.h"
#include "chart/FactorChart.h"

namespace polvec {

// The chart's client size in the window at its design size.
inline constexpr QSize kDefaultChartSize(1024, 651);

// Both axes run over this range whatever the scores; a point beyond it is drawn
// on the wall's edge so that no concept leaves the plane.
inline constexpr double kAxisMinimum = -3.5;
inline constexpr double kAxisMaximum = 3.5;

struct ChartGeometry {
  QRect Wall;  // the plotting area inside the axes
  // Per point position, the rectangle drawn for the point (edges included).
  std::vector<QRectF> PointRects;
  // Per point position, the box of its label; empty when no label is drawn.
  std::vector<QRect> MarkRects;
  // The title lines and the axis titles as drawn, for the whole text of a shortened one.
  ChartTitles Titles;
};

// Where everything goes on a chart of `size`, without painting.
ChartGeometry LayoutFactorChart(const QSize& size, const FactorChart& chart);
// Paints the whole chart over the rectangle (0, 0, size) and returns what it drew.
ChartGeometry PaintFactorChart(QPainter& painter, const QSize& size, const FactorChart& chart);
// The chart alone (no concept list) as a picture.
QImage RenderFactorChart(const FactorChart& chart, const QSize& size = kDefaultChartSize);

}  // namespace polvec
