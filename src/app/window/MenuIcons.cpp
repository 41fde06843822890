/*
 * Paints the menu and program pictures with QPainter calls, and makes a menu bar item show its
 * picture and caption together. Each picture function hands a drawing routine to Drawn, which runs
 * it once per size and collects the pixmaps in one QIcon. MenuBarStyle works in two steps that
 * must agree: sizeFromContents reserves the width of picture, gap and caption, and drawControl
 * lays out the same sum inside the item's rectangle. Anything other than a menu bar item with an
 * icon goes to the base style unchanged.
 */
#include "app/window/MenuIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyleOptionMenuItem>

#include <functional>

namespace menu_icons {
namespace {

// Measuring and painting both use these two, so a change here moves both together.
constexpr int kIconSize = 16;
constexpr int kTextGap = 4;

// Draws on a 16 x 16 grid, scaled to each size asked for.
QIcon Drawn(const std::function<void(QPainter&)>& draw, std::initializer_list<int> sizes = {16, 32}) {
  QIcon icon;
  for (int size : sizes) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // At size 32 the factor is 2, so a pen of width 1 paints 2 pixels wide.
    p.scale(size / 16.0, size / 16.0);
    draw(p);
    // The painter must let go of the pixmap before the icon takes it.
    p.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

}  // namespace

QIcon Open() {
  return Drawn([](QPainter& p) {
    p.setPen(QPen(QColor(120, 90, 20), 1));
    p.setBrush(QColor(240, 200, 90));
    // A pen of width 1 centred on 1.5 covers 1 to 2, so at size 16 the edges fill whole pixels
    // instead of blurring over two.
    p.drawRect(QRectF(1.5, 3.5, 6, 3));
    p.drawRect(QRectF(1.5, 5.5, 13, 8));
  });
}

QIcon Random() {
  return Drawn([](QPainter& p) {
    p.setPen(QPen(QColor(40, 40, 40), 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 2.5, 2.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(180, 0, 0));
    for (QPointF c : {QPointF(4.5, 4.5), QPointF(8, 8), QPointF(11.5, 11.5), QPointF(11.5, 4.5), QPointF(4.5, 11.5)}) {
      p.drawEllipse(c, 1.4, 1.4);
    }
  });
}

QIcon Chart() {
  return Drawn([](QPainter& p) {
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(QPointF(2.5, 1), QPointF(2.5, 13.5));
    p.drawLine(QPointF(2, 13.5), QPointF(15, 13.5));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 0, 0));
    p.drawRect(QRectF(5, 8, 3, 3));
    p.drawRect(QRectF(9, 5, 3, 3));
    p.setBrush(QColor(0, 128, 0));
    p.drawRect(QRectF(12, 1.5, 3, 3));
  });
}

QIcon Concepts() {
  return Drawn([](QPainter& p) {
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(Qt::white);
    for (int row = 0; row < 3; ++row) {
      const double y = 1.5 + row * 5;
      p.drawRect(QRectF(1.5, y, 4, 4));
      p.drawLine(QPointF(7.5, y + 2), QPointF(15, y + 2));
    }
    p.setPen(QPen(QColor(0, 128, 0), 1.6));
    // The tick lies over the middle box, which spans 6.5 to 10.5 downwards.
    p.drawLine(QPointF(2, 8.5), QPointF(3.5, 10));
    p.drawLine(QPointF(3.5, 10), QPointF(6, 6.5));
  });
}

QIcon Analysis() {
  return Drawn([](QPainter& p) {
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(2.5, 0.5, 11, 15));
    p.setPen(QPen(QColor(0, 0, 160), 1));
    for (int row = 0; row < 5; ++row) {
      const double y = 3.5 + row * 2.5;
      // The first line stops at 9 and the others at 11.5; the last sits at 13.5, above the page's
      // lower edge at 15.5.
      p.drawLine(QPointF(4.5, y), QPointF(row == 0 ? 9 : 11.5, y));
    }
  });
}

QIcon Save() {
  return Drawn([](QPainter& p) {
    p.setPen(QPen(QColor(20, 20, 80), 1));
    p.setBrush(QColor(60, 80, 170));
    p.drawRect(QRectF(1.5, 1.5, 13, 13));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4.5, 1.5, 7, 5));
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(QRectF(4, 9.5, 8, 5));
  });
}

