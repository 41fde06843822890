/*
 * Lays out the overview page in fixed page units and paints it, scaled and centred, into a target
 * of any proportion. LayoutOverviewPage derives the rectangles from constants alone, so the
 * painting code and ProfileMarkCentre agree on positions without sharing state. PaintOverviewPage
 * fills the background first and then calls the header, profile, distance map and summary in turn.
 * These parts change the painter's pen, brush and font freely, and the caller gets its own
 * settings back at the end.
 */
#include "chart/OverviewRenderer.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "chart/OverviewPainting.h"

namespace polvec {
namespace {

using namespace overview;

constexpr double kRowHeight = 16;
constexpr double kLabelWidth = 176;
constexpr double kAxisWidth = 150;
constexpr double kTop = 84;              // below the header
constexpr double kPanelTop = kTop + 18;  // below the panel titles

// Maps a rating linearly onto the axis: on the scale 1..7 a rating of 4 gives 3/6, the middle. It
// does not limit its input, so callers clamp values that could leave the scale.
double AxisX(const QRectF& axis, double rating) {
  return axis.left() + (rating - kLowestRating) / (kHighestRating - kLowestRating) * axis.width();
}

// "●" F1, "□" F2, "△" F3: shapes that tell the factors apart in grey.
void PaintMark(QPainter& painter, int factor, QPointF c, double r) {
  // The brush is cleared first because an earlier mark may have left it filled; just F1 is solid.
  // Pen and brush stay changed on return, so text drawn afterwards needs its pen set again.
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(FactorColor(factor), 1.6));
  if (factor == 0) {
    painter.setBrush(FactorColor(0));
    painter.drawEllipse(c, r, r);
  } else if (factor == 1) {
    painter.drawRect(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r));
  } else {
    QPainterPath triangle;
    // The tip lies 1.15 r above the centre and the base 0.85 r below, so the triangle is 2 r high
    // like the square.
    triangle.moveTo(c.x(), c.y() - r * 1.15);
    triangle.lineTo(c.x() + r * 1.1, c.y() + r * 0.85);
    triangle.lineTo(c.x() - r * 1.1, c.y() + r * 0.85);
    triangle.closeSubpath();
    painter.drawPath(triangle);
  }
}

const QColor kShiftColor(0x50, 0x50, 0x50);

// A's F1 as a hollow circle and an arrow from it to B's F1.
void PaintShift(QPainter& painter, const OverviewPage& page, const QRectF& axis, int row) {
  // Needs page.A to be set. The row is one of B's profile, so A's mean has to be looked up by the
  // row's concept, not by the row number.
  const ProfileRow& r = page.Profile[static_cast<size_t>(row)];
  const QPointF b = ProfileMarkCentre(page, row, 0);
  const double rating = page.A->Mean[ConceptIndex(r.Concept)][0];
  // Clamped in the same way as B's mark, so both ends of the arrow stay on the axis.
  const QPointF a(AxisX(axis, std::clamp(rating, double(kLowestRating), double(kHighestRating))), b.y());
  painter.setPen(QPen(kShiftColor, 1.4));
  painter.setBrush(Qt::NoBrush);
  painter.drawEllipse(a, 4.2, 4.2);
  const double length = b.x() - a.x();
  // The circle takes 4.2 at one end and the tip stops 5 short at the other, together 9.2, so below
  // 10 hardly any shaft would remain.
  if (std::abs(length) < 10) return;  // no room for an arrow between the marks
  const double dir = length > 0 ? 1 : -1;
  // Ends the arrow outside B's mark, whose radius is 4.2; the marks are painted later and would
  // cover a tip at the centre.
  const QPointF tip(b.x() - dir * 5, b.y());
  painter.drawLine(QPointF(a.x() + dir * 4.2, a.y()), tip);
  painter.setBrush(kShiftColor);
  const QPointF head[] = {tip, QPointF(tip.x() - dir * 5, tip.y() - 3), QPointF(tip.x() - dir * 5, tip.y() + 3)};
  painter.drawPolygon(head, 3);
}

// Turns the sign bits into short tags in a fixed order, joined by spaces: 5 gives "↑ SD" and 0 an
// empty text. The legend under the profile explains the same tags, so the two must change
// together.
QString SignTags(unsigned signs) {
  QStringList tags;
  if (signs & kHighValueSign) tags << QStringLiteral("↑");
  if (signs & kLowValueSign) tags << QStringLiteral("↓");
  if (signs & kWideSpreadSign) tags << QStringLiteral("SD");
  if (signs & kUniformSign) tags << QStringLiteral("=");
  return tags.join(u' ');
}

