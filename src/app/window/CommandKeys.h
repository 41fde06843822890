#pragma once
// What a desktop program is expected to offer beyond the menus: the usual
// keyboard shortcuts on the commands, shown in the menus and in the hints of the
// bar's own items.

class MainMenuBar;
class MainWindow;
class QAction;

// Sets the keys once every menu is built; `overview` is Chart > Overview.
void AddCommandKeys(MainWindow* window, const MainMenuBar& menus, QAction* overview);
