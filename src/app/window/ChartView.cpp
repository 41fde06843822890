#include "app/window/ChartView.h"

#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>
#include <algorithm>

#include "chart/ShiftChartRenderer.h"

namespace {

// The list's place and size at the chart's design size (1024 wide).
constexpr QRect kInitialListGeometry(833, 6, 180, 422);
constexpr int kListItemHeight = 13;

// The width that shows every label whole: the text, the check box before it,
// the item's margins and the list's frame.
int NeededListWidth(const QListWidget& list) {
  const QFontMetrics metrics(list.font());
  int text = 0;
  for (int row = 0; row < list.count(); ++row) text = std::max(text, metrics.horizontalAdvance(list.item(row)->text()));
  const QStyle* style = list.style();
  const int check = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &list) +
                    style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, &list);
  const int margins = 4 * style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 2 * list.frameWidth();
  return text + check + margins + metrics.averageCharWidth();
}

}  // namespace

ChartView::ChartView(QWidget* parent) : QWidget(parent) {
  setObjectName("ChartD");
  setAttribute(Qt::WA_OpaquePaintEvent);
  conceptList_ = new QListWidget(this);
  conceptList_->setObjectName("clbObjects");
  conceptList_->setGeometry(kInitialListGeometry);
  conceptList_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  conceptList_->setUniformItemSizes(true);
  QFont listFont = conceptList_->font();
  listFont.setPixelSize(11);
  conceptList_->setFont(listFont);
  conceptList_->hide();
  conceptList_->viewport()->installEventFilter(this);
  listRightGap_ = polvec::kDefaultChartSize.width() - (kInitialListGeometry.x() + kInitialListGeometry.width());
  listTop_ = kInitialListGeometry.y();
  listWidth_ = kInitialListGeometry.width();
  resize(polvec::kDefaultChartSize);
  connect(conceptList_, &QListWidget::itemChanged, this, &ChartView::conceptItemChanged);
  connect(conceptList_, &QListWidget::itemClicked, this, &ChartView::conceptItemClicked);
}

ChartView::~ChartView() = default;

void ChartView::setSubjectLine(const QString& line) {
  chart_.setSubjectLine(line);
  update();
}

void ChartView::plotFactorPlane(int pair, const polvec::ConceptFactorTable& normalizedScores) {
  if (!chart_.plot(pair, normalizedScores)) return;
  shift_.reset();
  fillConceptList();
  drawn_.reset();
  update();
}

void ChartView::plotShiftChart(int pair, const polvec::ConceptFactorTable& a, const polvec::ConceptFactorTable& b,
                               std::span<const int> mostMoved, const QString& subjectLine) {
  polvec::ShiftChart shift;
  shift.setSubjectLine(subjectLine);
  if (!shift.plot(pair, a, b, mostMoved)) return;
  shift_ = std::move(shift);
  fillConceptList();
  drawn_.reset();
  update();
}

void ChartView::setConceptListVisible(bool visible) {
  if (visible) keepConceptListInside();
  conceptList_->setVisible(visible);
}

// The whole list lies on the chart: no larger than the chart, and moved in
// from any edge it would cross.
void ChartView::keepConceptListInside() {
  const QSize size(std::min(listWidth_, width()), std::min(kInitialListGeometry.height(), height()));
  conceptList_->resize(size);
  conceptList_->move(std::clamp(width() - listRightGap_ - size.width(), 0, width() - size.width()),
                     std::clamp(listTop_, 0, height() - size.height()));
}

bool ChartView::conceptListVisible() const { return !conceptList_->isHidden(); }

QImage ChartView::grabPicture() { return grab().toImage(); }

void ChartView::paintPicture(QPainter& painter) {
  polvec::PaintFactorChart(painter, size(), chart_);
  if (conceptListVisible()) {
    painter.save();
    conceptList_->render(&painter, conceptList_->pos(), QRegion(),
                         QWidget::DrawWindowBackground | QWidget::DrawChildren);
    painter.restore();
  }
}

void ChartView::fillConceptList() {
  fillingList_ = true;
  conceptList_->clear();
  for (const polvec::ChartPoint& point : shownChart().points()) {
    auto* item = new QListWidgetItem(point.Label, conceptList_);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(point.Checked ? Qt::Checked : Qt::Unchecked);
    item->setSizeHint(QSize(kInitialListGeometry.width(), kListItemHeight));
    // Whole in the list as far as the chart has room, and whole in the hint.
    item->setToolTip(point.Label);
  }
  fillingList_ = false;
  listWidth_ = std::max(kInitialListGeometry.width(), NeededListWidth(*conceptList_));
  for (int row = 0; row < conceptList_->count(); ++row)
    conceptList_->item(row)->setSizeHint(QSize(listWidth_, kListItemHeight));
  if (conceptListVisible()) keepConceptListInside();
}