void PaintHeader(QPainter& painter, const OverviewPage& page) {
  painter.setPen(Qt::black);
  painter.setFont(PageFont(17, true));
  painter.drawText(QRectF(kMargin, kMargin - 4, kOverviewPageSize.width() - 2 * kMargin, 24),
                   Qt::AlignLeft | Qt::AlignVCenter,
                   page.Group ? QStringLiteral("Обзор группы: ценности, близость понятий, признаки")
                              : QStringLiteral("Обзор результатов: ценности, близость понятий, надежность"));
  // The texts go into one arg call, which fills all places in a single pass; with chained calls a
  // "%2" inside a name would be replaced as well.
  QString line = QStringLiteral("Код: %1    ФИО: %2    Дата теста: %3").arg(page.Code, page.FullName, page.TestDate);
  if (page.Group) line = QStringLiteral("%1    %2    %3").arg(page.Code, page.FullName, page.TestDate);
  // Checked last, so a comparison's line replaces whichever line was chosen before.
  if (page.A) {
    line = QStringLiteral("A: %1 %2 (%3)    B: %4 %5 (%6)")
               .arg(page.A->Code, page.A->FullName, page.A->TestDate, page.Code, page.FullName, page.TestDate);
  }
  painter.setFont(PageFont(13, false));
  const QRectF area(kMargin, kMargin + 22, kOverviewPageSize.width() - 2 * kMargin, 20);
  // Long names are shortened to the page width instead of running past the margin.
  painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetricsF(painter.font()).elidedText(line, Qt::ElideRight, area.width()));
  painter.setPen(QPen(QColor(0x60, 0x60, 0x60), 1));
  painter.drawLine(QPointF(kMargin, kTop - 12), QPointF(kOverviewPageSize.width() - kMargin, kTop - 12));
}

// Paints in layers: row bands and texts, then the scale lines, the arrows from A, the whiskers and
// finally the marks, so that no mark is hidden by a line. The legend of marks and tags follows
// below the axis.
void PaintProfile(QPainter& painter, const OverviewPage& page, const OverviewGeometry& g) {
  painter.setPen(Qt::black);
  painter.setFont(PageFont(12, true));
  const QString title = page.A ? QStringLiteral("Профиль B по факторам (по убыванию F1 у B), стрелка от F1 у A")
                        : page.Group ? QStringLiteral("Профиль группы: средние по испытуемым, F1 ± SD")
                                     : QStringLiteral("Профиль по факторам (понятия по убыванию F1)");
  painter.drawText(QPointF(kMargin, kTop + 6), title);
  const QRectF& rows = g.ProfileRows;
  const QRectF& axis = g.ProfileAxis;
  const QFont plain = PageFont(11, false);
  const QFont bold = PageFont(11, true);
  for (int row = 0; row < kConceptCount; ++row) {
    const ProfileRow& r = page.Profile[static_cast<size_t>(row)];
    const QRectF band(rows.left(), rows.top() + row * kRowHeight, rows.width(), kRowHeight);
    // Highlighting takes precedence over the grey of odd rows, so a highlighted row looks the same
    // at any position.
    if (r.highlighted())
      painter.fillRect(band, kHighlightBand);
    else if (row % 2 == 1)
      painter.fillRect(band, QColor(0xF3, 0xF3, 0xF3));
    painter.setFont(r.highlighted() ? bold : plain);
    painter.setPen(Qt::black);
    const QRectF label(band.left() + 2, band.top(), kLabelWidth - 4, band.height());
    painter.drawText(label, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetricsF(painter.font()).elidedText(ConceptText(r.Concept), Qt::ElideRight, label.width()));
    painter.drawText(QRectF(axis.right() + 6, band.top(), 32, band.height()), Qt::AlignRight | Qt::AlignVCenter,
                     page.MeanText[ConceptIndex(r.Concept)]);
    painter.drawText(QRectF(axis.right() + 42, band.top(), rows.right() - axis.right() - 42, band.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, SignTags(r.Signs));
  }
  // The scale: a line at every point, the neutral 4 stronger.
  for (int v = kLowestRating; v <= kHighestRating; ++v) {
    const double x = AxisX(axis, v);
    painter.setPen(v == kNeutralRating ? QPen(Qt::black, 1.4, Qt::DashLine) : QPen(QColor(0xB0, 0xB0, 0xB0), 0.8));
    painter.drawLine(QPointF(x, axis.top()), QPointF(x, axis.bottom()));
    painter.setPen(Qt::black);
    painter.setFont(PageFont(11, v == kNeutralRating));
    painter.drawText(QRectF(x - 10, axis.bottom() + 2, 20, 14), Qt::AlignCenter, QString::number(v));
  }
  // Smooth edges are wanted for the circles, triangles and arrows; the hint is switched off again
  // before the legend's texts.
  painter.setRenderHint(QPainter::Antialiasing, true);
  if (page.A) {
    for (int row = 0; row < kConceptCount; ++row) PaintShift(painter, page, axis, row);
  }
  // A group's F1 spread over its subjects as a whisker.
  painter.setPen(QPen(FactorColor(0), 1.2));
  for (int row = 0; row < kConceptCount; ++row) {
    const ProfileRow& r = page.Profile[static_cast<size_t>(row)];
    // Without a spread there is no whisker, which is the case for a subject and for a group of
    // one.
    if (!r.SD[0]) continue;
    const double y = ProfileMarkCentre(page, row, 0).y();
    // Each end is limited to the scale on its own: a mean of 6.5 with an SD of 0.8 runs from 5.7
    // to 7, not to 7.3, so a whisker can look uneven.
    const auto x = [&](double v) { return AxisX(axis, std::clamp(v, double(kLowestRating), double(kHighestRating))); };
    painter.drawLine(QPointF(x(r.Mean[0] - *r.SD[0]), y), QPointF(x(r.Mean[0] + *r.SD[0]), y));
  }
  // Within a row F1 is painted first. It is the one filled mark, so the hollow F2 and F3 stay
  // visible on top of it when the means coincide.
  for (int row = 0; row < kConceptCount; ++row) {
    for (int f = 0; f < kFactorCount; ++f) PaintMark(painter, f, ProfileMarkCentre(page, row, f), 4.2);
  }
  painter.setRenderHint(QPainter::Antialiasing, false);
  // The legend of the marks and tags.
  double x = rows.left();
  const double y = axis.bottom() + 30;
  painter.setFont(PageFont(11, false));
  const QString names[kFactorCount] = {QStringLiteral("F1 Ценность"), QStringLiteral("F2 Потенция"),
                                       QStringLiteral("F3 Активность")};
  for (int f = 0; f < kFactorCount; ++f) {
    painter.setRenderHint(QPainter::Antialiasing, true);
    PaintMark(painter, f, QPointF(x + 6, y), 4.2);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::black);
    painter.drawText(QPointF(x + 15, y + 4), names[f]);
    // Advances by the measured width of the name, so the next entry, including the circle for A,
    // starts clear of it.
    x += 20 + QFontMetricsF(painter.font()).horizontalAdvance(names[f]) + 14;
  }
  if (page.A) {
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(kShiftColor, 1.4));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(x + 6, y), 4.2, 4.2);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::black);
    painter.drawText(QPointF(x + 15, y + 4), QStringLiteral("F1 у A"));
  }
  if (page.Group) return;  // a group's rows are not highlighted
  painter.fillRect(QRectF(rows.left(), y + 12, 14, 12), kHighlightBand);
  painter.drawText(QRectF(rows.left() + 18, y + 10, rows.width() - 18, 32), Qt::AlignLeft | Qt::TextWordWrap,
                   QStringLiteral("выделены: ↑ ↓ крайние оценки F1 (|z|>2), SD - разброс >1.5 по двум и более "
                                  "факторам, = - все оценки одинаковые"));
}

