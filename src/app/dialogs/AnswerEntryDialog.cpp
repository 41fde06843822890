// The real entry of a subject's answer: a text box for the block pasted from a
// mail, or a button that goes on to the file dialog. A paste far longer than
// any answer is refused at once, in the dialog, so that the text box never has
// to lay out megabytes; whatever is accepted is checked by the import itself.

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <functional>

#include "app/dialogs/DialogProvider.h"
#include "model/InputError.h"
#include "remote/AnswerText.h"

namespace {

class AnswerTextBox : public QPlainTextEdit {
 public:
  AnswerTextBox(QWidget* parent, std::function<void(const QString&)> refuse)
      : QPlainTextEdit(parent), refuse_(std::move(refuse)) {}

 protected:
  void insertFromMimeData(const QMimeData* source) override {
    const QByteArray text = source->text().toUtf8();
    if (text.size() + toPlainText().toUtf8().size() > static_cast<qsizetype>(polvec::remote::kMaxAnswerTextBytes)) {
      try {
        polvec::remote::AnswerFromText(std::string_view(text.constData(), static_cast<size_t>(text.size())));
      } catch (const polvec::InputError& e) {
        refuse_(QString::fromStdString(e.what()));
      }
      return;
    }
    refuse_({});
    QPlainTextEdit::insertFromMimeData(source);
  }

 private:
  std::function<void(const QString&)> refuse_;
};

}  // namespace

AnswerEntry DialogProvider::askAnswerEntry(QWidget* parent) {
  QDialog dialog(parent);
  dialog.setObjectName(QStringLiteral("AnswerEntryDialog"));
  dialog.setWindowTitle(QCoreApplication::translate("AnswerEntryDialog", "Open answers"));
  auto* layout = new QVBoxLayout(&dialog);
  auto* text = new QLabel(
      QCoreApplication::translate("AnswerEntryDialog",
                                  "Paste the block of text the subject sent, from \"-----BEGIN POLVEC ANSWER-----\" to "
                                  "\"-----END POLVEC ANSWER-----\", or open the answer file the subject saved."),
      &dialog);
  text->setWordWrap(true);
  layout->addWidget(text);
  auto* refusal = new QLabel(&dialog);
  refusal->setObjectName(QStringLiteral("answerRefusal"));
  refusal->setWordWrap(true);
  refusal->setStyleSheet(QStringLiteral("color: #b00020"));
  // Its room is kept, so that a refusal never has to grow the dialog.
  refusal->setMinimumHeight(refusal->fontMetrics().lineSpacing() * 2);
  auto* box = new AnswerTextBox(&dialog, [refusal](const QString& why) { refusal->setText(why); });
  box->setObjectName(QStringLiteral("answerText"));
  box->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  box->setLineWrapMode(QPlainTextEdit::NoWrap);
  layout->addWidget(box, 1);
  layout->addWidget(refusal);

  AnswerEntry entry;
  auto* buttons = new QDialogButtonBox(&dialog);
  QPushButton* file = buttons->addButton(QCoreApplication::translate("AnswerEntryDialog", "Open a file..."),
                                         QDialogButtonBox::ActionRole);
  file->setObjectName(QStringLiteral("answerFile"));
  QPushButton* open = buttons->addButton(QCoreApplication::translate("AnswerEntryDialog", "Open the pasted answer"),
                                         QDialogButtonBox::AcceptRole);
  open->setObjectName(QStringLiteral("answerOpen"));
  buttons->addButton(QDialogButtonBox::Cancel);
  open->setEnabled(false);
  QObject::connect(box, &QPlainTextEdit::textChanged, &dialog,
                   [box, open] { open->setEnabled(!box->toPlainText().trimmed().isEmpty()); });
  QObject::connect(file, &QPushButton::clicked, &dialog, [&] {
    entry.source = AnswerEntry::Source::File;
    dialog.accept();
  });
  QObject::connect(open, &QPushButton::clicked, &dialog, [&] {
    entry = {AnswerEntry::Source::Pasted, box->toPlainText()};
    dialog.accept();
  });
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  box->setFocus();
  const QFontMetrics metrics(box->font());
  box->setMinimumSize(metrics.horizontalAdvance(QLatin1Char('M')) * 68, metrics.lineSpacing() * 12);
  if (dialog.exec() != QDialog::Accepted) return {};
  return entry;
}
