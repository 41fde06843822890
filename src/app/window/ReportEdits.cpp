// The report is the psychologist's to annotate before saving: edits mark the
// window's title, and nothing replaces an edited report (a data command, a
// comparison, quitting) before the user has saved or discarded it.

#include <QCloseEvent>
#include <QTextDocument>

#include "DialogProvider.h"
#include "MainWindow.h"
#include "ReportView.h"
#include "SaveCommands.h"

bool MainWindow::mayReplaceReport(QWidget* asker) {
  if (!asker) asker = this;
  if (!analysis_ || !reAnalysis->document()->isModified()) return true;
  ChoiceRequest request;
  request.title = tr("The report was changed");
  request.text = tr("The report of %1 holds changes that are not saved. Save the report before it is replaced?")
                     .arg(QString::fromStdString(analysis_->Subject.Code));
  enum Answer { Save, Discard, Cancel };
  request.answers = {tr("Save..."), tr("Discard the changes"), tr("Cancel")};
  request.defaultAnswer = Save;
  request.escapeAnswer = Cancel;
  request.warning = true;
  switch (dialogs_->askChoice(asker, request)) {
    case Save: return save_->saveAnalysis(asker);
    case Discard: reAnalysis->document()->setModified(false); return true;
    default: return false;
  }
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (mayReplaceReport())
    event->accept();
  else
    event->ignore();
}
