#pragma once
// Paints the shift chart: A's points hollow, B's filled, an arrow from each
// concept's place in A to its place in B, labels at B for the checked concepts.
// The geometry's point rectangles are B's, in point order, for hit tests.

#include <QImage>
#include <QPainter>
#include <QSize>

#include "chart/ChartRenderer.h"
#include "chart/ShiftChart.h"

namespace polvec {

ChartGeometry LayoutShiftChart(const QSize& size, const ShiftChart& chart);
ChartGeometry PaintShiftChart(QPainter& painter, const QSize& size, const ShiftChart& chart);
QImage RenderShiftChart(const ShiftChart& chart, const QSize& size = kDefaultChartSize);

}  // namespace polvec
