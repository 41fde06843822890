#pragma once
// Group > Make norms from this group...: once a group has run, its data files
// make a norm set, as polvec-cli norms build does (failed and doubtful files
// left out and listed): a name, up to two labels to group by and a new norm
// file are asked for; an existing file is never written over; the new set may
// then be chosen for the reports.

#include <QObject>
#include <QString>

class DialogProvider;
class MainWindow;
class NormChoice;
class QAction;

class NormMaking : public QObject {
  Q_OBJECT
 public:
  NormMaking(MainWindow* window, DialogProvider* dialogs, NormChoice* choice);

  QAction* action() const { return mmMakeNorms_; }
  // The group whose files the command reads: the last one run.
  void setGroup(const QString& groupFolder);
  void make();

 private:
  // A file name in the user's norms folder (that of the chosen set) or Results not yet taken.
  QString proposedPath() const;

  MainWindow* window_;
  DialogProvider* dialogs_;
  NormChoice* choice_;
  QAction* mmMakeNorms_ = nullptr;
  QString groupFolder_;
};
