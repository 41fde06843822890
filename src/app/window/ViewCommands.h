#pragma once
// Chart, Concepts and Analysis: the factor plane (or, while a comparison is
// shown, the shift chart) of a pair, the concept list beside it, and which of
// the report and the chart is in front.

#include <QObject>

class AnalysisPanel;
class MainMenuBar;
class MainWindow;
class QAction;

class ViewCommands : public QObject {
 public:
  ViewCommands(MainWindow* window, MainMenuBar* menus, AnalysisPanel* panel);

  // A factor pair of the Chart menu: its plane in front.
  void mmFactors12Click(QAction* item);
  void mmAnalysClick();
  void mmSelObjectsClick();
  // 1 (F1-F2), 2 (F1-F3) or 3 (F2-F3).
  int checkedFactorPair() const;
  // The report in front, as a new report comes: the chart's commands wait for a
  // factor pair to be picked.
  void reportInFront();

 private:
  MainWindow* window_;
  MainMenuBar* menus_;
  AnalysisPanel* panel_;
};
