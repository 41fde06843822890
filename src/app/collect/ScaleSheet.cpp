/*
 * Paints all scales of a page in one widget and turns keys and clicks into positions. layoutRows()
 * derives the geometry from the widget's size, and painting and mouse handling both read it, so
 * what is drawn and what is hit agree. A choice by digit, arrow or click goes through choose(),
 * which stores it, repaints the row and emits chosen(); setPositions() replaces the whole page
 * without a signal.
 */
#include "app/collect/ScaleSheet.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

constexpr int kPositions = polvec::kScalePoints;

// The poles lie in pairs, so row 3 has entries 6 and 7.
QString Pole(int row, bool second) {
  return QString::fromUtf8(polvec::ScalePoles[static_cast<size_t>(2 * row + (second ? 1 : 0))]);
}

}  // namespace

ScaleSheet::ScaleSheet(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("ScaleSheet"));
  setFocusPolicy(Qt::StrongFocus);
  // Qt no longer clears the background, so paintEvent() must fill the whole exposed area itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void ScaleSheet::setPositions(const Positions& positions) {
  positions_ = positions;
  update();
}

// A row still at 0 makes the page incomplete, as does a value outside 1 to 7 given to
// setPositions().
bool ScaleSheet::complete() const {
  return std::all_of(positions_.begin(), positions_.end(), [](int p) { return p >= 1 && p <= kPositions; });
}

void ScaleSheet::setCurrentRow(int row) {
  // Clamping lets callers step past either end: a digit typed in the last row stays there.
  row = std::clamp(row, 0, polvec::kScaleCount - 1);
  if (row == current_) return;
  const int previous = current_;
  current_ = row;
  repaintRow(previous);
  repaintRow(current_);
}

QSize ScaleSheet::sizeHint() const { return {900, polvec::kScaleCount * 30}; }
QSize ScaleSheet::minimumSizeHint() const { return {560, polvec::kScaleCount * 21}; }

void ScaleSheet::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  layoutRows();
}

// At 900 by 540 with a widest pole of 100 pixels: rows are 30 high, the font 15, the poles 130
// wide. The remaining 640 would give cells of 91, but 2.6 row heights limit them to 78. The 94
// pixels left over are split, so the first cell starts at 177.
void ScaleSheet::layoutRows() {
  g_.rowHeight = static_cast<double>(height()) / polvec::kScaleCount;
  g_.fontPixels = std::clamp(static_cast<int>(g_.rowHeight * 0.52), 11, 26);
  QFont f = font();
  f.setPixelSize(g_.fontPixels);
  const QFontMetricsF metrics(f);
  double widest = 0;
  for (const std::string_view pole : polvec::ScalePoles)
    widest = std::max(widest, metrics.horizontalAdvance(QString::fromUtf8(pole)));
  const double pad = g_.fontPixels;
  // Measured in the regular weight; the padding also takes up the extra width of the current row's
  // bold text.
  g_.poleWidth = widest + 2 * pad;
  const double room = std::max(width() - 2 * g_.poleWidth, kPositions * 20.0);
  g_.cellWidth = std::min(room / kPositions, g_.rowHeight * 2.6);
  const double used = 2 * g_.poleWidth + kPositions * g_.cellWidth;
  const double margin = std::max(0.0, (width() - used) / 2);
  g_.poleWidth += margin;  // the poles sit close to their positions
  g_.left = g_.poleWidth;
  g_.radius = std::max(4.0, std::min(g_.rowHeight, g_.cellWidth) * 0.30);
}

QRectF ScaleSheet::rowRect(int row) const { return {0, row * g_.rowHeight, double(width()), g_.rowHeight}; }

// Positions count from 1 and rows from 0, hence minus a half for one and plus a half for the
// other.
QPointF ScaleSheet::centre(int row, int position) const {
  return {g_.left + (position - 0.5) * g_.cellWidth, (row + 0.5) * g_.rowHeight};
}

// Rounded outwards with a pixel above and below, so that smoothed edges leave no traces.
void ScaleSheet::repaintRow(int row) { update(rowRect(row).toAlignedRect().adjusted(0, -1, 0, 1)); }

