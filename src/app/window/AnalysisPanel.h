#pragma once
// The analysis panel: the report and the chart lying one in front of the other,
// and the report's popup menu (Copy, Cut, Paste, Select All).

#include <QObject>

#include "report/FormattedReport.h"

class ChartView;
class QMainWindow;
class QMenu;
class QStackedWidget;
class ReportView;

class AnalysisPanel : public QObject {
 public:
  // Builds the panel as the window's central widget.
  explicit AnalysisPanel(QMainWindow* window);

  // Puts the formatted report into the report view, scrolled to its top; the
  // user's edits from then on mark the window's title.
  void showReport(const polvec::FormattedReport& report);

  // The widgets, by the names the tests and users' automation find them by.
  QStackedWidget* paAnalysis = nullptr;
  ReportView* reAnalysis = nullptr;
  ChartView* ChartD = nullptr;
  QMenu* PopupMenu1 = nullptr;

 private:
  void createReportPopupMenu();

  QMainWindow* window_;
};
