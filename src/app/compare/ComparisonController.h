#pragma once
// Compare with..., attached to the main window with its own state: the open
// subject is A, a chosen data file B; the comparison report takes the report's
// place and the Chart menu draws the shift chart until the next data command.

#include <QObject>
#include <QString>
#include <memory>

class DialogProvider;
class MainWindow;
class QAction;
struct WindowComparison;

class ComparisonController : public QObject {
  Q_OBJECT
 public:
  // Adds Compare with... to the window's menu bar, at its end.
  ComparisonController(MainWindow* window, DialogProvider* dialogs);
  ~ComparisonController() override;

  QAction* action() const { return mmCompare; }
  // The comparison shown, if any.
  const WindowComparison* comparison() const { return comparison_.get(); }

  // Compare with...: picks result B and shows how it differs from the open
  // subject (A) until the next data command.
  void mmCompareClick();
  // The comparison once B is chosen.
  void compareWith(const QString& path);
  // A data command showed a new subject: no comparison, and one may be made.
  void endComparison();

 private:
  MainWindow* window_;
  DialogProvider* dialogs_;
  QAction* mmCompare = nullptr;
  std::unique_ptr<WindowComparison> comparison_;
};
