#pragma once
// A main window in a scratch program folder, with dialogs answered by script.

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QPrinter>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <memory>

#include "DialogProvider.h"
#include "MainWindow.h"

class ScriptedDialogs : public DialogProvider {
 public:
  // The file names the next file dialogs return; an empty queue cancels.
  QStringList answers;
  QList<FileDialogRequest> requests;
  QStringList errors;
  // The answers the next questions get (indexes); an empty queue closes the box.
  QList<int> choices;
  QList<ChoiceRequest> questions;
  // The filters and check box states the next save dialogs return; when empty,
  // the first filter and the check box as proposed.
  QStringList filterAnswers;
  QList<bool> checkBoxAnswers;
  // The PDF files the next print dialogs and previews print into; an empty
  // queue cancels the print dialog and closes the preview unprinted.
  QStringList printAnswers;
  bool printWithCharts = false;
  int previews = 0;
  QStringList warnings;

  QString getOpenFileName(QWidget*, const FileDialogRequest& request) override { return answer(request); }
  QString getSaveFileName(QWidget*, const FileDialogRequest& request) override { return answer(request); }
  void showError(QWidget*, const QString& message) override { errors << message; }
  int askChoice(QWidget*, const ChoiceRequest& request) override {
    questions << request;
    return choices.isEmpty() ? request.escapeAnswer : choices.takeFirst();
  }
  SaveFileChoice getSaveFile(QWidget*, const FileDialogRequest& request) override {
    SaveFileChoice choice{answer(request), FirstFilter(request.filter), request.checkBoxChecked};
    if (!filterAnswers.isEmpty()) choice.filter = filterAnswers.takeFirst();
    if (!checkBoxAnswers.isEmpty()) choice.checkBoxChecked = checkBoxAnswers.takeFirst();
    return choice;
  }
  bool setUpPrinter(QWidget*, QPrinter& printer, bool& withCharts) override {
    if (!printInto(printer)) return false;
    withCharts = printWithCharts;
    return true;
  }
  void showPrintPreview(QWidget*, QPrinter& printer, bool, const PrintPainter& paint) override {
    ++previews;
    if (printInto(printer)) paint(printer, printWithCharts);
  }
  // The folders the next folder dialogs return; an empty queue cancels.
  QStringList folderAnswers;
  QString getExistingDirectory(QWidget*, const FileDialogRequest&) override {
    return folderAnswers.isEmpty() ? QString() : folderAnswers.takeFirst();
  }
  void showWarning(QWidget*, const QString& message) override { warnings << message; }

 private:
  QString answer(const FileDialogRequest& request) {
    requests << request;
    return answers.isEmpty() ? QString() : answers.takeFirst();
  }
  bool printInto(QPrinter& printer) {
    if (printAnswers.isEmpty()) return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(printAnswers.takeFirst());
    return true;
  }
};

inline QString ConformanceFile(const char* name) {
  return QStringLiteral(POLVEC_TEST_DATA "/conformance/") + QString::fromLatin1(name);
}

struct WindowFixture {
  QTemporaryDir folder;  // the program's folder, with Data and Results in it
  ScriptedDialogs dialogs;
  std::unique_ptr<MainWindow> window;

  WindowFixture() {
    QDir(folder.path()).mkpath(QStringLiteral("Results"));
    QDir(folder.path()).mkpath(QStringLiteral("Data"));
    window = std::make_unique<MainWindow>(folder.path(), &dialogs);
    window->resize(1024, 651);
    window->show();
  }

  template <typename T = QAction>
  T* find(const char* name) const {
    T* object = window->findChild<T*>(QString::fromLatin1(name));
    if (!object) qFatal("no child named %s", name);
    return object;
  }
  QTextEdit* report() const { return find<QTextEdit>("reAnalysis"); }
  QStackedWidget* panel() const { return find<QStackedWidget>("paAnalysis"); }
  void trigger(const char* action) const { find(action)->trigger(); }
  void open(const QString& path) {
    dialogs.answers << path;
    trigger("mmOpen");
  }
};
