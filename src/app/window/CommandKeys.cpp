#include "app/window/CommandKeys.h"

#include <QAction>
#include <QHelpEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QToolTip>

#include "app/compare/ComparisonController.h"
#include "app/group/GroupController.h"
#include "app/save/SaveCommands.h"
#include "app/window/MainMenuBar.h"
#include "app/window/MainWindow.h"
#include "app/window/MenuCaption.h"

namespace {

// A menu bar shows no hints of its own: show the hint of the item under the
// mouse, which names the item's key.
class MenuBarHints : public QObject {
 public:
  explicit MenuBarHints(QMenuBar* bar) : QObject(bar), bar_(bar) { bar->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != bar_ || event->type() != QEvent::ToolTip) return false;
    auto* help = static_cast<QHelpEvent*>(event);
    const QAction* item = bar_->actionAt(help->pos());
    if (item && !item->menu() && item->toolTip() != item->text())
      QToolTip::showText(help->globalPos(), item->toolTip(), bar_, bar_->actionGeometry(const_cast<QAction*>(item)));
    else
      QToolTip::hideText();
    return true;
  }

 private:
  QMenuBar* bar_;
};

}  // namespace

void AddCommandKeys(MainWindow* window, const MainMenuBar& menus, QAction* overview) {
  // A menu shows its items' keys; a key fires only while its item is enabled.
  menus.mmOpen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  menus.mmRandom->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
  menus.Analys1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  menus.mmFactors12->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_1));
  menus.mmFactors13->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_2));
  menus.mmFactors23->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_3));
  menus.mmAbout->setShortcut(QKeySequence(Qt::Key_F1));
  // Keys for the rest of the everyday commands, clear of the editor's own
  // (Ctrl+A, C, V, X, Z, Y) and of the desktop's (Ctrl+Q, W, F).
  window->compare()->action()->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
  menus.mmSelObjects->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
  menus.mmAnalys->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
  menus.mmSaveChart->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  window->save()->printPreviewAction()->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
  window->group()->openAction()->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
  // The overview page beside the three factor planes.
  overview->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_4));
  // The items on the bar itself show no key: their hint does.
  for (QAction* item :
       {menus.mmOpen, menus.mmRandom, window->compare()->action(), menus.mmSelObjects, menus.mmAnalys, menus.mmAbout}) {
    const QString caption = ShownCaption(item->text());
    if (item->toolTip() == item->text() || item->toolTip() == caption) item->setToolTip(caption);
    item->setToolTip(item->toolTip() + QStringLiteral(" (") + item->shortcut().toString(QKeySequence::NativeText) +
                     QStringLiteral(")"));
  }
  new MenuBarHints(window->menuBar());
}
