/*
 * Holds the factor chart's data: a plane's concept points sorted by X, their marks and the titles.
 * FactorChart::plot has PlotFactorPlane build the points and then takes the axis titles from the
 * same factor pair. A position here is an index in that sorted order, not a concept number, and
 * the drawn rectangles given to HitTestPoints follow it too.
 */
#include "chart/FactorChart.h"

#include <stdexcept>
#include <string>

namespace polvec {
namespace {

// Checked decides whether MarkText yields a label. Unchecking the point later hides the label but
// leaves the colour.
void MarkExtreme(ChartPoint& point) {
  point.Checked = true;
  point.Color = kExtremePointColor;
}

}  // namespace

QString FactorAxisTitle(int factor) {
  switch (factor) {
    case 0: return QStringLiteral("[1] Фактор оценки (ценности): \"Плохой - Хороший\"");
    case 1: return QStringLiteral("[2] Фактор силы (потенции): \"Слабый - Сильный\"");
    case 2: return QStringLiteral("[3] Фактор активности (динамичности): \"Пассивный - Активный\"");
    default: throw std::out_of_range("factor " + std::to_string(factor));
  }
}

std::array<ChartPoint, kConceptCount> PlotFactorPlane(int pair, const ConceptFactorTable& normalizedScores) {
  const FactorPair& axes = FactorPairOf(pair);
  std::array<ChartPoint, kConceptCount> points{};
  int count = 0;
  for (int n = 1; n <= kConceptCount; ++n) {
    const auto& scores = normalizedScores[static_cast<size_t>(n - 1)];
    ChartPoint point;
    point.Concept = n;
    point.X = scores[static_cast<size_t>(axes.XFactor)];
    point.Y = scores[static_cast<size_t>(axes.YFactor)];
    point.Label = QString::fromStdString(ConceptLabel(n));
    // After every point whose X is less than or equal: ties keep concept order.
    int at = count;
    // Insertion from the right while larger X values move up one place. X values 1.0, 0.5, 1.0 for
    // concepts 1, 2, 3 end in the order 2, 1, 3.
    while (at > 0 && points[static_cast<size_t>(at - 1)].X > point.X) {
      points[static_cast<size_t>(at)] = points[static_cast<size_t>(at - 1)];
      --at;
    }
    points[static_cast<size_t>(at)] = point;
    ++count;
  }
  // X pass, then Y pass; a point extreme on both is simply marked twice.
  for (ChartPoint& point : points) {
    if (IsExtremeScore(point.X)) MarkExtreme(point);
  }
  for (ChartPoint& point : points) {
    if (IsExtremeScore(point.Y)) MarkExtreme(point);
  }
  return points;
}

QString MarkText(const ChartPoint& point) { return point.Checked ? point.Label : QString(); }

int HitTestPoints(const std::vector<QRectF>& drawnRects, const QPointF& position) {
  for (size_t p = 0; p < drawnRects.size(); ++p) {
    const QRectF& r = drawnRects[p];
    // Edges count as inside: the rectangle is what was filled, pixel for pixel.
    if (position.x() >= r.left() && position.x() <= r.right() && position.y() >= r.top() &&
        position.y() <= r.bottom()) {
      return static_cast<int>(p);
    }
  }
  // -1 tells the caller that no point was hit, since 0 is a valid position.
  return -1;
}

FactorChart::FactorChart()
    : subjectLine_(kInitialSubjectLine),
      bottomTitle_(QStringLiteral("Фактор Оценки (Ценности)")),
      leftTitle_(QStringLiteral("Фактор Силы (Активности)")) {}

bool FactorChart::plot(int pair, const ConceptFactorTable& normalizedScores) {
  // Pairs count from 1. A refused pair leaves the previous plot and titles untouched.
  if (pair < 1 || pair > kFactorPairCount) return false;
  const FactorPair& axes = FactorPairOf(pair);
  // Replaces every point, so marks set or toggled by hand since the last plot give way to the
  // extreme scores' own.
  points_ = PlotFactorPlane(pair, normalizedScores);
  bottomTitle_ = FactorAxisTitle(axes.XFactor);
  leftTitle_ = FactorAxisTitle(axes.YFactor);
  pair_ = pair;
  return true;
}

void FactorChart::setChecked(int position, bool checked) {
  // at() throws std::out_of_range for a bad position; a negative one becomes a huge index and
  // throws as well.
  points_.at(static_cast<size_t>(position)).Checked = checked;
}

void FactorChart::toggleChecked(int position) {
  ChartPoint& point = points_.at(static_cast<size_t>(position));
  point.Checked = !point.Checked;
}

}  // namespace polvec
