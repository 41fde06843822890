#pragma once
// What every chart of a factor plane draws alike: the wall with its grid, ticks
// and axis titles, the two title lines, the pixel of a score, and labels in
// yellow boxes placed where they cover least. The factor chart and the shift
// chart are both painted from these.

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>
#include <array>
#include <functional>
#include <vector>

#include "chart/FactorChart.h"

namespace polvec {

// The plotting area of a chart of `size`, inside the axes and their titles.
QRect ChartWall(const QSize& size);
// The pixel of the score pair (x, y) on the wall; scores beyond the axes' range
// land on the wall's edge.
QPoint ChartPixel(const QRect& wall, double x, double y);

// A title of the chart as it is drawn: its box on the chart, the text shown
// (shortened with "..." where the whole does not fit) and the whole text.
struct ChartTitle {
  QRect Area;
  QString Shown;
  QString Full;
};
enum ChartTitleRole { kTitleLine, kSubjectLine, kBottomTitle, kLeftTitle, kChartTitleCount };
using ChartTitles = std::array<ChartTitle, kChartTitleCount>;

// The titles of a chart of `size`. At the design size and above they are drawn
// whole at full size; a smaller chart draws them smaller, down to a legible
// least size, and shortens what still does not fit, so no text is cut at an edge.
ChartTitles LayoutChartTitles(const QSize& size, const QRect& wall, const QString& titleLine,
                              const QString& subjectLine, const QString& bottomTitle, const QString& leftTitle);

// White ground, grid, ticks, the wall's frame, the axis titles and the two title lines.
void PaintChartFrame(QPainter& painter, const QSize& size, const QRect& wall, const QString& titleLine,
                     const QString& subjectLine, const QString& bottomTitle, const QString& leftTitle);

QFont ChartLabelFont();
// The box of a label beside the point at (cx, cy): the first place that stays
// inside the chart and covers no point and no label placed before, else the
// place that covers least.
QRect PlaceChartLabel(const QSize& size, const QString& text, QPoint centre, const std::vector<QRectF>& points,
                      const std::vector<QRect>& placed);
void PaintChartLabel(QPainter& painter, const QRect& box, const QString& text);
// The label of every point whose box is not empty (box p for point p).
void PaintChartLabels(QPainter& painter, const std::vector<QRect>& boxes,
                      const std::array<ChartPoint, kConceptCount>& points);

// A picture of `size` on which `paint` draws the whole chart.
QImage ChartImage(const QSize& size, const std::function<void(QPainter& painter)>& paint);

}  // namespace polvec
