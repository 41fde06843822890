/*
 * Paints the distance map with its dendrogram and colour scale, and supplies the fonts, factor
 * colours and wrapped text that the other parts of the page use. Map and legend take their colours
 * from DistanceColor with the same end value from DistanceScaleEnd, so a shade means the same
 * distance in both. Rows, columns, labels and tree leaves all follow the page's leaf order, which
 * keeps them aligned. Coordinates are page units, so the caller must have set the painter's scale
 * before.
 */
#include "chart/OverviewPainting.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QTextDocument>
#include <algorithm>
#include <cmath>

#include "report/NumberFormat.h"

namespace polvec {
namespace {

// A colour at a position on the scale 0..1. The table must start at 0, end at 1 and rise strictly,
// because the interpolation divides by the gap between neighbours.
struct Stop {
  double at;
  int r, g, b;
};
// A single-hue blue scale whose lightness rises from stop to stop.
constexpr Stop kScale[] = {
    {0.0, 8, 48, 107}, {0.25, 33, 113, 181}, {0.5, 107, 174, 214}, {0.75, 198, 219, 239}, {1.0, 247, 251, 255}};

}  // namespace

// Finds the two stops around the distance's share of the largest and mixes them linearly; small
// distances are dark. For 1.5 of 4 the share is 0.375, halfway between the second and third stops,
// which gives (70, 144, 198).
QColor DistanceColor(double distance, double largest) {
  // A largest value of zero or less would make the division meaningless, so it yields the darkest
  // colour; distances beyond the end keep the lightest.
  const double t = largest > 0 ? std::clamp(distance / largest, 0.0, 1.0) : 0.0;
  for (size_t i = 1; i < std::size(kScale); ++i) {
    // The second condition lets the last segment take whatever remains, so the loop returns a
    // colour for every share.
    if (t > kScale[i].at && i + 1 < std::size(kScale)) continue;
    const Stop& a = kScale[i - 1];
    const Stop& b = kScale[i];
    const double u = (t - a.at) / (b.at - a.at);
    auto mix = [u](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * u)); };
    return QColor(mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b));
  }
  return QColor(kScale[0].r, kScale[0].g, kScale[0].b);
}

// Rounds the largest distance up to a whole number, so that the legend ends on a tick: 3.27 gives
// 4. At least 1 is returned, which keeps the divisions by it valid when all distances are zero.
double DistanceScaleEnd(const OverviewPage& page) {
  double largest = 0;
  for (const auto& row : page.Distances) largest = std::max(largest, *std::max_element(row.begin(), row.end()));
  return std::max(1.0, std::ceil(largest));
}

