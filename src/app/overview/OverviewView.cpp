/*
 * Shows an overview page scaled to the room the window gives it, under a bar with the save and
 * print buttons. setPage() stores a copy that the canvas reads back through page() when it paints;
 * a new page or a resized viewport goes through fitPage(), which sets the canvas size and with it
 * the scale of the drawing.
 */
#include "app/overview/OverviewView.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

#include "chart/OverviewRenderer.h"

namespace {

// Paints the view's page over its whole size.
class OverviewCanvas : public QWidget {
 public:
  explicit OverviewCanvas(const OverviewView* view, QWidget* parent) : QWidget(parent), view_(view) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    polvec::PaintOverviewPage(painter, size(), view_->page());
  }

 private:
  const OverviewView* view_;
};

}  // namespace

OverviewView::OverviewView(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* bar = new QHBoxLayout;
  bar->setContentsMargins(6, 3, 6, 3);
  save_ = new QPushButton(tr("Save page..."), this);
  save_->setObjectName(QStringLiteral("overviewSave"));
  print_ = new QPushButton(tr("Print page..."), this);
  print_->setObjectName(QStringLiteral("overviewPrint"));
  bar->addWidget(save_);
  bar->addWidget(print_);
  bar->addStretch(1);
  layout->addLayout(bar);
  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(QStringLiteral("overviewScroll"));
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setAlignment(Qt::AlignCenter);
  scroll_->setBackgroundRole(QPalette::Dark);
  canvas_ = new OverviewCanvas(this, scroll_);
  canvas_->setObjectName(QStringLiteral("overviewPage"));
  scroll_->setWidget(canvas_);
  // Installed once the canvas exists, because fitPage() resizes it.
  scroll_->viewport()->installEventFilter(this);
  layout->addWidget(scroll_, 1);
}

void OverviewView::setPage(const polvec::OverviewPage& page) {
  page_ = page;
  fitPage();
  // A page that fits at the same size causes no resize, so the repaint is asked for here.
  canvas_->update();
}

bool OverviewView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == scroll_->viewport() && event->type() == QEvent::Resize) fitPage();
  return QWidget::eventFilter(watched, event);
}

void OverviewView::fitPage() {
  // The room without scroll bars: measured with them, their coming and going would change the
  // scale and start another fit.
  const QSize room = scroll_->maximumViewportSize();
  const QSizeF page(polvec::kOverviewPageSize);
  // Ratios of 1.2 and 0.9 give 0.9, and the whole page shows; 0.6 and 0.9 give 0.8, and the page
  // scrolls.
  scale_ = std::max(kLeastScale, std::min(room.width() / page.width(), room.height() / page.height()));
  canvas_->setFixedSize((page * scale_).toSize());
}
