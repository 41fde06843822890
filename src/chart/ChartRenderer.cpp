#include "ChartRenderer.h"

#include <QFont>
#include <QFontMetrics>
#include <algorithm>
#include <cmath>

#include "UserLocale.h"

namespace polvec {
namespace {

constexpr int kPointHalfSize = 4;  // a point is a 9 x 9 pixel square
constexpr int kTickLength = 4;
constexpr int kMargin = 6;
constexpr double kTickStep = 0.5;
const QColor kTitleColor(128, 0, 0);  // maroon
const QColor kGridColor(224, 224, 224);
const QColor kZeroLineColor(160, 160, 160);
const QColor kMarkBackground(255, 255, 204);

QFont TitleFont() {
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(16);
  font.setBold(true);
  return font;
}

QFont SmallFont() {
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(11);
  return font;
}

QString TickText(double value) {
  if (value == std::floor(value)) return QString::number(static_cast<int>(value));
  QString text = QString::number(value, 'f', 1);
  text.replace(QLatin1Char('.'), QString::fromStdString(UserDecimalSeparator()));
  return text;
}

int TickCount() { return static_cast<int>(std::lround((kAxisMaximum - kAxisMinimum) / kTickStep)) + 1; }
double TickValue(int i) { return kAxisMinimum + i * kTickStep; }

// Pixel column or row of a score along one axis of the wall.
int MapToAxis(double value, int from, int to) {
  const double v = std::clamp(value, kAxisMinimum, kAxisMaximum);
  return static_cast<int>(std::lround(from + (v - kAxisMinimum) / (kAxisMaximum - kAxisMinimum) * (to - from)));
}

int XPixel(const QRect& wall, double x) { return MapToAxis(x, wall.left(), wall.right()); }
int YPixel(const QRect& wall, double y) { return MapToAxis(y, wall.bottom(), wall.top()); }

// The places a label may take beside its point, in order of preference: above,
// below, right, left, then the four corners.
std::vector<QRect> MarkCandidates(const QSize& box, int cx, int cy) {
  const int w = box.width();
  const int h = box.height();
  const int gap = kPointHalfSize + 2;
  const int above = cy - gap - h;
  const int below = cy + gap;
  return {QRect(cx - w / 2, above, w, h),    QRect(cx - w / 2, below, w, h),
          QRect(cx + gap, cy - h / 2, w, h), QRect(cx - gap - w, cy - h / 2, w, h),
          QRect(cx + 2, above, w, h),        QRect(cx - 2 - w, above, w, h),
          QRect(cx + 2, below, w, h),        QRect(cx - 2 - w, below, w, h)};
}

// A label goes to the first place beside its point that stays inside the chart
// and covers no other point and no label placed before; when every place
// covers something, to the one that covers least.
QRect PlaceMark(const QSize& size, const QSize& box, int cx, int cy, const std::vector<QRectF>& points,
                const std::vector<QRect>& placed) {
  const QRect chartArea(QPoint(0, 0), size);
  QRect best;
  int bestCovered = -1;
  for (const QRect& candidate : MarkCandidates(box, cx, cy)) {
    if (!chartArea.contains(candidate)) continue;
    int covered = 0;
    for (const QRectF& point : points) {
      covered += candidate.intersects(point.toRect().adjusted(-1, -1, 2, 2)) ? 1 : 0;
    }
    for (const QRect& mark : placed) covered += candidate.intersects(mark) ? 1 : 0;
    if (bestCovered < 0 || covered < bestCovered) {
      best = candidate;
      bestCovered = covered;
    }
    if (covered == 0) break;
  }
  if (bestCovered < 0) {  // a chart too small for any place: keep it at the point
    best = MarkCandidates(box, cx, cy).front();
  }
  return best;
}

void PaintTitle(QPainter& painter, const QSize& size, const FactorChart& chart) {
  painter.setFont(TitleFont());
  painter.setPen(kTitleColor);
  const int line = QFontMetrics(TitleFont()).height();
  painter.drawText(QRect(0, 4, size.width(), line), Qt::AlignHCenter | Qt::AlignVCenter, FactorChart::kTitleFirstLine);
  painter.drawText(QRect(0, 4 + line, size.width(), line), Qt::AlignHCenter | Qt::AlignVCenter, chart.subjectLine());
}

void PaintAxes(QPainter& painter, const QSize& size, const QRect& wall, const FactorChart& chart) {
  const QFontMetrics small(SmallFont());
  painter.setFont(SmallFont());
  for (int i = 0; i < TickCount(); ++i) {
    const double value = TickValue(i);
    const int x = XPixel(wall, value);
    const int y = YPixel(wall, value);
    painter.setPen(value == 0 ? kZeroLineColor : kGridColor);
    painter.drawLine(x, wall.top() + 1, x, wall.bottom() - 1);
    painter.drawLine(wall.left() + 1, y, wall.right() - 1, y);
    painter.setPen(Qt::black);
    painter.drawLine(x, wall.bottom(), x, wall.bottom() + kTickLength);
    painter.drawLine(wall.left() - kTickLength, y, wall.left(), y);
    const QString text = TickText(value);
    painter.drawText(QRect(x - 30, wall.bottom() + kTickLength + 1, 60, small.height()), Qt::AlignHCenter, text);
    painter.drawText(QRect(0, y - small.height() / 2, wall.left() - kTickLength - 3, small.height()),
                     Qt::AlignRight | Qt::AlignVCenter, text);
  }
  painter.setPen(Qt::black);
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(wall.adjusted(0, 0, -1, -1));

  painter.setFont(TitleFont());
  const int line = QFontMetrics(TitleFont()).height();
  painter.drawText(QRect(0, size.height() - kMargin - line, size.width(), line), Qt::AlignHCenter,
                   chart.bottomAxisTitle());
  // The left title reads upwards along the axis.
  painter.save();
  painter.translate(kMargin, wall.center().y());
  painter.rotate(-90);
  painter.drawText(QRect(-size.height() / 2, 0, size.height(), line), Qt::AlignHCenter, chart.leftAxisTitle());
  painter.restore();
}

}  // namespace

ChartGeometry LayoutFactorChart(const QSize& size, const FactorChart& chart) {
  const QFontMetrics title(TitleFont());
  const QFontMetrics small(SmallFont());
  const int tickLabelWidth = small.horizontalAdvance(TickText(kAxisMinimum));
  const int left = kMargin + title.height() + kMargin + tickLabelWidth + 3 + kTickLength;
  const int top = 4 + 2 * title.height() + kMargin;
  const int bottom = size.height() - (kMargin + title.height() + 4 + small.height() + 1 + kTickLength);
  const int right = size.width() - 2 * kMargin - tickLabelWidth / 2;

  ChartGeometry geometry;
  geometry.Wall = QRect(QPoint(left, top), QPoint(right, bottom));
  if (!chart.hasPoints()) return geometry;
  for (const ChartPoint& point : chart.points()) {
    const int cx = XPixel(geometry.Wall, point.X);
    const int cy = YPixel(geometry.Wall, point.Y);
    geometry.PointRects.emplace_back(cx - kPointHalfSize, cy - kPointHalfSize, 2 * kPointHalfSize, 2 * kPointHalfSize);
  }
  std::vector<QRect> placed;
  for (size_t p = 0; p < chart.points().size(); ++p) {
    const QString text = chart.marksVisible() ? MarkText(chart.points()[p]) : QString();
    if (text.isEmpty()) {
      geometry.MarkRects.emplace_back();
      continue;
    }
    const QSize box(small.horizontalAdvance(text) + 6, small.height() + 2);
    const QPoint centre = geometry.PointRects[p].center().toPoint();
    placed.push_back(PlaceMark(size, box, centre.x(), centre.y(), geometry.PointRects, placed));
    geometry.MarkRects.push_back(placed.back());
  }
  return geometry;
}

ChartGeometry PaintFactorChart(QPainter& painter, const QSize& size, const FactorChart& chart) {
  const ChartGeometry geometry = LayoutFactorChart(size, chart);
  painter.save();
  // Crisp one-pixel lines and squares; the text keeps its own smoothing.
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
  PaintAxes(painter, size, geometry.Wall, chart);
  PaintTitle(painter, size, chart);

  const auto& points = chart.points();
  for (size_t p = 0; p < geometry.PointRects.size(); ++p) {
    const QRect square = geometry.PointRects[p].toRect().adjusted(0, 0, 1, 1);
    painter.fillRect(square, QColor::fromRgb(points[p].Color));
  }
  painter.setFont(SmallFont());
  for (size_t p = 0; p < geometry.MarkRects.size(); ++p) {
    const QRect& box = geometry.MarkRects[p];
    if (box.isEmpty()) continue;
    painter.fillRect(box, kMarkBackground);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    painter.drawText(box, Qt::AlignCenter, points[p].Label);
  }
  painter.restore();
  return geometry;
}

QImage RenderFactorChart(const FactorChart& chart, const QSize& size) {
  QImage image(size, QImage::Format_RGB32);
  QPainter painter(&image);
  PaintFactorChart(painter, size, chart);
  return image;
}

}  // namespace polvec