QIcon Group() {
  return Drawn([](QPainter& p) {
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(0.5, 2.5, 15, 11));
    p.setBrush(QColor(120, 150, 200));
    p.drawRect(QRectF(0.5, 2.5, 15, 3));
    p.drawLine(QPointF(5.5, 2.5), QPointF(5.5, 13.5));
    for (int row = 0; row < 2; ++row) p.drawLine(QPointF(0.5, 8.5 + row * 2.5), QPointF(15.5, 8.5 + row * 2.5));
  });
}

QIcon About() {
  return Drawn([](QPainter& p) {
    p.setPen(QPen(QColor(0, 60, 150), 1));
    p.setBrush(QColor(60, 120, 220));
    p.drawEllipse(QRectF(1, 1, 14, 14));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(8, 4.5), 1.3, 1.3);
    p.drawRect(QRectF(7, 6.8, 2, 6));
  });
}

QIcon Program() {
  return Drawn(
      [](QPainter& p) {
        p.setPen(QPen(QColor(128, 0, 0), 1));
        p.setBrush(QColor(255, 250, 235));
        p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 2, 2);
        p.setPen(QPen(QColor(90, 90, 90), 0.8));
        p.drawLine(QPointF(2, 8), QPointF(14, 8));
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 7; ++i) {
          p.setBrush(i == 5 ? QColor(0, 128, 0) : QColor(255, 0, 0));
          // Marks start 1.85 apart and are 1.4 wide, leaving gaps of 0.45; the seventh ends at
          // 14.1, inside the frame.
          p.drawRect(QRectF(1.6 + i * 1.85, 7, 1.4, 2));
        }
        p.setBrush(QColor(0, 128, 0));
        p.drawRect(QRectF(11, 3, 2.4, 2.4));
      },
      {16, 32, 48});
}

}  // namespace menu_icons

QSize MenuBarStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                     const QWidget* widget) const {
  const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
  // The cast gives null for an option of another type, so item may be read only after this test.
  if (type != CT_MenuBarItem || !item || item->icon.isNull()) {
    return QProxyStyle::sizeFromContents(type, option, size, widget);
  }
  // The menu bar measured only the picture; make room for the caption after it.
  const QSize text = item->fontMetrics.size(Qt::TextShowMnemonic, item->text);
  // A caption 40 wide and 14 high asks for 16 + 4 + 40 = 60 by 16.
  const QSize contents(menu_icons::kIconSize + menu_icons::kTextGap + text.width(),
                       std::max(menu_icons::kIconSize, text.height()));
  return QProxyStyle::sizeFromContents(type, option, contents, widget);
}

void MenuBarStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const {
  const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
  if (element != CE_MenuBarItem || !item || item->icon.isNull()) {
    QProxyStyle::drawControl(element, option, painter, widget);
    return;
  }
  // The base style paints the item's background and highlight; picture and caption are ours.
  QStyleOptionMenuItem background = *item;
  // The option is const and belongs to the caller, so a copy is stripped; with icon and text empty
  // the base style has neither to draw a second time.
  background.icon = QIcon();
  background.text.clear();
  // This must come before the picture and caption, or the background would cover them.
  QProxyStyle::drawControl(element, &background, painter, widget);

  const bool enabled = item->state & State_Enabled;
  const QSize text = item->fontMetrics.size(Qt::TextShowMnemonic, item->text);
  const int width = menu_icons::kIconSize + menu_icons::kTextGap + text.width();
  const QRect r = item->rect;
  // Centres picture and caption as one block: in an item 80 wide a block of 60 starts 10 from the
  // left edge.
  const int left = r.left() + (r.width() - width) / 2;
  // The device pixel ratio lets the icon choose a sharper pixmap: at ratio 2 the 16-unit square
  // needs 32 pixels, a size Drawn makes by default.
  const QPixmap pixmap =
      item->icon.pixmap(QSize(menu_icons::kIconSize, menu_icons::kIconSize), painter->device()->devicePixelRatio(),
                        enabled ? QIcon::Normal : QIcon::Disabled);
  painter->drawPixmap(left, r.top() + (r.height() - menu_icons::kIconSize) / 2, pixmap);
  const QRect textRect(left + menu_icons::kIconSize + menu_icons::kTextGap, r.top(), text.width(), r.height());
  // The base styles highlight an item only while it is pressed or its menu is open.
  const bool selected = (item->state & State_Selected) && (item->state & State_Sunken);
  // TextShowMnemonic matches the flag used for measuring, so the "&" takes no width in either
  // place. A disabled item keeps the ButtonText role even when selected.
  drawItemText(painter, textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextShowMnemonic | Qt::TextSingleLine,
               item->palette, enabled, item->text,
               selected && enabled ? QPalette::HighlightedText : QPalette::ButtonText);
}
