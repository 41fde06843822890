#pragma once
// The main window: the two data commands (Open, Random), the subject shown and
// what every command shares. Its parts are small objects attached to it: the
// menu bar (MainMenuBar), the analysis panel with the report and the chart
// (AnalysisPanel), Chart, Concepts and Analysis (ViewCommands), the guard of an
// edited report (ReportEdits), the program's folders (WindowFolders); the
// features have controllers of their own: the group (GroupController), the
// comparison (ComparisonController), saving and printing (SaveCommands), the
// overview (OverviewCommand). A thin front over the analysis core: the core
// computes and formats, the window shows, asks and writes.

#include <QMainWindow>
#include <QString>
#include <functional>
#include <memory>

#include "analysis/DataCommands.h"
#include "analysis/ResultComparison.h"
#include "app/window/WindowFolders.h"
#include "report/ReportLines.h"

class AboutBox;
class AnalysisPanel;
class ChartView;
class ComparisonController;
class DataFileDrop;
class OverviewCommand;
class DialogProvider;
class GroupController;
class MainMenuBar;
class QAction;
class ReportEdits;
class ReportView;
class SaveCommands;
class ViewCommands;
struct WindowComparison;

class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  // `appFolder` is the program's folder, with polvec.ini; the Data and Results
  // folders are those of polvec::ProgramFolders. The window uses `dialogs` for
  // every question and message to the user.
  MainWindow(const QString& appFolder, DialogProvider* dialogs, QWidget* parent = nullptr);
  ~MainWindow() override;

  // The window's caption; after a data command the subject's code and name follow it.
  static inline const QString kCaption = QStringLiteral("Tavrin.Polvec - 2008");

  // The folder with a trailing "/".
  const QString& appFolder() const { return folders_.appFolder(); }
  // The program's folders (WindowFolders); a dialog folder that cannot be made
  // is said over `parent`, else the window.
  polvec::ProgramFolders programFolders() const { return folders_.programFolders(); }
  QString dataFolder() const { return folders_.dataFolder(); }
  QString resultsFolder() const { return folders_.resultsFolder(); }
  QString settingsFile() const { return folders_.settingsFile(); }
  QString dialogFolder(bool results, QWidget* parent = nullptr);
  // The subject of the last data command that succeeded, if any.
  const polvec::SubjectAnalysis* analysis() const { return analysis_.get(); }
  // The data file of the shown subject; empty for random ratings or none.
  const QString& currentDataFile() const { return dataFile_; }
  // FileChangeStamp of that file as it was read.
  const std::string& currentDataFileStamp() const { return dataFileStamp_; }

  // Before a command replaces a report the user changed (ReportEdits): true
  // when the report may go. `asker` is the window the question belongs to (the
  // main window by default).
  bool mayReplaceReport(QWidget* asker = nullptr);

  // The commands, as the menus call them.
  void mmOpenClick();
  void mmRandomClick();
  // Compare with..., its state and its command.
  ComparisonController* compare() const { return compare_; }
  // The comparison shown, if any.
  const WindowComparison* comparison() const;
  // Puts a comparison's report in front, as after a data command, with the
  // charts (shift charts then) to be picked.
  void showComparisonReport(const polvec::FormattedReport& report);
  // Chart, Concepts and Analysis (ViewCommands).
  void mmFactors12Click(QAction* item);
  void mmSelObjectsClick();
  void mmAnalysClick();
  // Save > Analysis and Save > Chart (SaveCommands).
  void mmSaveDataClick();
  void mmSaveChartClick();
  void showAboutBox();
  // The Open command once a file is chosen: also for a file named on the
  // command line or dropped on the window.
  void openDataFile(const QString& path);

  // The Group menu: a folder of subjects analysed in the background into a new
  // folder in Results, the group table, its export.
  GroupController* group() const { return group_; }

  // What the window's commands in other units share: the refusal to write over
  // a shown data file (throws FileError), and a command body run under the busy
  // cursor whose failure is shown as a message.
  void requireNotTheDataFile(const QString& path) const;
  void runCommandBody(const std::function<void()>& body);

  // Saving and printing, their commands and formats.
  SaveCommands* save() const { return save_; }
  // The report as displayed and the chart as shown, for the commands that write them.
  ReportView* reportView() const;
  ChartView* chartView() const;
  // The factor pair of the Chart menu checked: 1 (F1-F2), 2 (F1-F3) or 3 (F2-F3).
  int checkedFactorPair() const;
  // Says in the status bar which file a command wrote.
  void showFileWritten(const QString& path);
  // What every data command's report gets after its last section (the
  // comparison with a norm set); nothing by default.
  void setReportAddition(std::function<void(polvec::SubjectAnalysis&, const polvec::AnalysisSettings&)> addition) {
    reportAddition_ = std::move(addition);
  }
  // Where an answer file dropped on the window goes (New > Open answers...).
  void setAnswerOpener(std::function<void(const QString& path)> open);
  // What a comparison's report gets after its last section (both subjects read
  // against the norm set); nothing by default.
  using ComparisonAddition = std::function<void(const polvec::SubjectInfo& a, const polvec::SubjectInfo& b,
                                                const polvec::ComparisonFigures& figures, polvec::ReportLines& report)>;
  void setComparisonAddition(ComparisonAddition addition) { comparisonAddition_ = std::move(addition); }
  const ComparisonAddition& comparisonAddition() const { return comparisonAddition_; }

 signals:
  // A data command succeeded and its report is shown.
  void dataCommandFinished();

 protected:
  // Quitting asks about a changed report too.
  void closeEvent(QCloseEvent* event) override;

 private:
  // Shows a finished analysis: the report from its top, in front of the chart,
  // and the menu states of a fresh subject. Called only when the analysis succeeded.
  void FinishDataCommand(std::unique_ptr<polvec::SubjectAnalysis> next);
  polvec::AnalysisSettings analysisSettings() const;
  // The analysed subject's distance file into Results; a failure fails the
  // command before its report is shown. Throws FileError.
  // `dataFile`, the data file analysed, is never replaced by it.
  void writeDistanceFile(const polvec::SubjectAnalysis& analysis, const QString& dataFile = {});
  // Runs a command body under the busy cursor; its failure ends it with a
  // message once the cursor is back.
  template <typename Body>
  void runCommand(Body body);

  DialogProvider* dialogs_;
  WindowFolders folders_;
  std::unique_ptr<polvec::SubjectAnalysis> analysis_;
  QString dataFile_;
  std::string dataFileStamp_;
  std::function<void(polvec::SubjectAnalysis&, const polvec::AnalysisSettings&)> reportAddition_;

  AnalysisPanel* panel_ = nullptr;
  MainMenuBar* menus_ = nullptr;
  ViewCommands* views_ = nullptr;
  ReportEdits* edits_ = nullptr;
  ComparisonController* compare_ = nullptr;
  SaveCommands* save_ = nullptr;
  GroupController* group_ = nullptr;
  OverviewCommand* overview_ = nullptr;
  AboutBox* aboutBox_ = nullptr;
  DataFileDrop* drop_ = nullptr;
  ComparisonAddition comparisonAddition_;
};
