/*
 * Draws each column head as a level number above two texts turned upwards, the pole of 7 to the
 * left of the pole of 1. sizeHint() reserves the height the longest text needs, and paintSection()
 * divides that height with matching margins, so the two must change together.
 */
#include "app/collect/ScaleHeader.h"

#include <QPainter>

#include "model/QuestionnaireTables.h"

namespace {

QString Line(int k, int rating) {
  return QStringLiteral("%1 %2").arg(rating).arg(
      QString::fromUtf8(rating == 7 ? polvec::PoleOfSeven(k) : polvec::PoleOfOne(k)));
}

}  // namespace

ScaleHeader::ScaleHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
  setSectionsClickable(false);
  setHighlightSections(true);
  // Room for the two turned lines side by side, plus 6 pixels.
  setMinimumSectionSize(fontMetrics().height() * 2 + 6);
}

QSize ScaleHeader::sizeHint() const {
  int widest = 0;
  for (int k = 1; k <= polvec::kScaleCount; ++k)
    widest =
        std::max({widest, fontMetrics().horizontalAdvance(Line(k, 7)), fontMetrics().horizontalAdvance(Line(k, 1))});
  const QSize base = QHeaderView::sizeHint();
  // paintSection() takes one line height and 10 pixels away again, which leaves the longest text 6
  // pixels to spare.
  return {base.width(), widest + fontMetrics().height() + 16};
}

void ScaleHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
  // The frame and background as the style draws them, without text.
  QStyleOptionHeader option;
  initStyleOption(&option);
  option.rect = rect;
  option.section = logicalIndex;
  option.text.clear();
  // The current column gets the style's "on" look; a header without a selection model has none.
  if (selectionModel() && selectionModel()->currentIndex().column() == logicalIndex) option.state |= QStyle::State_On;
  painter->save();
  style()->drawControl(QStyle::CE_Header, &option, painter, this);
  painter->restore();

  const int k = logicalIndex + 1;
  const int lineHeight = fontMetrics().height();
  painter->save();
  painter->setClipRect(rect);
  // The number on top, level; the poles below, upwards: 7 in the left line.
  const QRect number(rect.left(), rect.top() + 2, rect.width(), lineHeight);
  QFont bold = font();
  bold.setBold(true);
  painter->setFont(bold);
  painter->drawText(number, Qt::AlignCenter, QString::number(k));
  painter->setFont(font());
  const QRect poles = rect.adjusted(0, lineHeight + 6, 0, -4);
  painter->translate(poles.left(), poles.bottom());
  painter->rotate(-90);
  // Rotated: x runs up the column, y across it.
  const int across = poles.width();
  // Centres the pair of lines: 40 pixels across with 16 pixel lines gives 4. A narrower section
  // starts at 0.
  const int top = std::max(0, (across - 2 * lineHeight) / 2);
  painter->drawText(QRect(0, top, poles.height(), lineHeight), Qt::AlignLeft | Qt::AlignVCenter, Line(k, 7));
  painter->drawText(QRect(0, top + lineHeight, poles.height(), lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                    Line(k, 1));
  painter->restore();
}
