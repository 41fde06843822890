#pragma once
// The Save menu's commands, attached to the main window: Save > Analysis (RTF,
// or PDF on the pages Print gives), Save > Chart (GIF, PNG, SVG or PDF), Print
// and Print Preview of the report as displayed, the user's edits included.

#include <QObject>
#include <QString>

#include "chart/ChartFileFormat.h"
#include "print/ReportPages.h"

class DialogProvider;
class MainWindow;
class QAction;
class QMenu;
class QWidget;

class SaveCommands : public QObject {
  Q_OBJECT
 public:
  // Adds Print and Print Preview at the end of the Save menu.
  SaveCommands(MainWindow* window, QMenu* saveMenu, DialogProvider* dialogs);

  QAction* printAction() const { return mmPrint; }
  QAction* printPreviewAction() const { return mmPrintPreview; }

  // Save > Analysis; true once the report is written. The dialog belongs to
  // `asker` (the main window by default).
  bool saveAnalysis(QWidget* asker = nullptr);
  // Save > Chart: the chart shown, in the format chosen.
  void mmSaveChartClick();
  // Writes the report as displayed, the user's edits included, as an RTF file;
  // an existing file is replaced only once the new one is complete. Throws FileError.
  void SaveReportAsRtf(const QString& path);
  // The same as a PDF file on the pages Print gives, the factor planes
  // appended on request. Throws FileError.
  void SaveReportAsPdf(const QString& path, bool withCharts);
  void printReport();
  void previewReport();

  // The filters of Save > Analysis and Save > Chart, the first one proposed.
  static QString ReportFilters();
  static QString ChartFilters();
  // The titles of the two save dialogs for the format chosen ("rtf", "pdf", "gif", ...).
  static QString ReportSaveTitle(const QString& code, const QString& suffix);
  static QString ChartSaveTitle(const QString& suffix);

 private:
  polvec::PrintedReport printedReport(bool withCharts) const;
  // Writes the chart as shown in the format (a PNG at `scale` times the screen's size). Throws FileError.
  void saveChartFile(const QString& path, polvec::ChartFileFormat format, int scale);

  MainWindow* window_;
  DialogProvider* dialogs_;
  QAction* mmPrint = nullptr;
  QAction* mmPrintPreview = nullptr;
};
