// Each item on the bar has its own accelerator letter, in either language, also
// on the keyboard key it shares with the other alphabet: Latin O, R, H, C, A, S;
// New N, Compare M, Group G in English; Создать Д, Сравнить В, Группа Г in
// Russian; О программе М. The desktop has no window system menu to hold the
// About box, so it is an item of the bar.

#include "app/window/MainMenuBar.h"

#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

#include "app/dialogs/FailureWording.h"
#include "app/window/MainWindow.h"
#include "app/window/MenuIcons.h"
#include "model/FactorPairs.h"

// Builds the window's menu bar in steps and wires each command to MainWindow. The constructor only
// names and styles the bar; the add methods then append to its end, so the order of the calls is
// the order on screen. Each item created here sends its triggered signal through CommandSlot to a
// MainWindow method, so no command does its work here. The item pointers stay null until their add
// method has run, and code that uses them must come after it.
int Tag(const QAction* item) { return item->data().toInt(); }
// The tag takes the action's whole data slot, so a later setData for another purpose would
// overwrite it. An item never tagged reads back as 0, because an empty QVariant converts to 0.
void SetTag(QAction* item, int tag) { item->setData(tag); }

// The actions inside the menu keep their own enabled flags, so enabling the menu again brings them
// back as they were.
void SetMenuEnabled(QMenu* menu, bool enabled) {
  menu->setEnabled(enabled);
  menu->menuAction()->setEnabled(enabled);
}

namespace {

// The parent owns the action; the caller still has to add it to a bar or menu before it shows.
QAction* NewAction(QObject* parent, const char* name, const QString& caption, const QIcon& icon = QIcon()) {
  auto* action = new QAction(icon, caption, parent);
  action->setObjectName(QString::fromLatin1(name));
  return action;
}

}  // namespace

MainMenuBar::MainMenuBar(MainWindow* window, DialogProvider* dialogs)
    : QObject(window), window_(window), dialogs_(dialogs) {
  QMenuBar* bar = window_->menuBar();
  bar->setObjectName(QStringLiteral("MainMenu1"));
  // Pictures and captions side by side on the bar; the style lives as long as the bar.
  auto* barStyle = new MenuBarStyle;
  barStyle->setParent(bar);
  // setStyle takes no ownership, hence the parent set above.
  bar->setStyle(barStyle);
}

void MainMenuBar::addDataCommands() {
  QMenuBar* bar = window_->menuBar();
  mmOpen = NewAction(window_, "mmOpen", QStringLiteral("&Open"), menu_icons::Open());
  connect(mmOpen, &QAction::triggered, this, CommandSlot(dialogs_, window_, window_, &MainWindow::mmOpenClick));
  bar->addAction(mmOpen);

  mmRandom = NewAction(window_, "mmRandom", QStringLiteral("&Random"), menu_icons::Random());
  connect(mmRandom, &QAction::triggered, this, CommandSlot(dialogs_, window_, window_, &MainWindow::mmRandomClick));
  bar->addAction(mmRandom);
}

void MainMenuBar::addViewMenus() {
  QMenuBar* bar = window_->menuBar();
  mmChart = new QMenu(QStringLiteral("C&hart"), bar);
  mmChart->setObjectName(QStringLiteral("mmChart"));
  mmChart->setIcon(menu_icons::Chart());
  factorPairs = new QActionGroup(window_);
  factorPairs->setObjectName(QStringLiteral("FactorPairs"));
  // Checking one plane unchecks the other two.
  factorPairs->setExclusive(true);
  struct Pair {
    const char* name;
    const char* caption;
    int pair;
    // Address of the member that receives the new action, so one loop can fill three fields.
    QAction** item;
  };
  for (const Pair& pair :
       {Pair{"mmFactors12", "Factors [1-2]", 1, &mmFactors12}, Pair{"mmFactors13", "Factors [1-3]", 2, &mmFactors13},
        Pair{"mmFactors23", "Factors [2-3]", 3, &mmFactors23}}) {
    QAction* action = NewAction(window_, pair.name, QString::fromLatin1(pair.caption));
    action->setCheckable(true);
    // The tag comes from the pair number, not from the digits in the name: mmFactors13 is pair 2.
    SetTag(action, polvec::FactorPairOf(pair.pair).Tag);
    factorPairs->addAction(action);
    mmChart->addAction(action);
    MainWindow* window = window_;
    // The three items share one handler, which tells them apart by the action passed along.
    connect(action, &QAction::triggered, this,
            CommandSlot(dialogs_, window_, [window, action] { window->mmFactors12Click(action); }));
    *pair.item = action;
  }
  bar->addMenu(mmChart);

  mmSelObjects = NewAction(window_, "mmSelObjects", QStringLiteral("&Concepts"), menu_icons::Concepts());
  SetTag(mmSelObjects, 0);
  connect(mmSelObjects, &QAction::triggered, this,
          CommandSlot(dialogs_, window_, window_, &MainWindow::mmSelObjectsClick));
  bar->addAction(mmSelObjects);

  mmAnalys = NewAction(window_, "mmAnalys", QStringLiteral("&Analysis"), menu_icons::Analysis());
  SetTag(mmAnalys, 0);
  connect(mmAnalys, &QAction::triggered, this, CommandSlot(dialogs_, window_, window_, &MainWindow::mmAnalysClick));
  bar->addAction(mmAnalys);
}

void MainMenuBar::addSaveMenu() {
  QMenuBar* bar = window_->menuBar();
  mmSaveData = new QMenu(QStringLiteral("&Save"), bar);
  mmSaveData->setObjectName(QStringLiteral("mmSaveData"));
  mmSaveData->setIcon(menu_icons::Save());
  // Shares its caption with mmAnalys on the bar, but this one saves the analysis through
  // mmSaveDataClick.
  Analys1 = NewAction(window_, "Analys1", QStringLiteral("Analysis"), menu_icons::Analysis());
  connect(Analys1, &QAction::triggered, this, CommandSlot(dialogs_, window_, window_, &MainWindow::mmSaveDataClick));
  mmSaveData->addAction(Analys1);
  mmSaveChart = NewAction(window_, "mmSaveChart", QStringLiteral("Chart"), menu_icons::Chart());
  connect(mmSaveChart, &QAction::triggered, this,
          CommandSlot(dialogs_, window_, window_, &MainWindow::mmSaveChartClick));
  mmSaveData->addAction(mmSaveChart);
  bar->addMenu(mmSaveData);
}

void MainMenuBar::addAboutItem() {
  mmAbout = NewAction(window_, "mmAbout", QStringLiteral("О програ&мме"), menu_icons::About());
  connect(mmAbout, &QAction::triggered, this, CommandSlot(dialogs_, window_, window_, &MainWindow::showAboutBox));
  window_->menuBar()->addAction(mmAbout);
}

// Call only after addViewMenus and addSaveMenu, since it dereferences what they create.
// MainWindow::FinishDataCommand enables the two menus again.
void MainMenuBar::disableSubjectCommands() {
  SetMenuEnabled(mmChart, false);
  mmSelObjects->setEnabled(false);
  mmAnalys->setEnabled(false);
  SetMenuEnabled(mmSaveData, false);
}
