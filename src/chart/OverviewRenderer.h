#pragma once
// Paints the overview page onto any QPainter: the window's view, a picture file,
// the first page of the report's PDF. The page is laid out on A4 landscape at 96
// logical pixels per inch and scaled to whatever size it is drawn at.

#include <QColor>
#include <QPainter>
#include <QRectF>
#include <QSize>

#include "chart/OverviewPage.h"

namespace polvec {

// A4 landscape, 297 x 210 mm, at 96 logical pixels per inch.
inline constexpr QSize kOverviewPageSize(1123, 794);

// The colour of a distance on the map: from dark (0, the same concept) to light
// (`largest` and beyond), the lightness rising steadily so that it reads in grey.
QColor DistanceColor(double distance, double largest);
// The distance at which the map's scale ends: the largest distance rounded up to a whole number, at least 1.
double DistanceScaleEnd(const OverviewPage& page);

// Where the page puts things, in page units (kOverviewPageSize), for tests and the window.
struct OverviewGeometry {
  QRectF ProfileRows;  // the 32 rows of the value profile
  QRectF ProfileAxis;  // the scale 1..7 across the rows
  QRectF Map;          // the 32 x 32 cells
  QRectF Dendrogram;
  QRectF Legend;  // the colour scale
};
OverviewGeometry LayoutOverviewPage();

// The centre of F-mark `factor` (0..2) of profile row `row` (0..31), in page units.
QPointF ProfileMarkCentre(const OverviewPage& page, int row, int factor);

// Paints the whole page over the rectangle (0, 0, size), scaled to fit and centred.
void PaintOverviewPage(QPainter& painter, const QSize& size, const OverviewPage& page);

}  // namespace polvec
