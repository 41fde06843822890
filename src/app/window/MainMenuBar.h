#pragma once
// The menu bar: Open, Random, Chart (the three factor pairs), Concepts, Analysis,
// Save (Analysis, Chart) and "О программе" last; the features' controllers add
// their menus between these, in the order the window builds them.

#include <QObject>

class DialogProvider;
class MainWindow;
class QAction;
class QActionGroup;
class QMenu;

class MainMenuBar : public QObject {
 public:
  MainMenuBar(MainWindow* window, DialogProvider* dialogs);

  void addDataCommands();  // Open, Random
  void addViewMenus();     // Chart, Concepts, Analysis
  void addSaveMenu();      // Save > Analysis, Save > Chart
  void addAboutItem();     // "О программе"
  // Until the first data command only Open, Random and the About box are there.
  void disableSubjectCommands();

  // The items, by the names users' automation finds them by.
  QAction* mmOpen = nullptr;
  QAction* mmRandom = nullptr;
  QMenu* mmChart = nullptr;
  QActionGroup* factorPairs = nullptr;
  QAction* mmFactors12 = nullptr;
  QAction* mmFactors13 = nullptr;
  QAction* mmFactors23 = nullptr;
  QAction* mmSelObjects = nullptr;
  QAction* mmAnalys = nullptr;
  QMenu* mmSaveData = nullptr;
  QAction* Analys1 = nullptr;
  QAction* mmSaveChart = nullptr;
  QAction* mmAbout = nullptr;

 private:
  MainWindow* window_;
  DialogProvider* dialogs_;
};

// A menu and its entry on the bar, enabled or not together.
void SetMenuEnabled(QMenu* menu, bool enabled);

// A command's two-state flag, kept in its menu item (the Tag).
int Tag(const QAction* item);
void SetTag(QAction* item, int tag);