void ScaleSheet::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor base = palette().color(QPalette::Base);
  const QColor text = palette().color(QPalette::Text);
  const QColor accent(31, 95, 191);
  QFont f = font();
  f.setPixelSize(g_.fontPixels);
  painter.fillRect(event->rect(), base);
  for (int row = 0; row < polvec::kScaleCount; ++row) {
    const QRectF rect = rowRect(row);
    // After a key only the rows touched are drawn again.
    if (!rect.intersects(event->rect())) continue;
    const bool current = row == current_ && hasFocus();
    painter.fillRect(rect, current ? QColor(222, 234, 252) : (row % 2 ? base : base.darker(103)));
    if (current) {
      painter.setPen(QPen(accent, 1.5));
      painter.setBrush(Qt::NoBrush);
      painter.drawRect(rect.adjusted(1, 1, -1, -1));
    }
    const int chosen = positions_[static_cast<size_t>(row)];
    f.setBold(current);
    painter.setFont(f);
    painter.setPen(chosen ? text : text.lighter(100));
    const double pad = g_.fontPixels * 0.8;
    painter.drawText(QRectF(0, rect.top(), g_.left - pad, rect.height()), Qt::AlignRight | Qt::AlignVCenter,
                     Pole(row, false));
    const double right = g_.left + kPositions * g_.cellWidth;
    painter.drawText(QRectF(right + pad, rect.top(), width() - right - pad, rect.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, Pole(row, true));
    // A line joins the positions, so a row reads as one scale.
    painter.setPen(QPen(text.lighter(250), 1));
    // Drawn before the circles, whose filling then hides the line inside them.
    painter.drawLine(centre(row, 1), centre(row, kPositions));
    for (int p = 1; p <= kPositions; ++p) {
      const bool on = p == chosen;
      const double r = p == 4 ? g_.radius * 0.85 : g_.radius;
      painter.setPen(QPen(on ? accent : text.lighter(180), on ? 2 : 1.2));
      painter.setBrush(on ? QBrush(accent) : QBrush(base));
      painter.drawEllipse(centre(row, p), r, r);
    }
  }
}

// Emits even when the position stays the same. The row and position are not checked here; callers
// pass them in range.
void ScaleSheet::choose(int row, int position) {
  positions_[static_cast<size_t>(row)] = position;
  repaintRow(row);
  emit chosen(row, position);
}

void ScaleSheet::keyPressEvent(QKeyEvent* event) {
  // Shift and the keypad do not matter; Ctrl, Alt and the like leave the key to the parent.
  const Qt::KeyboardModifiers mods = event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
  if (mods != Qt::NoModifier) {
    QWidget::keyPressEvent(event);
    return;
  }
  const int key = event->key();
  if (key >= Qt::Key_1 && key <= Qt::Key_7) {
    // The signal goes out before the row moves on, so a directly connected slot still finds the
    // answered row current.
    choose(current_, key - Qt::Key_0);
    setCurrentRow(current_ + 1);
    return;
  }
  int& chosen = positions_[static_cast<size_t>(current_)];
  switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right: {
      const int step = key == Qt::Key_Left ? -1 : 1;
      // An unanswered row starts in the middle with either arrow; at 1, Left stays at 1.
      choose(current_, chosen ? std::clamp(chosen + step, 1, kPositions) : 4);
      return;
    }
    case Qt::Key_Up: setCurrentRow(current_ - 1); return;
    case Qt::Key_Down: setCurrentRow(current_ + 1); return;
    case Qt::Key_Home: setCurrentRow(0); return;
    case Qt::Key_End: setCurrentRow(polvec::kScaleCount - 1); return;
    default: QWidget::keyPressEvent(event);  // Enter and the rest go to the window
  }
}

// Tab leaves the sheet only from the last row, and Shift+Tab only from the first.
bool ScaleSheet::focusNextPrevChild(bool next) {
  const int row = current_ + (next ? 1 : -1);
  if (row < 0 || row >= polvec::kScaleCount) return QWidget::focusNextPrevChild(next);
  setCurrentRow(row);
  return true;
}

void ScaleSheet::mousePressEvent(QMouseEvent* event) {
  const QPointF at = event->position();
  const int row = static_cast<int>(at.y() / g_.rowHeight);
  if (row < 0 || row >= polvec::kScaleCount) return;
  setCurrentRow(row);
  const double x = (at.x() - g_.left) / g_.cellWidth;
  // Testing x before the cast matters, since -0.5 would be cut to 0 and count as position 1. With
  // cells of 78 from 177, a click at 420 gives 3.1 and so position 4. A click on a pole only
  // selects the row.
  if (x >= 0 && x < kPositions) choose(row, static_cast<int>(x) + 1);
}

void ScaleSheet::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  // The highlight shows only with the focus, so gaining or losing it repaints the row.
  repaintRow(current_);
}

void ScaleSheet::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  repaintRow(current_);
}
