/*
 * Decides whether the shown report may be replaced, asking the user only when its document is
 * marked as modified.
 */
#include "app/window/ReportEdits.h"

#include <QTextDocument>

#include "app/dialogs/DialogProvider.h"
#include "app/save/SaveCommands.h"
#include "app/window/MainWindow.h"
#include "app/window/ReportView.h"

ReportEdits::ReportEdits(MainWindow* window, ReportView* report, DialogProvider* dialogs)
    : QObject(window), window_(window), report_(report), dialogs_(dialogs) {}

bool ReportEdits::mayReplaceReport(QWidget* asker) {
  const polvec::SubjectAnalysis* analysis = window_->analysis();
  if (!analysis || !report_->document()->isModified()) return true;
  ChoiceRequest request;
  request.title = MainWindow::tr("The report was changed");
  request.text =
      MainWindow::tr("The report of %1 holds changes that are not saved. Save the report before it is replaced?")
          .arg(QString::fromStdString(analysis->Subject.Code));
  // The values index request.answers, so both lists must keep the same order.
  enum Answer { Save, Discard, Cancel };
  request.answers = {MainWindow::tr("Save..."), MainWindow::tr("Discard the changes"), MainWindow::tr("Cancel")};
  request.defaultAnswer = Save;
  request.escapeAnswer = Cancel;
  request.warning = true;
  switch (dialogs_->askChoice(asker, request)) {
    // The result of saving is the answer: when saveAnalysis returns false, the report stays.
    case Save: return window_->save()->saveAnalysis(asker);
    // Clearing the mark keeps a second check of the same document from asking again.
    case Discard: report_->document()->setModified(false); return true;
    default: return false;
  }
}
