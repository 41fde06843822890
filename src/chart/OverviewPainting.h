#pragma once
// What the parts of the overview page paint alike (margins, fonts, the factors'
// colours, wrapped notes) and the distance map with its dendrogram and colour scale.

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QString>

#include "chart/OverviewRenderer.h"

namespace polvec::overview {

inline constexpr double kMargin = 24;
// The band behind a highlighted profile row: light enough for black text, darker than white in grey.
inline const QColor kHighlightBand(0xFF, 0xD9, 0x66);

QFont PageFont(int pixels, bool bold);
// F1 dark red, F2 dark blue, F3 dark green; the marks' shapes differ as well.
QColor FactorColor(int factor);
// "12. Моя работа".
QString ConceptText(int conceptNo);
// Paints rich text wrapped into the width of `area` and returns the height it took.
double PaintWrapped(QPainter& painter, const QRectF& area, const QString& html, int pixels);

// The map in leaf order, its axis labels, the dendrogram beside it and the colour scale.
void PaintDistanceMap(QPainter& painter, const OverviewPage& page, const OverviewGeometry& geometry);

}  // namespace polvec::overview
