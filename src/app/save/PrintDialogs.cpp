// The real dialogs of saving with a choice of format, printing and the print
// preview, each with the check box that appends the factor charts.

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLayout>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QRegularExpression>

#include "app/dialogs/DialogProvider.h"
#include "app/window/ScreenFit.h"
#include "generated/ProgramInfo.h"

namespace {

QString WithChartsText() { return QCoreApplication::translate("PrintDialogs", "Append the three factor charts"); }

}  // namespace

QString SuffixOfFilter(const QString& filter) {
  const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("\\*\\.(\\w+)")).match(filter);
  return match.hasMatch() ? match.captured(1) : QString();
}

QString FirstFilter(const QString& filters) { return filters.section(QStringLiteral(";;"), 0, 0); }

SaveFileChoice DialogProvider::getSaveFile(QWidget* parent, const FileDialogRequest& request) {
  return SaveFileChoice{getSaveFileName(parent, request), FirstFilter(request.filter), request.checkBoxChecked};
}

bool DialogProvider::setUpPrinter(QWidget*, QPrinter&, bool&) { return false; }

void DialogProvider::showPrintPreview(QWidget*, QPrinter&, bool, const PrintPainter&) {}

SaveFileChoice QtDialogProvider::getSaveFile(QWidget* parent, const FileDialogRequest& request) {
  QFileDialog dialog(parent, request.title, request.folder, request.filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
  if (!request.defaultSuffix.isEmpty()) dialog.setDefaultSuffix(request.defaultSuffix);
  if (!request.proposedName.isEmpty()) dialog.selectFile(request.proposedName);
  // Another filter brings its suffix to the name: "K-17 Polvec.rtf" becomes "K-17 Polvec.pdf".
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, &request](const QString& filter) {
    const QString suffix = SuffixOfFilter(filter);
    if (suffix.isEmpty()) return;
    // A title that names the format names the chosen one.
    if (request.titleForSuffix) dialog.setWindowTitle(request.titleForSuffix(suffix));
    dialog.setDefaultSuffix(suffix);
    const QStringList files = dialog.selectedFiles();
    if (files.size() != 1 || QFileInfo(files.first()).isDir()) return;
    dialog.selectFile(QFileInfo(files.first()).completeBaseName() + QLatin1Char('.') + suffix);
  });
  QCheckBox* box = nullptr;
  if (!request.checkBoxText.isEmpty()) {
    // Qt's own dialog, whose layout can take the check box.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    box = new QCheckBox(request.checkBoxText, &dialog);
    box->setObjectName(QStringLiteral("checkBox"));
    box->setChecked(request.checkBoxChecked);
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
      grid->addWidget(box, grid->rowCount(), 0, 1, grid->columnCount());
    }
  }
  OpenFileDialogWithin(dialog);
  if (dialog.exec() != QDialog::Accepted) return {};
  const QStringList files = dialog.selectedFiles();
  return SaveFileChoice{files.isEmpty() ? QString() : files.first(), dialog.selectedNameFilter(),
                        box ? box->isChecked() : request.checkBoxChecked};
}

bool QtDialogProvider::setUpPrinter(QWidget* parent, QPrinter& printer, bool& withCharts) {
  QPrintDialog dialog(&printer, parent);
  auto* options = new QWidget;
  options->setWindowTitle(QString::fromLatin1(polvec::kProgramName));
  auto* box = new QCheckBox(WithChartsText(), options);
  box->setChecked(withCharts);
  auto* layout = new QGridLayout(options);
  layout->addWidget(box, 0, 0);
  layout->setRowStretch(1, 1);
  dialog.setOptionTabs({options});
  if (dialog.exec() != QDialog::Accepted) return false;
  withCharts = box->isChecked();
  return true;
}

void QtDialogProvider::showPrintPreview(QWidget* parent, QPrinter& printer, bool withCharts,
                                        const PrintPainter& paint) {
  QPrintPreviewDialog dialog(&printer, parent);
  // Room for the whole tool bar (Print, the page number and count, the arrows)
  // and a page that can be read.
  screen_fit::OpenWithin(&dialog,
                         screen_fit::ShareOfScreen(screen_fit::AvailableGeometry(parent), screen_fit::kPreviewShare));
  auto* box = new QCheckBox(WithChartsText(), &dialog);
  box->setChecked(withCharts);
  // Below the pages: on the tool bar it would push Print behind the overflow
  // button on a narrow screen.
  if (dialog.layout()) {
    dialog.layout()->addWidget(box);
  }
  QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                   [&](QPrinter* target) { paint(*target, box->isChecked()); });
  QObject::connect(box, &QCheckBox::toggled, &dialog, [&dialog] {
    if (auto* preview = dialog.findChild<QPrintPreviewWidget*>()) preview->updatePreview();
  });
  dialog.exec();
}