namespace overview {

// The size is in pixels, not points, so text keeps its proportion to the layout and scales with
// the painter, whatever the device's resolution.
QFont PageFont(int pixels, bool bold) {
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

QColor FactorColor(int factor) {
  static const QColor colors[kFactorCount] = {QColor(0xA0, 0x10, 0x10), QColor(0x10, 0x30, 0xA0),
                                              QColor(0x10, 0x70, 0x20)};
  // A factor outside the range gets the nearest factor's colour instead of reading past the array.
  return colors[std::clamp(factor, 0, kFactorCount - 1)];
}

QString ConceptText(int conceptNo) { return QString::fromStdString(ConceptLabel(conceptNo)); }

// Lays the HTML out at the area's width and draws it from the area's top left corner. The returned
// height is that of the whole text, even where it exceeds the area, so a caller can stack
// paragraphs by adding it up. Plain text has to be escaped first.
double PaintWrapped(QPainter& painter, const QRectF& area, const QString& html, int pixels) {
  QTextDocument document;
  document.setDefaultFont(PageFont(pixels, false));
  // Without this the document's default margin would indent the text and add to the returned
  // height.
  document.setDocumentMargin(0);
  document.setHtml(html);
  document.setTextWidth(area.width());
  painter.save();
  painter.translate(area.topLeft());
  QAbstractTextDocumentLayout::PaintContext context;
  // The document layout takes its text colour from this palette, not from the painter's pen.
  context.palette.setColor(QPalette::Text, Qt::black);
  context.clip = QRectF(0, 0, area.width(), area.height());
  document.documentLayout()->draw(&painter, context);
  painter.restore();
  return document.size().height();
}

void PaintDistanceMap(QPainter& painter, const OverviewPage& page, const OverviewGeometry& g) {
  const QRectF& map = g.Map;
  // The width alone sets the cell size, also for the rows, so the map rectangle has to be square.
  const double cell = map.width() / kConceptCount;
  const std::vector<size_t>& leaves = page.Clusters.LeafOrder;
  const double end = DistanceScaleEnd(page);
  painter.setPen(Qt::black);
  painter.setFont(PageFont(12, true));
  painter.drawText(QPointF(g.Dendrogram.left(), g.ProfileRows.top() - 12),
                   page.A       ? QStringLiteral("Карта расстояний B в порядке дерева B; A - место понятия в дереве A")
                   : page.Group ? QStringLiteral("Карта средних расстояний между понятиями и дерево их объединения")
                                : QStringLiteral("Карта расстояний между понятиями и дерево их объединения"));
  for (size_t i = 0; i < leaves.size(); ++i) {
    // Both axes go through the leaf order, so concepts that the clustering joins stand side by
    // side.
    for (size_t j = 0; j < leaves.size(); ++j) {
      painter.fillRect(QRectF(map.left() + j * cell, map.top() + i * cell, cell, cell),
                       DistanceColor(page.Distances[leaves[i]][leaves[j]], end));
    }
  }
  painter.setPen(QPen(QColor(0x40, 0x40, 0x40), 0.8));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(map);
  // Concept numbers over the columns, numbers and names beside the rows.
  painter.setPen(QPen(QColor(0xB0, 0xB0, 0xB0), 0.6));
  for (size_t i = 1; i < leaves.size(); i += 2) {
    const double x = map.left() + (i + 0.5) * cell;
    painter.drawLine(QPointF(x, map.top() - 15), QPointF(x, map.top() - 26));
  }
  painter.setPen(Qt::black);
  const QFont columnFont = PageFont(10, false);
  const QFont rowFont = PageFont(11, false);
  for (size_t i = 0; i < leaves.size(); ++i) {
    const int n = ConceptNumber(leaves[i]);
    painter.setFont(columnFont);
    // In two staggered lines, so that neighbouring two-digit numbers never touch.
    const double y = map.top() - (i % 2 == 0 ? 28 : 15);
    painter.drawText(QRectF(map.left() + i * cell - 6, y, cell + 12, 14), Qt::AlignCenter, QString::number(n));
    painter.setFont(rowFont);
    // The name may run to the page's right margin and is shortened with an ellipsis there.
    const QRectF label(map.right() + 4, map.top() + i * cell, kOverviewPageSize.width() - kMargin - map.right() - 4,
                       cell);
    painter.drawText(label, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetricsF(rowFont).elidedText(ConceptText(n), Qt::ElideRight, label.width()));
  }
  // The dendrogram: leaves at the map's edge, each merge at its height from there.
  const std::vector<Merge>& merges = page.Clusters.Merges;
  QRectF tree = g.Dendrogram;
  // For a comparison, each row's place in A's leaf order in a column of its own.
  if (page.A) {
    const QRectF column(tree.left(), map.top(), 22, map.height());
    // Narrows the local copy of the rectangle; the tree below must be measured from it, not from
    // the geometry, or it would run through A's column.
    tree.setLeft(column.right() + 4);
    painter.setFont(PageFont(10, true));
    painter.drawText(QRectF(column.left(), map.top() - 15, column.width(), 14), Qt::AlignCenter, QStringLiteral("A"));
    painter.setFont(PageFont(10, false));
    for (size_t i = 0; i < leaves.size(); ++i) {
      painter.drawText(QRectF(column.left(), map.top() + i * cell, column.width(), cell),
                       Qt::AlignRight | Qt::AlignVCenter, QString::number(page.A->LeafPlace[leaves[i]]));
    }
  }
  // The last merge is taken as the highest, so its bar lands on the tree's left edge. With no
  // merges or a height of 0, a reach of 1 avoids dividing by zero.
  const double top = merges.empty() ? 0 : merges.back().Height;
  const double reach = top > 0 ? top : 1;
  // Holds the point where each node's branch starts: entries 0..31 are the concepts, entry 32 + k
  // is the cluster of merge k. The merges must therefore be walked in order, since a later one
  // looks up the points of earlier ones.
  std::vector<QPointF> at(kConceptCount + merges.size());
  for (size_t i = 0; i < leaves.size(); ++i) at[leaves[i]] = QPointF(tree.right(), map.top() + (i + 0.5) * cell);
  painter.setPen(QPen(Qt::black, 1.1));
  for (size_t k = 0; k < merges.size(); ++k) {
    const Merge& m = merges[k];
    // Height grows leftwards from the map: with a top of 4 and a tree 200 wide, a merge at height
    // 1 lies 50 left of the map side.
    const double x = tree.right() - m.Height / reach * tree.width();
    const QPointF a = at[m.A];
    const QPointF b = at[m.B];
    painter.drawLine(QPointF(x, a.y()), a);
    painter.drawLine(QPointF(x, b.y()), b);
    painter.drawLine(QPointF(x, a.y()), QPointF(x, b.y()));
    // The new cluster's branch leaves from the middle of the bar that joins its two parts.
    at[kConceptCount + k] = QPointF(x, (a.y() + b.y()) / 2);
  }
  painter.setFont(PageFont(10, false));
  painter.drawLine(QPointF(tree.left(), tree.bottom() + 4), QPointF(tree.right(), tree.bottom() + 4));
  painter.drawText(QRectF(tree.right() - 20, tree.bottom() + 5, 40, 12), Qt::AlignCenter, QStringLiteral("0"));
  painter.drawText(QRectF(tree.left() - 20, tree.bottom() + 5, 40, 12), Qt::AlignCenter,
                   QString::fromStdString(FormatFixed(top, 1, 2, page.DecimalSeparator.toStdString())));
  // The colour scale with a tick at every whole distance.
  const QRectF& legend = g.Legend;
  // Paints the gradient in strips one unit apart but 1.5 wide; the overlap leaves no gaps when the
  // page is scaled. The strip's position is turned back into a distance, so the legend uses the
  // cells' own colour rule.
  for (int x = 0; x < static_cast<int>(legend.width()); ++x) {
    painter.fillRect(QRectF(legend.left() + x, legend.top(), 1.5, legend.height()),
                     DistanceColor(x / legend.width() * end, end));
  }
  painter.setPen(QPen(QColor(0x40, 0x40, 0x40), 0.8));
  painter.drawRect(legend);
  for (int d = 0; d <= static_cast<int>(end); ++d) {
    const double x = legend.left() + d / end * legend.width();
    painter.drawLine(QPointF(x, legend.bottom()), QPointF(x, legend.bottom() + 3));
    painter.drawText(QRectF(x - 12, legend.bottom() + 3, 24, 12), Qt::AlignCenter, QString::number(d));
  }
  painter.setPen(Qt::black);
  painter.setFont(PageFont(10, false));
  painter.drawText(
      QRectF(legend.left(), legend.top() - 15, legend.width() + 160, 14), Qt::AlignLeft | Qt::AlignVCenter,
      QStringLiteral("Нормированные расстояния D (D<1.0 - очень сходные, идентичные для субъекта понятия)"));
}

}  // namespace overview
}  // namespace polvec