// Paints the two lists of concepts side by side under the profile and the notes under the map. The
// notes vary in height, so their position is carried along in y, while the lists have fixed lines
// of 14.
void PaintSummary(QPainter& painter, const OverviewPage& page, const OverviewGeometry& g) {
  const double left = kMargin;
  const double top = g.ProfileAxis.bottom() + 78;
  const double half = (g.ProfileRows.width() - 8) / 2;
  // The lists refer to the page's arrays without copying them, which holds because the page
  // outlives this call.
  const struct {
    QString title;
    const std::array<int, kOverviewListed>& concepts;
  } lists[] = {{QStringLiteral("Пять наиболее ценных"), page.Highest},
               {QStringLiteral("Пять наименее ценных"), page.Lowest}};
  for (int l = 0; l < 2; ++l) {
    const double x = left + l * (half + 8);
    painter.setPen(Qt::black);
    painter.setFont(PageFont(11, true));
    painter.drawText(QPointF(x, top), lists[l].title);
    painter.setFont(PageFont(11, false));
    for (int i = 0; i < kOverviewListed; ++i) {
      const int n = lists[l].concepts[static_cast<size_t>(i)];
      const QString text = page.MeanText[ConceptIndex(n)] + QStringLiteral("  ") + ConceptText(n);
      painter.drawText(QRectF(x, top + 4 + i * 14, half, 14), Qt::AlignLeft | Qt::AlignVCenter,
                       QFontMetricsF(painter.font()).elidedText(text, Qt::ElideRight, half));
    }
  }
  // The warning signs under the map, in the report's words.
  const QRectF area(g.Dendrogram.left(), g.Legend.bottom() + 34, 0, 0);
  double y = area.top();
  const double width = kOverviewPageSize.width() - kMargin - area.left();
  painter.setFont(PageFont(12, true));
  painter.drawText(QPointF(area.left(), y), page.Group
                                                ? QStringLiteral("Испытуемые с признаками, отмеченными в их отчетах")
                                                : QStringLiteral("Надежность и достоверность оценок"));
  y += 6;
  const double bottom = kOverviewPageSize.height() - kMargin;
  constexpr double kLine = 15;
  for (size_t i = 0; i < page.Notes.size(); ++i) {
    const OverviewNote& note = page.Notes[i];
    // What does not fit the page (a subject with many uniform concepts) is left to the report.
    if (i + 1 < page.Notes.size() && y + 2 * kLine > bottom) {
      painter.setFont(PageFont(11, false));
      // The count includes the current note, which is not painted either: stopping at index 7 of
      // 10 reports 3.
      painter.drawText(QRectF(area.left(), y, width, kLine), Qt::AlignLeft | Qt::AlignVCenter,
                       QStringLiteral("... ещё строк: %1 (полностью в отчете)").arg(page.Notes.size() - i));
      break;
    }
    // PaintWrapped reads its text as HTML, so both parts are escaped; a '<' in a condition would
    // otherwise be taken for the start of a tag.
    const QString html =
        note.Condition.isEmpty()
            ? note.Text.toHtmlEscaped()
            : QStringLiteral("<b>%1</b>%2").arg(note.Condition.toHtmlEscaped(), note.Text.toHtmlEscaped());
    y += PaintWrapped(painter, QRectF(area.left(), y, width, bottom - y), html, 11) + 2;
  }
}

}  // namespace

