#pragma once
// The Overview command at the end of the Chart menu: the subject's overview page
// in front in the analysis panel, and away again (the report or chart that was in
// front returns); Save and Print of the page. Attached to the main window, with
// its own state.

#include <QObject>
#include <QString>

class DialogProvider;
class MainWindow;
class OverviewView;
class QAction;
class QMenu;
class QStackedWidget;

class OverviewCommand : public QObject {
  Q_OBJECT
 public:
  OverviewCommand(MainWindow* window, QMenu* chartMenu, QStackedWidget* panel, DialogProvider* dialogs);

  QAction* action() const { return action_; }
  OverviewView* view() const { return view_; }
  // The command: shows the page of the open subject, or takes it away.
  void toggle(bool shown);
  void savePage();
  void printPage();
  // Writes the page shown as a file in the format of `filter` (one of Filters()). Throws FileError.
  void writePage(const QString& path, const QString& filter) const;
  static QString Filters();

 private:
  MainWindow* window_;
  QStackedWidget* panel_;
  DialogProvider* dialogs_;
  QAction* action_ = nullptr;
  OverviewView* view_ = nullptr;
  QWidget* before_ = nullptr;  // in front before the page
};
