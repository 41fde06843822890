// The menu bar: Open, Random, Chart (the three factor pairs), Concepts, Analysis,
// Save (Analysis, Chart) and, since the desktop has no window system menu to
// hold it, "О программе" last. Each item on the bar has its own accelerator
// letter, in either language, also on the keyboard key it shares with the other
// alphabet: Latin O, R, H, C, A, S; New N, Compare M, Group G in English;
// Создать Д, Сравнить В, Группа Г in Russian; О программе М.

#include <QActionGroup>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>

#include "ComparisonController.h"
#include "FactorPairs.h"
#include "GroupController.h"
#include "MainWindow.h"
#include "MenuIcons.h"
#include "SaveCommands.h"

int Tag(const QAction* item) { return item->data().toInt(); }
void SetTag(QAction* item, int tag) { item->setData(tag); }

namespace {

QAction* NewAction(QObject* parent, const char* name, const QString& caption, const QIcon& icon = QIcon()) {
  auto* action = new QAction(icon, caption, parent);
  action->setObjectName(QString::fromLatin1(name));
  return action;
}

}  // namespace

void MainWindow::setMenuEnabled(QMenu* menu, bool enabled) {
  menu->setEnabled(enabled);
  menu->menuAction()->setEnabled(enabled);
}

void MainWindow::createMenus() {
  QMenuBar* bar = menuBar();
  bar->setObjectName(QStringLiteral("MainMenu1"));
  // Pictures and captions side by side on the bar; the style lives as long as the bar.
  auto* barStyle = new MenuBarStyle;
  barStyle->setParent(bar);
  bar->setStyle(barStyle);

  mmOpen = NewAction(this, "mmOpen", QStringLiteral("&Open"), menu_icons::Open());
  connect(mmOpen, &QAction::triggered, this, &MainWindow::mmOpenClick);
  bar->addAction(mmOpen);

  mmRandom = NewAction(this, "mmRandom", QStringLiteral("&Random"), menu_icons::Random());
  connect(mmRandom, &QAction::triggered, this, &MainWindow::mmRandomClick);
  bar->addAction(mmRandom);
  compare_ = new ComparisonController(this, dialogs_);

  mmChart = new QMenu(QStringLiteral("C&hart"), bar);
  mmChart->setObjectName(QStringLiteral("mmChart"));
  mmChart->setIcon(menu_icons::Chart());
  factorPairs_ = new QActionGroup(this);
  factorPairs_->setObjectName(QStringLiteral("FactorPairs"));
  factorPairs_->setExclusive(true);
  struct Pair {
    const char* name;
    const char* caption;
    int pair;
    QAction** item;
  };
  for (const Pair& pair : {Pair{"mmFactors12", "Factors [1-2]", 1, &mmFactors12},
                           Pair{"mmFactors13", "Factors [1-3]", 2, &mmFactors13},
                           Pair{"mmFactors23", "Factors [2-3]", 3, &mmFactors23}}) {
    QAction* action = NewAction(this, pair.name, QString::fromLatin1(pair.caption));
    action->setCheckable(true);
    SetTag(action, polvec::FactorPairOf(pair.pair).Tag);
    factorPairs_->addAction(action);
    mmChart->addAction(action);
    connect(action, &QAction::triggered, this, [this, action] { mmFactors12Click(action); });
    *pair.item = action;
  }
  bar->addMenu(mmChart);

  mmSelObjects = NewAction(this, "mmSelObjects", QStringLiteral("&Concepts"), menu_icons::Concepts());
  SetTag(mmSelObjects, 0);
  connect(mmSelObjects, &QAction::triggered, this, &MainWindow::mmSelObjectsClick);
  bar->addAction(mmSelObjects);

  mmAnalys = NewAction(this, "mmAnalys", QStringLiteral("&Analysis"), menu_icons::Analysis());
  SetTag(mmAnalys, 0);
  connect(mmAnalys, &QAction::triggered, this, &MainWindow::mmAnalysClick);
  bar->addAction(mmAnalys);

  mmSaveData = new QMenu(QStringLiteral("&Save"), bar);
  mmSaveData->setObjectName(QStringLiteral("mmSaveData"));
  mmSaveData->setIcon(menu_icons::Save());
  Analys1 = NewAction(this, "Analys1", QStringLiteral("Analysis"), menu_icons::Analysis());
  connect(Analys1, &QAction::triggered, this, &MainWindow::mmSaveDataClick);
  mmSaveData->addAction(Analys1);
  mmSaveChart = NewAction(this, "mmSaveChart", QStringLiteral("Chart"), menu_icons::Chart());
  connect(mmSaveChart, &QAction::triggered, this, &MainWindow::mmSaveChartClick);
  mmSaveData->addAction(mmSaveChart);
  save_ = new SaveCommands(this, mmSaveData, dialogs_);
  bar->addMenu(mmSaveData);

  group_ = new GroupController(this, dialogs_);

  mmAbout = NewAction(this, "mmAbout", QStringLiteral("О програ&мме"), menu_icons::About());
  connect(mmAbout, &QAction::triggered, this, &MainWindow::showAboutBox);
  bar->addAction(mmAbout);

  // Until the first data command only Open, Random and the About box are there.
  compare_->action()->setEnabled(false);
  setMenuEnabled(mmChart, false);
  mmSelObjects->setEnabled(false);
  mmAnalys->setEnabled(false);
  setMenuEnabled(mmSaveData, false);
}
