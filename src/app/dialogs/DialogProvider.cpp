#include "app/dialogs/DialogProvider.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <QUrl>
#include <algorithm>
#include <cmath>

#include "app/dialogs/ListChoiceDialog.h"
#include "app/window/ScreenFit.h"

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
  OpenFileDialogWithin(dialog);
  if (dialog.exec() != QDialog::Accepted) return {};
  const QStringList files = dialog.selectedFiles();
  return files.isEmpty() ? QString() : files.first();
}

}  // namespace

QString FileSizeText(qint64 bytes, const QLocale& locale) {
  // Qt's own names of the binary units ("KiB") are English in every locale.
  static const char* const units[] = {
      QT_TRANSLATE_NOOP("FileDialog", "%1 bytes"), QT_TRANSLATE_NOOP("FileDialog", "%1 KiB"),
      QT_TRANSLATE_NOOP("FileDialog", "%1 MiB"), QT_TRANSLATE_NOOP("FileDialog", "%1 GiB"),
      QT_TRANSLATE_NOOP("FileDialog", "%1 TiB")};
  constexpr int kLargest = static_cast<int>(std::size(units)) - 1;
  int power = 0;
  double value = static_cast<double>(std::max<qint64>(bytes, 0));
  while (value >= 1024 && power < kLargest) {
    value /= 1024;
    ++power;
  }
  const QString number = power == 0 ? locale.toString(bytes) : locale.toString(value, 'f', 2);
  return QCoreApplication::translate("FileDialog", units[power]).arg(number);
}

namespace {

// Qt names the folders' type in a context its Russian catalogue lacks; the
// program's catalogue has them.
[[maybe_unused]] const char* const kFileTypeNames[] = {QT_TRANSLATE_NOOP("QAbstractFileIconProvider", "Folder"),
                                                       QT_TRANSLATE_NOOP("QAbstractFileIconProvider", "Drive")};

// The size column in the user's language.
class FileSizeColumn : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;
  QVariant data(const QModelIndex& index, int role) const override {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (files && index.column() == kSizeColumn && role == Qt::DisplayRole) {
      const QModelIndex source = mapToSource(index);
      if (!files->isDir(source)) return FileSizeText(files->size(source), QLocale());
    }
    return QIdentityProxyModel::data(index, role);
  }

 private:
  static constexpr int kSizeColumn = 1;
};

}  // namespace

// Qt's own dialog opens at 624 x 412 and hides the year of the date column:
// as large as the screen allows, up to the size that shows every column, the
// name taking what the others leave.
void OpenFileDialogWithin(QFileDialog& dialog) {
  if (!dialog.proxyModel()) dialog.setProxyModel(new FileSizeColumn(&dialog));
  if (auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
    // The widths are set, not their modes: Qt keeps a dialog's columns for every
    // program of the user.
    const auto fitColumns = [details] {
      QHeaderView* header = details->header();
      int others = 0;
      for (int column = 1; column < header->count(); ++column) {
        details->resizeColumnToContents(column);
        others += header->sectionSize(column);
      }
      // The names whole, and the room the other columns leave.
      details->resizeColumnToContents(0);
      header->resizeSection(0, std::max(header->sectionSize(0), details->viewport()->width() - others));
    };
    if (auto* files = dialog.findChild<QFileSystemModel*>()) {
      QObject::connect(files, &QFileSystemModel::directoryLoaded, details,
                       [details, fitColumns] { QTimer::singleShot(0, details, fitColumns); });
    }
    QTimer::singleShot(0, details, fitColumns);
  }
  screen_fit::OpenWithin(&dialog, dialog.sizeHint().expandedTo(screen_fit::kFileDialogSize));
}

QString QtDialogProvider::getOpenFileName(QWidget* parent, const FileDialogRequest& request) {
  return RunFileDialog(parent, request, QFileDialog::AcceptOpen);
}

QString QtDialogProvider::getSaveFileName(QWidget* parent, const FileDialogRequest& request) {
  return RunFileDialog(parent, request, QFileDialog::AcceptSave);
}

void QtDialogProvider::showError(QWidget* parent, const QString& message) {
  QMessageBox::critical(parent, QStringLiteral("Tavrin.Polvec"), message);
}

QString DialogProvider::getExistingDirectory(QWidget*, const FileDialogRequest&) { return {}; }

QString QtDialogProvider::getExistingDirectory(QWidget* parent, const FileDialogRequest& request) {
  QFileDialog dialog(parent, request.title, request.folder);
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly, true);
  OpenFileDialogWithin(dialog);
  if (dialog.exec() != QDialog::Accepted) return {};
  const QStringList folders = dialog.selectedFiles();
  return folders.isEmpty() ? QString() : folders.first();
}

void DialogProvider::showWarning(QWidget* parent, const QString& message) {
  QMessageBox::warning(parent, QStringLiteral("Tavrin.Polvec"), message);
}

int DialogProvider::askChoice(QWidget* parent, const ChoiceRequest& request) {
  QMessageBox box(request.warning ? QMessageBox::Warning : QMessageBox::Question, request.title, request.text,
                  QMessageBox::NoButton, parent);
  QList<QPushButton*> buttons;
  for (const QString& answer : request.answers) buttons << box.addButton(answer, QMessageBox::ActionRole);
  if (request.defaultAnswer >= 0 && request.defaultAnswer < buttons.size())
    box.setDefaultButton(buttons[request.defaultAnswer]);
  if (request.escapeAnswer >= 0 && request.escapeAnswer < buttons.size())
    box.setEscapeButton(buttons[request.escapeAnswer]);
  box.exec();
  const int chosen = static_cast<int>(buttons.indexOf(static_cast<QPushButton*>(box.clickedButton())));
  return chosen >= 0 ? chosen : request.escapeAnswer;
}

ListChoice DialogProvider::askListChoice(QWidget* parent, const ListChoiceRequest& request) {
  return RunListChoiceDialog(parent, request);
}

void DialogProvider::showFolder(const QString& folder) { QDesktopServices::openUrl(QUrl::fromLocalFile(folder)); }
