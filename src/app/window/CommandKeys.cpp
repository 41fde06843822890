// What a desktop program is expected to offer beyond the menus: the usual
// keyboard shortcuts on the commands, shown in the menus and in the hints of the
// bar's own items, and data files dropped on the window.

#include <QAction>
#include <QHelpEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QToolTip>

#include "ChartView.h"
#include "ComparisonController.h"
#include "DataFileDrop.h"
#include "GroupController.h"
#include "MainWindow.h"
#include "MenuCaption.h"
#include "OverviewCommand.h"
#include "ReportView.h"
#include "SaveCommands.h"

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

void MainWindow::addDesktopIntegration() {
  // A menu shows its items' keys; a key fires only while its item is enabled.
  mmOpen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  mmRandom->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
  Analys1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  mmFactors12->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_1));
  mmFactors13->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_2));
  mmFactors23->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_3));
  mmAbout->setShortcut(QKeySequence(Qt::Key_F1));
  // Keys for the rest of the everyday commands, clear of the editor's own
  // (Ctrl+A, C, V, X, Z, Y) and of the desktop's (Ctrl+Q, W, F).
  compare_->action()->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
  mmSelObjects->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
  mmAnalys->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
  mmSaveChart->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  save_->printPreviewAction()->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
  group_->openAction()->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
  // The overview page beside the three factor planes.
  overview_->action()->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_4));
  // The items on the bar itself show no key: their hint does.
  for (QAction* item : {mmOpen, mmRandom, compare_->action(), mmSelObjects, mmAnalys, mmAbout}) {
    const QString caption = ShownCaption(item->text());
    if (item->toolTip() == item->text() || item->toolTip() == caption) item->setToolTip(caption);
    item->setToolTip(item->toolTip() + QStringLiteral(" (") + item->shortcut().toString(QKeySequence::NativeText) +
                     QStringLiteral(")"));
  }
  new MenuBarHints(menuBar());

  drop_ = new DataFileDrop(this, [this](const QString& path) { openDataFile(path); });
  drop_->watch(this);
  drop_->watch(reAnalysis->viewport());
  drop_->watch(ChartD);
}

void MainWindow::setAnswerOpener(std::function<void(const QString& path)> open) {
  drop_->setAnswerOpener(std::move(open));
}
