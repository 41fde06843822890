#pragma once
// How large a window or dialog opens: what its content wants, within the
// screen's free area (the desktop's panels excluded), with room left for the
// frame and title bar the window manager adds. One rule for every window, so
// that a 1024 x 600 netbook and a 1366 x 768 laptop both show each one whole.

#include <QRect>
#include <QSize>

class QWidget;

namespace screen_fit {

// The frame and title bar a window manager usually draws around a window.
inline constexpr int kFrameWidth = 16;
inline constexpr int kFrameHeight = 40;

// `wanted` made no larger than the free area less the frame.
QSize FittedSize(const QSize& wanted, const QRect& available);
// The fitted size centred in the free area, its frame inside too.
QRect FittedGeometry(const QSize& wanted, const QRect& available);
// `share` (0..1) of the free area, e.g. 0.9 for a preview of pages.
QSize ShareOfScreen(const QRect& available, double share);

// The sizes the program's dialogs ask for, before fitting.
// File dialogs: wide enough for the name, size, type and full date columns.
inline constexpr QSize kFileDialogSize(900, 600);
// A preview of pages: most of the screen.
inline constexpr double kPreviewShare = 0.9;

// The free area of the screen a window is on (or its parent's, or the primary one).
QRect AvailableGeometry(const QWidget* window);
// Sizes and places `window` for `wanted` on its screen.
void OpenWithin(QWidget* window, const QSize& wanted);

}  // namespace screen_fit
