#pragma once
// The report is the psychologist's to annotate before saving: edits mark the
// window's title, and nothing replaces an edited report (a data command, a
// comparison, quitting) before the user has saved or discarded it.

#include <QObject>

class DialogProvider;
class MainWindow;
class QWidget;
class ReportView;

class ReportEdits : public QObject {
 public:
  ReportEdits(MainWindow* window, ReportView* report, DialogProvider* dialogs);

  // Save (as Save > Analysis), Discard or Cancel, asked over `asker` when the
  // shown report holds edits. True when the report may go.
  bool mayReplaceReport(QWidget* asker);

 private:
  MainWindow* window_;
  ReportView* report_;
  DialogProvider* dialogs_;
};
