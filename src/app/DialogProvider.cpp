/*
 * Shows Qt's file dialogs and message boxes for the window's commands and words a failed command
 * for the user. Opening and saving share one routine and differ only in the accept mode. A
 * cancelled file or folder dialog comes back as an empty text, which callers have to check before
 * using it as a path.
 */
#include "DialogProvider.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

namespace {

QString RunFileDialog(QWidget* parent, const FileDialogRequest& request, QFileDialog::AcceptMode mode) {
  QFileDialog dialog(parent, request.title, request.folder, request.filter);
  dialog.setAcceptMode(mode);
  // The open dialog takes a typed name of a missing file too: the load then says why it fails.
  dialog.setFileMode(QFileDialog::AnyFile);
  // A save dialog asks before replacing an existing file.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
  if (!request.defaultSuffix.isEmpty()) dialog.setDefaultSuffix(request.defaultSuffix);
  if (!request.proposedName.isEmpty()) dialog.selectFile(request.proposedName);
  if (dialog.exec() != QDialog::Accepted) return {};
  const QStringList files = dialog.selectedFiles();
  // first() must not be called on an empty list, so a missing selection is treated like a cancel.
  return files.isEmpty() ? QString() : files.first();
}

}  // namespace

QString QtDialogProvider::getOpenFileName(QWidget* parent, const FileDialogRequest& request) {
  return RunFileDialog(parent, request, QFileDialog::AcceptOpen);
}

QString QtDialogProvider::getSaveFileName(QWidget* parent, const FileDialogRequest& request) {
  return RunFileDialog(parent, request, QFileDialog::AcceptSave);
}

void QtDialogProvider::showError(QWidget* parent, const QString& message) {
  QMessageBox::critical(parent, QStringLiteral("Tavrin.Polvec"), message);
}

// The base class answers as if the user had cancelled.
QString DialogProvider::getExistingDirectory(QWidget*, const FileDialogRequest&) { return {}; }

// Uses only the title and the folder of the request; its filter, proposed name and suffix have no
// meaning for a folder.
QString QtDialogProvider::getExistingDirectory(QWidget* parent, const FileDialogRequest& request) {
  return QFileDialog::getExistingDirectory(parent, request.title, request.folder);
}

// Running out of memory takes precedence over any path or reason. Otherwise the shown file name
// comes first, then a blank line and the reason; without a path the reason stands alone.
QString FailureMessage(const polvec::CommandFailure& failure) {
  if (failure.OutOfMemory) return QCoreApplication::translate("MainWindow", "Out of memory");
  const QString reason = QString::fromStdString(failure.Reason);
  return failure.Path.empty() ? reason : QString::fromStdString(polvec::ShownFileName(failure.Path)) + QStringLiteral("\n\n") + reason;
}

void DialogProvider::showWarning(QWidget* parent, const QString& message) {
  QMessageBox::warning(parent, QStringLiteral("Tavrin.Polvec"), message);
}
