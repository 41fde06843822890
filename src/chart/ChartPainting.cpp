/*
 * Lays out and paints the parts charts have in common: wall, grid, ticks, titles and boxed labels.
 * ChartWall derives the plotting area from the font heights, ChartPixel maps scores onto it, and
 * PaintChartFrame draws around it with the titles LayoutChartTitles has shortened. The margins and
 * line heights appear both in the wall's arithmetic and in the drawing code, so a change to one
 * needs the same change in the other. PlaceChartLabel chooses one box at a time and relies on the
 * caller to pass the boxes placed so far.
 */
#include "chart/ChartPainting.h"

#include <QFontMetrics>
#include <algorithm>
#include <cmath>

#include "chart/ChartRenderer.h"
#include "model/UserLocale.h"

namespace polvec {
namespace {

constexpr int kTickLength = 4;
constexpr int kMargin = 6;
constexpr double kTickStep = 0.5;
// Room between a point's centre and its label.
constexpr int kLabelGap = 6;
const QColor kTitleColor(128, 0, 0);  // maroon
const QColor kGridColor(224, 224, 224);
const QColor kZeroLineColor(160, 160, 160);
const QColor kMarkBackground(255, 255, 204);

constexpr int kTitlePixels = 16;
constexpr int kLeastTitlePixels = 9;

// The titles' font shrinks with a chart smaller than the design size.
QFont TitleFont(const QSize& size) {
  // The smaller of the two ratios decides, and 1.0 caps it, so a large chart keeps 16 pixels. A
  // chart 768 wide and 651 high gets 0.75 and 12 pixels; at 512 wide the 8 pixels computed are
  // raised to 9.
  const double scale = std::min(
      {1.0, size.width() / double(kDefaultChartSize.width()), size.height() / double(kDefaultChartSize.height())});
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(std::max(kLeastTitlePixels, static_cast<int>(std::lround(kTitlePixels * scale))));
  font.setBold(true);
  return font;
}

// Whole values lose their decimals ("-3"); the halves keep one, with the user's separator in place
// of the point.
QString TickText(double value) {
  if (value == std::floor(value)) return QString::number(static_cast<int>(value));
  QString text = QString::number(value, 'f', 1);
  text.replace(QLatin1Char('.'), QString::fromStdString(UserDecimalSeparator()));
  return text;
}

// Both ends of the axis get a tick: 7 / 0.5 is 14 steps, hence 15 ticks.
int TickCount() { return static_cast<int>(std::lround((kAxisMaximum - kAxisMinimum) / kTickStep)) + 1; }
double TickValue(int i) { return kAxisMinimum + i * kTickStep; }

// Pixel column or row of a score along one axis of the wall.
int MapToAxis(double value, int from, int to) {
  // Clamping comes first, so a score of 5 is drawn as 3.5. On an axis from pixel 100 to 800, 0
  // lands on 100 + 3.5 / 7 * 700 = 450. `from` may be the larger pixel, which turns the axis
  // round.
  const double v = std::clamp(value, kAxisMinimum, kAxisMaximum);
  return static_cast<int>(std::lround(from + (v - kAxisMinimum) / (kAxisMaximum - kAxisMinimum) * (to - from)));
}

// The places a label may take beside its point, in order of preference: above,
// below, right, left, then the four corners.
std::vector<QRect> MarkCandidates(const QSize& box, int cx, int cy) {
  // With a centre row of 200 and a box 16 high, the box above covers rows 178 to 193 and the one
  // below starts at 206. The order matters: PlaceChartLabel keeps the earliest of equally good
  // places and falls back on the first.
  const int w = box.width();
  const int h = box.height();
  const int above = cy - kLabelGap - h;
  const int below = cy + kLabelGap;
  return {QRect(cx - w / 2, above, w, h),
          QRect(cx - w / 2, below, w, h),
          QRect(cx + kLabelGap, cy - h / 2, w, h),
          QRect(cx - kLabelGap - w, cy - h / 2, w, h),
          QRect(cx + 2, above, w, h),
          QRect(cx - 2 - w, above, w, h),
          QRect(cx + 2, below, w, h),
          QRect(cx - 2 - w, below, w, h)};
}

// Negative room, possible on a tiny chart, counts as none. The whole text is kept beside the
// shortened one.
ChartTitle FittedTitle(const QFontMetrics& metrics, const QRect& area, int room, const QString& text) {
  return {area, metrics.elidedText(text, Qt::ElideRight, std::max(0, room)), text};
}

}  // namespace

QFont ChartLabelFont() {
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(11);
  return font;
}

// From the left edge inwards come the margin, the upright title, another margin, the widest tick
// label (the minimum's, with its minus sign), a gap of 3 and the tick. On the right, half a
// label's width is kept free because the last label is centred under the wall's edge.
QRect ChartWall(const QSize& size) {
  const QFontMetrics title(TitleFont(size));
  const QFontMetrics small(ChartLabelFont());
  const int tickLabelWidth = small.horizontalAdvance(TickText(kAxisMinimum));
  const int left = kMargin + title.height() + kMargin + tickLabelWidth + 3 + kTickLength;
  const int top = 4 + 2 * title.height() + kMargin;
  const int bottom = size.height() - (kMargin + title.height() + 4 + small.height() + 1 + kTickLength);
  const int right = size.width() - 2 * kMargin - tickLabelWidth / 2;
  return QRect(QPoint(left, top), QPoint(right, bottom));
}

QPoint ChartPixel(const QRect& wall, double x, double y) {
  // Pixel rows grow downwards, so the y axis runs from the wall's bottom to its top.
  return QPoint(MapToAxis(x, wall.left(), wall.right()), MapToAxis(y, wall.bottom(), wall.top()));
}

void PaintChartFrame(QPainter& painter, const QSize& size, const QRect& wall, const QString& titleLine,
                     const QString& subjectLine, const QString& bottomTitle, const QString& leftTitle) {
  painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
  const QFontMetrics small(ChartLabelFont());
  painter.setFont(ChartLabelFont());
  for (int i = 0; i < TickCount(); ++i) {
    const double value = TickValue(i);
    // One call with the value as both x and y gives the column of the vertical line and the row of
    // the horizontal one.
    const QPoint at = ChartPixel(wall, value, value);
    // The exact comparison holds because multiples of 0.5 have no rounding error in a double: tick
    // 7 is -3.5 + 3.5 = 0.
    painter.setPen(value == 0 ? kZeroLineColor : kGridColor);
    painter.drawLine(at.x(), wall.top() + 1, at.x(), wall.bottom() - 1);
    painter.drawLine(wall.left() + 1, at.y(), wall.right() - 1, at.y());
    painter.setPen(Qt::black);
    painter.drawLine(at.x(), wall.bottom(), at.x(), wall.bottom() + kTickLength);
    painter.drawLine(wall.left() - kTickLength, at.y(), wall.left(), at.y());
    const QString text = TickText(value);
    painter.drawText(QRect(at.x() - 30, wall.bottom() + kTickLength + 1, 60, small.height()), Qt::AlignHCenter, text);
    painter.drawText(QRect(0, at.y() - small.height() / 2, wall.left() - kTickLength - 3, small.height()),
                     Qt::AlignRight | Qt::AlignVCenter, text);
  }
  painter.setPen(Qt::black);
  painter.setBrush(Qt::NoBrush);
  // Drawn after the grid so that the frame covers the grey lines at -3.5 and 3.5. A one-pixel pen
  // draws a rectangle one pixel wider and higher than its size, hence the -1.
  painter.drawRect(wall.adjusted(0, 0, -1, -1));

  const ChartTitles titles = LayoutChartTitles(size, wall, titleLine, subjectLine, bottomTitle, leftTitle);
  painter.setFont(TitleFont(size));
  const int line = QFontMetrics(painter.font()).height();
  painter.drawText(QRect(0, size.height() - kMargin - line, size.width(), line), Qt::AlignHCenter,
                   titles[kBottomTitle].Shown);
  // The left title reads upwards along the axis.
  painter.save();
  // After the turn, x runs up the chart and y to the right: the text is centred on the wall's
  // middle row and its line fills the columns from kMargin on, the ones ChartWall leaves free.
  painter.translate(kMargin, wall.center().y());
  painter.rotate(-90);
  painter.drawText(QRect(-size.height() / 2, 0, size.height(), line), Qt::AlignHCenter, titles[kLeftTitle].Shown);
  painter.restore();
  painter.setPen(kTitleColor);
  painter.drawText(QRect(0, 4, size.width(), line), Qt::AlignHCenter | Qt::AlignVCenter, titles[kTitleLine].Shown);
  painter.drawText(QRect(0, 4 + line, size.width(), line), Qt::AlignHCenter | Qt::AlignVCenter,
                   titles[kSubjectLine].Shown);
}

ChartTitles LayoutChartTitles(const QSize& size, const QRect& wall, const QString& titleLine,
                              const QString& subjectLine, const QString& bottomTitle, const QString& leftTitle) {
  const QFontMetrics metrics(TitleFont(size));
  const int line = metrics.height();
  const int across = size.width() - 2 * kMargin;
  ChartTitles titles;
  titles[kTitleLine] = FittedTitle(metrics, QRect(kMargin, 4, across, line), across, titleLine);
  titles[kSubjectLine] = FittedTitle(metrics, QRect(kMargin, 4 + line, across, line), across, subjectLine);
  titles[kBottomTitle] =
      FittedTitle(metrics, QRect(kMargin, size.height() - kMargin - line, across, line), across, bottomTitle);
  // Centred on the wall's middle: as long as the nearer chart edge allows.
  const int centre = wall.center().y();
  // With the middle at row 300 of 651 the nearer edge is 300 away: 600 less two margins gives 588,
  // from row 6 to 594.
  const int along = 2 * std::min(centre, size.height() - centre) - 2 * kMargin;
  titles[kLeftTitle] = FittedTitle(metrics, QRect(kMargin, centre - along / 2, line, along), along, leftTitle);
  return titles;
}

// `covered` counts the points and labels a place touches, not the area hidden. Text centred in the
// box has 3 pixels free at each side and 1 above and below.
QRect PlaceChartLabel(const QSize& size, const QString& text, QPoint centre, const std::vector<QRectF>& points,
                      const std::vector<QRect>& placed) {
  const QFontMetrics small(ChartLabelFont());
  const QSize box(small.horizontalAdvance(text) + 6, small.height() + 2);
  const QRect chartArea(QPoint(0, 0), size);
  QRect best;
  int bestCovered = -1;
  for (const QRect& candidate : MarkCandidates(box, centre.x(), centre.y())) {
    if (!chartArea.contains(candidate)) continue;
    int covered = 0;
    for (const QRectF& point : points) {
      // For the factor chart's points this is the painted 9 x 9 square with one pixel around it,
      // up to 5 pixels from the centre. The label gap of 6 therefore just clears the label's own
      // point.
      covered += candidate.intersects(point.toRect().adjusted(-1, -1, 2, 2)) ? 1 : 0;
    }
    for (const QRect& mark : placed) covered += candidate.intersects(mark) ? 1 : 0;
    // Strictly less, so that a tie keeps the earlier, preferred place.
    if (bestCovered < 0 || covered < bestCovered) {
      best = candidate;
      bestCovered = covered;
    }
    if (covered == 0) break;
  }
  if (bestCovered < 0) {  // a chart too small for any place: keep it at the point
    best = MarkCandidates(box, centre.x(), centre.y()).front();
  }
  return best;
}

void PaintChartLabels(QPainter& painter, const std::vector<QRect>& boxes,
                      const std::array<ChartPoint, kConceptCount>& points) {
  // Stops at the shorter of the two, so a chart laid out without points, and so without boxes,
  // draws no labels.
  for (size_t p = 0; p < boxes.size() && p < points.size(); ++p) {
    if (!boxes[p].isEmpty()) PaintChartLabel(painter, boxes[p], points[p].Label);
  }
}

// The image starts with undefined pixels: `paint` must cover all of it, as PaintChartFrame does
// with its white ground.
QImage ChartImage(const QSize& size, const std::function<void(QPainter& painter)>& paint) {
  QImage image(size, QImage::Format_RGB32);
  QPainter painter(&image);
  paint(painter);
  return image;
}

// Leaves the painter's font, pen and brush changed; a caller that needs the old ones must save and
// restore them.
void PaintChartLabel(QPainter& painter, const QRect& box, const QString& text) {
  painter.setFont(ChartLabelFont());
  painter.fillRect(box, kMarkBackground);
  painter.setPen(Qt::black);
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(box.adjusted(0, 0, -1, -1));
  painter.drawText(box, Qt::AlignCenter, text);
}

}  // namespace polvec
