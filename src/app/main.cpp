#include <QApplication>
#include <QScreen>

#include "DialogProvider.h"
#include "MainWindow.h"
#include "MenuIcons.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Polvec"));
  QApplication::setWindowIcon(menu_icons::Program());
  QtDialogProvider dialogs;
  MainWindow window(QApplication::applicationDirPath(), &dialogs);
  // Without a window manager (a bare X server) nobody maximises the window: start at the screen's size.
  window.setGeometry(window.screen()->availableGeometry());
  window.showMaximized();
  return app.exec();
}
