#pragma once
// The norm set the window's reports are read against: Group > Norms... chooses a
// norm file, Group > Without norms leaves it; the choice is remembered for the
// next start. While a set is chosen every Open and Random appends the section
// comparing the subject with it, every Compare with... both subjects' z, and
// every group run (Group > Open folder...) reads its tables and its group
// description against it.

#include <QObject>
#include <QString>
#include <memory>

#include "analysis/NormReport.h"
#include "analysis/NormSet.h"

class DialogProvider;
class MainWindow;
class QAction;

class NormChoice : public QObject {
  Q_OBJECT
 public:
  // `choiceFile` remembers the chosen norm file between runs; DefaultChoiceFile() for the program.
  NormChoice(MainWindow* window, DialogProvider* dialogs, QString choiceFile);
  static QString DefaultChoiceFile();

  void choose();
  void clear();
  // Chooses the norm file at `path` as Norms... does; says why when it cannot be used.
  bool use(const QString& path);
  // The folder of the chosen norm file; empty without one.
  QString folder() const;
  // The chosen set, if any.
  const polvec::NormSet* chosen() const { return chosen_ ? &chosen_->Set : nullptr; }

 private:
  // Reads the norm file; says why when it cannot be used. True when it is chosen.
  bool load(const QString& path);
  void remember(const QString& path);
  void update();

  MainWindow* window_;
  DialogProvider* dialogs_;
  QString choiceFile_;
  QAction* mmNorms_ = nullptr;
  QAction* mmNoNorms_ = nullptr;
  std::shared_ptr<const polvec::NormReference> chosen_;  // shared with a group run under way
};
