// The real dialog of Make norms from this group...: the set's name, up to two
// header labels to group by, the norm file (Browse... asks through the
// provider's save dialog), and the data files left out of the set.

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/dialogs/DialogProvider.h"
#include "app/window/ScreenFit.h"

namespace {

// The text arrives here as a variable, which the translation tools cannot collect, so the callers
// mark each literal with QT_TRANSLATE_NOOP under the same context.
QString Tr(const char* text) { return QCoreApplication::translate("NormMakingDialog", text); }

// Entry 0 is the "none" choice with empty data, so an index above 0 means a label was chosen: with
// two labels they sit at 1 and 2. The label is also kept as the entry's data, which is what the
// answer is read from.
QComboBox* LabelBox(QWidget* parent, const char* name, const QString& none, const QStringList& labels) {
  auto* box = new QComboBox(parent);
  box->setObjectName(QString::fromLatin1(name));
  box->addItem(none, QString());
  for (const QString& label : labels) box->addItem(label, label);
  return box;
}

}  // namespace

// Runs the box modally and reads its fields only after it was accepted. The handlers capture
// locals by reference, which holds because exec runs inside this same call.
NormMakingChoice DialogProvider::askNormMaking(QWidget* parent, const NormMakingRequest& request) {
  QDialog dialog(parent);
  dialog.setObjectName(QStringLiteral("NormMakingDialog"));
  dialog.setWindowTitle(Tr(QT_TRANSLATE_NOOP("NormMakingDialog", "Make norms from %1")).arg(request.groupName));
  auto* layout = new QVBoxLayout(&dialog);
  auto* text = new QLabel(Tr(QT_TRANSLATE_NOOP("NormMakingDialog",
                                               "%1 subjects of the group go into the norm set. A norm set is never "
                                               "changed later: building again makes a new file."))
                              .arg(request.subjects),
                          &dialog);
  text->setWordWrap(true);
  layout->addWidget(text);

  auto* form = new QFormLayout;
  auto* name = new QLineEdit(request.name, &dialog);
  name->setObjectName(QStringLiteral("normName"));
  form->addRow(Tr(QT_TRANSLATE_NOOP("NormMakingDialog", "&Name:")), name);
  auto* first = LabelBox(&dialog, "normGroupBy", Tr(QT_TRANSLATE_NOOP("NormMakingDialog", "(the whole group only)")),
                         request.labels);
  form->addRow(Tr(QT_TRANSLATE_NOOP("NormMakingDialog", "&Group by:")), first);
  auto* second =
      LabelBox(&dialog, "normGroupBy2", Tr(QT_TRANSLATE_NOOP("NormMakingDialog", "(no second label)")), request.labels);
  form->addRow(Tr(QT_TRANSLATE_NOOP("NormMakingDialog", "&and by:")), second);
  // Without header labels there is nothing to group by, and only the whole group remains.
  first->setEnabled(!request.labels.isEmpty());
  second->setEnabled(false);
  // The second label depends on the first: going back to the whole group also clears the second,
  // so a choice made earlier does not linger in the disabled box.
  QObject::connect(first, &QComboBox::currentIndexChanged, &dialog, [first, second] {
    second->setEnabled(first->currentIndex() > 0);
    if (first->currentIndex() == 0) second->setCurrentIndex(0);
  });
  auto* fileRow = new QHBoxLayout;
  auto* path = new QLineEdit(request.path, &dialog);
  path->setObjectName(QStringLiteral("normPath"));
  path->setMinimumWidth(path->fontMetrics().averageCharWidth() * 60);
  auto* browse = new QPushButton(Tr(QT_TRANSLATE_NOOP("NormMakingDialog", "&Browse...")), &dialog);
  fileRow->addWidget(path, 1);
  fileRow->addWidget(browse);
  auto* fileLabel = new QLabel(Tr(QT_TRANSLATE_NOOP("NormMakingDialog", "&File:")), &dialog);
  fileLabel->setBuddy(path);  // a row of a layout gets no buddy of its own
  form->addRow(fileLabel, fileRow);
  layout->addLayout(form);
  QObject::connect(browse, &QPushButton::clicked, &dialog, [&] {
    // A copy of the request, started from the path as it is typed now rather than as first
    // proposed: "/data/norms/a.x" opens in "/data/norms" with "a.x" as the name. The call goes
    // through this provider's own getSaveFileName, so a scripted provider answers here too. An
    // empty answer means cancelled and leaves the field as it was.
    FileDialogRequest files = request.browse;
    files.folder = QFileInfo(path->text()).absolutePath();
    files.proposedName = QFileInfo(path->text()).fileName();
    const QString chosen = getSaveFileName(&dialog, files);
    if (!chosen.isEmpty()) path->setText(chosen);
  });

  if (!request.leftOut.isEmpty()) {
    layout->addWidget(
        new QLabel(Tr(QT_TRANSLATE_NOOP("NormMakingDialog", "Left out (failed or doubtful data files):")), &dialog));
    auto* list = new QPlainTextEdit(request.leftOut.join(QLatin1Char('\n')), &dialog);
    list->setObjectName(QStringLiteral("normLeftOut"));
    list->setReadOnly(true);
    list->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Six lines at most; a longer list scrolls instead of stretching the box.
    list->setMaximumHeight(list->fontMetrics().lineSpacing() * 6);
    layout->addWidget(list);
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  buttons->button(QDialogButtonBox::Ok)->setText(Tr(QT_TRANSLATE_NOOP("NormMakingDialog", "Make norms")));
  buttons->button(QDialogButtonBox::Cancel)->setText(Tr(QT_TRANSLATE_NOOP("NormMakingDialog", "Cancel")));
  layout->addWidget(buttons);
  // Ok needs a name and a path that are more than spaces. That keeps an accepted answer's path
  // from being empty, which callers would read as cancelled.
  auto update = [&] {
    buttons->button(QDialogButtonBox::Ok)
        ->setEnabled(!name->text().trimmed().isEmpty() && !path->text().trimmed().isEmpty());
  };
  QObject::connect(name, &QLineEdit::textChanged, &dialog, update);
  QObject::connect(path, &QLineEdit::textChanged, &dialog, update);
  // The proposed texts were set before the signals were connected, so the button's first state is
  // worked out by hand.
  update();
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  screen_fit::OpenWithin(&dialog, dialog.sizeHint());
  if (dialog.exec() != QDialog::Accepted) return {};
  NormMakingChoice choice;
  choice.name = name->text().trimmed();
  choice.path = path->text().trimmed();
  // In the order of the boxes, so the first label leads. A box left at entry 0 adds nothing, and
  // groupBy stays empty for the whole group.
  for (const QComboBox* box : {first, second}) {
    if (box->isEnabled() && box->currentIndex() > 0) choice.groupBy << box->currentData().toString();
  }
  // Both boxes offer the same labels; the same one chosen twice counts as one grouping.
  choice.groupBy.removeDuplicates();
  return choice;
}
