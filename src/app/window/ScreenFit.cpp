/*
 * Sizes and places windows so that they fit, frame included, in a screen's available area.
 * OpenWithin finds that area and applies the geometry centred in it.
 */
#include "app/window/ScreenFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace screen_fit {

QSize FittedSize(const QSize& wanted, const QRect& available) {
  // At least 1, because std::clamp needs an upper bound not below its lower one.
  const int width = std::max(1, available.width() - kFrameWidth);
  const int height = std::max(1, available.height() - kFrameHeight);
  return QSize(std::clamp(wanted.width(), 1, width), std::clamp(wanted.height(), 1, height));
}

QRect FittedGeometry(const QSize& wanted, const QRect& available) {
  const QSize size = FittedSize(wanted, available);
  // The frame's title bar sits above the window's own top edge.
  const int left = available.left() + (available.width() - size.width()) / 2;
  // A window of the full fitted height ends kFrameWidth / 2 above the area's bottom.
  const int top =
      available.top() + kFrameHeight - kFrameWidth / 2 + (available.height() - kFrameHeight - size.height()) / 2;
  return QRect(QPoint(left, top), size);
}

QSize ShareOfScreen(const QRect& available, double share) {
  return QSize(static_cast<int>(std::lround(available.width() * share)),
               static_cast<int>(std::lround(available.height() * share)));
}

QRect AvailableGeometry(const QWidget* window) {
  const QScreen* screen = nullptr;
  if (window) screen = window->screen();
  if (!screen && window && window->parentWidget()) screen = window->parentWidget()->screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  // With no screen at all, a fixed area keeps the later arithmetic valid.
  return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 600);
}

void OpenWithin(QWidget* window, const QSize& wanted) {
  // The parent's screen comes first, so a dialog opens on the same screen as its parent.
  const QRect available = AvailableGeometry(window->parentWidget() ? window->parentWidget() : window);
  window->setGeometry(FittedGeometry(wanted, available));
}

}  // namespace screen_fit