// Works out the rectangles in page units. The profile hangs on the left margin, the map on the
// right one, and the dendrogram takes the width between them. The rows span 24 to 422 across and
// 102 to 614 down, with the axis from 208 to 342.
OverviewGeometry LayoutOverviewPage() {
  OverviewGeometry g;
  const double rowsWidth = kLabelWidth + kAxisWidth + 72;
  g.ProfileRows = QRectF(kMargin, kPanelTop, rowsWidth, kConceptCount * kRowHeight);
  // Must have the same top and height as the rows, because the marks take x from the axis and y
  // from the rows.
  g.ProfileAxis = QRectF(kMargin + kLabelWidth + 8, kPanelTop, kAxisWidth - 16, kConceptCount * kRowHeight);
  const double cell = 13;
  const double labels = 160;
  // Measured back from the right margin: 160 for the concept names and 32 × 13 = 416 for the map
  // itself.
  const double mapLeft = kOverviewPageSize.width() - kMargin - labels - kConceptCount * cell;
  // Width and height must stay equal, since PaintDistanceMap derives the cell size from the width.
  // The 30 above it leave room for two lines of column numbers.
  g.Map = QRectF(mapLeft, kPanelTop + 30, kConceptCount * cell, kConceptCount * cell);
  g.Dendrogram =
      QRectF(g.ProfileRows.right() + 22, g.Map.top(), mapLeft - 4 - g.ProfileRows.right() - 22, g.Map.height());
  g.Legend = QRectF(g.Map.left(), g.Map.bottom() + 26, g.Map.width(), 12);
  return g;
}

// Gives the centre of a mark in page units, before PaintOverviewPage's scaling. Row 0 with a mean
// of 4 lies at (275, 110). A mean outside the scale, such as the 0 of a group's missing value, is
// drawn on the nearest end of the axis.
QPointF ProfileMarkCentre(const OverviewPage& page, int row, int factor) {
  const OverviewGeometry g = LayoutOverviewPage();
  const double rating = page.Profile[static_cast<size_t>(row)].Mean[static_cast<size_t>(factor)];
  return {AxisX(g.ProfileAxis, std::clamp(rating, double(kLowestRating), double(kHighestRating))),
          g.ProfileRows.top() + (row + 0.5) * kRowHeight};
}

// Fits the whole page into the given size without distorting it: the smaller of the two ratios is
// the scale, and the space left in the other direction is split evenly.
void PaintOverviewPage(QPainter& painter, const QSize& size, const OverviewPage& page) {
  painter.save();
  const double scale =
      std::min(size.width() / double(kOverviewPageSize.width()), size.height() / double(kOverviewPageSize.height()));
  // Has to come before the scaling, because the offset is in the target's units, not in page
  // units.
  painter.translate((size.width() - kOverviewPageSize.width() * scale) / 2,
                    (size.height() - kOverviewPageSize.height() * scale) / 2);
  painter.scale(scale, scale);
  // Whitens the page area alone; the strips beside a page of other proportions keep what the
  // target already shows.
  painter.fillRect(QRectF(QPointF(0, 0), QSizeF(kOverviewPageSize)), Qt::white);
  const OverviewGeometry g = LayoutOverviewPage();
  PaintHeader(painter, page);
  PaintProfile(painter, page, g);
  PaintDistanceMap(painter, page, g);
  PaintSummary(painter, page, g);
  painter.restore();
}

}  // namespace polvec