// Ticking an item shows or hides the label of the point at the same position.
void ChartView::conceptItemChanged(QListWidgetItem* item) {
  if (fillingList_) return;
  clickTicked_ = true;
  const int position = conceptList_->row(item);
  if (position < 0 || position >= polvec::kConceptCount) return;
  const bool checked = item->checkState() == Qt::Checked;
  if (shift_) {
    shift_->setChecked(position, checked);
  } else {
    chart_.setChecked(position, checked);
  }
  drawn_.reset();
  update();
}

// A click on an item's text ticks it as a click on its check box does.
void ChartView::conceptItemClicked(QListWidgetItem* item) {
  if (clickTicked_) return;
  item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

const polvec::ChartGeometry& ChartView::drawnGeometry() {
  if (!drawn_) drawn_ = shift_ ? polvec::LayoutShiftChart(size(), *shift_) : polvec::LayoutFactorChart(size(), chart_);
  return *drawn_;
}

void ChartView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  drawn_ =
      shift_ ? polvec::PaintShiftChart(painter, size(), *shift_) : polvec::PaintFactorChart(painter, size(), chart_);
}

// Any button: the first point under the mouse has its item's check inverted,
// whether or not the list is shown.
void ChartView::mousePressEvent(QMouseEvent* event) {
  if (!shownChart().hasPoints()) return;
  const int position = polvec::HitTestPoints(drawnGeometry().PointRects, event->position());
  if (position < 0) return;
  QListWidgetItem* item = conceptList_->item(position);
  item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

void ChartView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  keepConceptListInside();
  drawn_.reset();
}

// A title shortened to fit a small chart shows its whole text as a tool tip.
bool ChartView::event(QEvent* event) {
  if (event->type() != QEvent::ToolTip) return QWidget::event(event);
  const auto* help = static_cast<QHelpEvent*>(event);
  for (const polvec::ChartTitle& title : drawnGeometry().Titles) {
    if (title.Shown != title.Full && title.Area.contains(help->pos())) {
      QToolTip::showText(help->globalPos(), title.Full, this, title.Area);
      return true;
    }
  }
  QToolTip::hideText();
  event->ignore();
  return true;
}

bool ChartView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == conceptList_->viewport() && dragConceptList(event)) return true;
  return QWidget::eventFilter(watched, event);
}

// Only the chart takes the dropped list; over the list itself or outside the
// chart the drop is refused and the list stays where it was.
bool ChartView::acceptsListDrop(const QPoint& at) const {
  return rect().contains(at) && !conceptList_->geometry().contains(at);
}

// The list moves with the mouse like a dragged object: a press on it and a
// move past the drag threshold pick it up, and releasing the button over the
// chart puts its top-left corner there. Returns true for the events the drag
// consumes, so that the list neither scrolls nor ticks an item meanwhile.
bool ChartView::dragConceptList(QEvent* event) {
  QWidget* viewport = conceptList_->viewport();
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() == Qt::LeftButton) listPressAt_ = mouse->position().toPoint();
      clickTicked_ = false;
      return false;
    }
    case QEvent::MouseMove: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      if (!listPressAt_ || !(mouse->buttons() & Qt::LeftButton)) return false;
      if (!draggingList_ &&
          (mouse->position().toPoint() - *listPressAt_).manhattanLength() >= QApplication::startDragDistance()) {
        draggingList_ = true;
      }
      if (draggingList_) {
        const bool accepted = acceptsListDrop(viewport->mapTo(this, mouse->position().toPoint()));
        viewport->setCursor(accepted ? Qt::DragMoveCursor : Qt::ForbiddenCursor);
      }
      return draggingList_;
    }
    case QEvent::MouseButtonRelease: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() != Qt::LeftButton) return false;
      listPressAt_.reset();
      if (!draggingList_) return false;
      draggingList_ = false;
      viewport->unsetCursor();
      const QPoint drop = viewport->mapTo(this, mouse->position().toPoint());
      if (acceptsListDrop(drop)) {
        listRightGap_ = width() - (drop.x() + conceptList_->width());
        listTop_ = drop.y();
        keepConceptListInside();
        // The place as the list now lies: a drop near an edge is the place by that edge.
        listRightGap_ = width() - conceptList_->geometry().right() - 1;
        listTop_ = conceptList_->y();
      }
      return true;
    }
    default: return false;
  }
}
