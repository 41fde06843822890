#pragma once
// The small pictures of the menu items and the program's icon, drawn in code so
// the program needs no picture files beside it; and the menu bar style that
// shows a top-level item's picture before its caption.

#include <QIcon>
#include <QProxyStyle>

namespace menu_icons {

QIcon Open();      // a folder
QIcon Random();    // a die
QIcon Chart();     // points on a plane
QIcon Concepts();  // a check list
QIcon Analysis();  // a page of text
QIcon Save();      // a diskette
QIcon Group();     // a table of rows
QIcon About();     // an "i" in a circle
QIcon Program();   // the program's icon: a scale of seven points

}  // namespace menu_icons

// Qt's menu bar shows either the picture or the caption of an item; ours shows
// both, the picture first.
class MenuBarStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                         const QWidget* widget) const override;
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override;
};
