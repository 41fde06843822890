#pragma once
// The Group menu, attached to the main window with its own state: a whole
// folder of subjects analysed in the background by the batch engine, the
// progress box while it runs, its table in a window of its own, and the
// table's export.

#include <QObject>
#include <QString>
#include <memory>

#include "analysis/NormReport.h"

class DialogProvider;
class BackgroundGroupRun;
class GroupWindow;
class MainWindow;
class QAction;
class QMenu;
class QProgressDialog;

class GroupController : public QObject {
  Q_OBJECT
 public:
  // Adds the Group menu to the window's menu bar.
  GroupController(MainWindow* window, DialogProvider* dialogs);
  ~GroupController() override;

  // The Group menu, for the commands other parts of the window add to it.
  QMenu* menu() const { return mmGroup; }
  QAction* openAction() const { return mmGroupOpen; }

  // The commands, as the menu calls them.
  void mmGroupOpenClick();
  void mmGroupTableClick();
  void mmGroupExportClick();
  // Open folder... once the folder is chosen; nothing while a run is under way.
  void openGroupFolder(const QString& folder);
  // The worker threads of a group run; 0 (the default) for every core.
  void setGroupThreads(unsigned threads) { groupThreads_ = threads; }
  // The norm set the next group run reads its subjects and the group against
  // (Group > Norms...); none for a run without norms.
  void setNorms(std::shared_ptr<const polvec::NormReference> norms) { norms_ = std::move(norms); }

 signals:
  // A group run finished and its table is shown.
  void groupShown(const QString& groupFolder);

 private:
  // A new folder in Results for a run of the group: its name and the date. Throws FileError.
  QString newGroupResultsFolder(const QString& groupFolder);
  void finishGroupRun();

  MainWindow* window_;
  DialogProvider* dialogs_;
  QMenu* mmGroup = nullptr;
  QAction* mmGroupOpen = nullptr;
  QAction* mmGroupTable = nullptr;
  QAction* mmGroupExport = nullptr;
  std::unique_ptr<BackgroundGroupRun> groupRun_;
  QProgressDialog* groupProgress_ = nullptr;
  GroupWindow* groupWindow_ = nullptr;
  unsigned groupThreads_ = 0;
  std::shared_ptr<const polvec::NormReference> norms_;
};
