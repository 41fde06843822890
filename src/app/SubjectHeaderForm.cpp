/*
 * Asks for the header lines of a subject and lets the form close only with texts that a data file
 * can hold. The validator filters each edit by character set, the code field steers the OK button
 * and a hint about file names, and accept tries the whole header with the data file key. fields_
 * is indexed by the line number in the data file, not by the order on screen, and header() relies
 * on that. Refused characters and failed trials share one message label.
 */
#include "SubjectHeaderForm.h"

#include <QCheckBox>
#include <QDate>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "Cp1251.h"
#include "DataFile.h"
#include "InputError.h"
#include "OutputFileNames.h"

namespace {

bool FitsDataFile(const QString& character) {
  // Control characters such as a tab or a line break are refused before the encoding is asked,
  // since each field has to stay one line.
  if (character.size() == 1 && character[0].unicode() < 0x20) return false;
  const std::string utf8 = character.toStdString();
  // The encoder's answer "?" marks a character without a place in Windows-1251. A typed question
  // mark gives the same answer and is therefore let through by name.
  return character == QLatin1String("?") || polvec::EncodeCp1251(utf8) != "?";
}

// Line i of the data file as the form names it.
QString FieldName(int line) {
  switch (line) {
    case 0: return SubjectHeaderForm::tr("Date");
    case 1: return SubjectHeaderForm::tr("Code");
    case 2: return SubjectHeaderForm::tr("Full name");
    default:
      return (line % 2 ? SubjectHeaderForm::tr("Label %1") : SubjectHeaderForm::tr("Value %1")).arg((line - 1) / 2);
  }
}

}  // namespace

// Knows no intermediate state, so the line edit drops a refused edit as a whole: a paste with one
// unsuitable character inserts nothing. Only the first such character is reported.
QValidator::State Cp1251Validator::validate(QString& input, int&) const {
  for (qsizetype i = 0; i < input.size(); ++i) {
    // A surrogate pair is taken as one character, so the message names the real character and not
    // half of it.
    const qsizetype length = input[i].isHighSurrogate() && i + 1 < input.size() ? 2 : 1;
    const QString character = input.mid(i, length);
    if (!FitsDataFile(character)) {
      emit refused(character);
      return Invalid;
    }
    // Skips the second half of a pair; the loop's own step covers the first.
    i += length - 1;
  }
  return Acceptable;
}

HeaderTexts SubjectHeaderForm::NewSubjectHeader() {
  HeaderTexts header;
  header[0] = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")).toStdString();
  // The labels of the sample subjects; the psychologist may rename them.
  header[3] = "Пол";
  // Labels have the odd indexes 3, 5 and 7; the values after them stay empty for the user to fill
  // in.
  header[5] = "Возраст";
  header[7] = "Должность";
  return header;
}

SubjectHeaderForm::SubjectHeaderForm(Purpose purpose, const HeaderTexts& initial, std::string key, QWidget* parent)
    : QDialog(parent), key_(std::move(key)) {
  setObjectName(QStringLiteral("SubjectHeaderForm"));
  setWindowTitle(purpose == Purpose::Test    ? tr("Test a subject")
                 : purpose == Purpose::Entry ? tr("Enter ratings from a form")
                                             : tr("Edit ratings"));
  auto* layout = new QVBoxLayout(this);
  // A message shown under a field makes room for itself.
  layout->setSizeConstraint(QLayout::SetMinimumSize);
  auto* form = new QFormLayout;
  layout->addLayout(form);

  // Fields in data-file line order; the form shows code and name first.
  fields_[0] = addField("date", initial[0]);
  fields_[1] = addField("code", initial[1]);
  fields_[2] = addField("fullName", initial[2]);
  form->addRow(tr("&Code:"), fields_[1]);
  codeWarning_ = new QLabel(this);
  codeWarning_->setObjectName(QStringLiteral("codeWarning"));
  codeWarning_->setStyleSheet(QStringLiteral("color: #9a5b00;"));
  codeWarning_->hide();
  form->addRow(QString(), codeWarning_);
  form->addRow(tr("Full &name:"), fields_[2]);
  form->addRow(tr("&Date:"), fields_[0]);
  for (int pair = 0; pair < 3; ++pair) {
    const auto line = static_cast<size_t>(3 + 2 * pair);
    fields_[line] = addField(pair == 0 ? "label1" : pair == 1 ? "label2" : "label3", initial[line]);
    fields_[line + 1] = addField(pair == 0 ? "value1" : pair == 1 ? "value2" : "value3", initial[line + 1]);
    auto* row = new QHBoxLayout;
    row->addWidget(fields_[line], 2);
    row->addWidget(fields_[line + 1], 3);
    form->addRow(tr("Label and value %1:").arg(pair + 1), row);
  }
  fields_[1]->setPlaceholderText(tr("required; also the name of the data file"));

  shuffle_ = new QCheckBox(tr("&Shuffle the order of the concepts for this subject"), this);
  shuffle_->setObjectName(QStringLiteral("shuffle"));
  shuffle_->setVisible(purpose == Purpose::Test);
  // Disabling matters besides hiding: shuffled() asks for the enabled state, so it is false for
  // every purpose but a test.
  shuffle_->setEnabled(purpose == Purpose::Test);
  layout->addWidget(shuffle_);

  message_ = new QLabel(this);
  message_->setObjectName(QStringLiteral("message"));
  message_->setWordWrap(true);
  message_->setStyleSheet(QStringLiteral("color: #b00020;"));
  message_->hide();
  layout->addWidget(message_);

  buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons_, &QDialogButtonBox::accepted, this, &SubjectHeaderForm::accept);
  connect(buttons_, &QDialogButtonBox::rejected, this, &SubjectHeaderForm::reject);
  layout->addWidget(buttons_);
  QPushButton* ok = buttons_->button(QDialogButtonBox::Ok);
  ok->setDefault(true);

  // Tab follows the order on screen, code, name, date, while the fields were created with the date
  // first.
  QWidget* order[] = {fields_[1], fields_[2], fields_[0], fields_[3], fields_[4], fields_[5],
                      fields_[6], fields_[7], fields_[8], shuffle_,   ok};
  for (size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);
  connect(fields_[1], &QLineEdit::textChanged, this, &SubjectHeaderForm::codeChanged);
  // The initial code was set before the signal was connected, so the button and the warning need
  // this first call.
  codeChanged();
  fields_[1]->setFocus();
  // Room for a full name and for the messages under the fields.
  fields_[2]->setMinimumWidth(360);
}

QLineEdit* SubjectHeaderForm::addField(const char* name, const std::string& text) {
  auto* field = new QLineEdit(QString::fromStdString(text), this);
  field->setObjectName(QString::fromLatin1(name));
  // The validator belongs to its field and is deleted with it.
  auto* validator = new Cp1251Validator(field);
  connect(validator, &Cp1251Validator::refused, this, [this](const QString& character) {
    // The code point is padded to four hexadecimal digits, as usual for Unicode: the Greek alpha
    // shows as U+03B1.
    showMessage(tr("\"%1\" (U+%2) cannot be stored in a data file, which holds Windows-1251 text only: "
                   "Russian and Latin letters, digits and the usual signs.")
                    .arg(character, QString::number(character.toUcs4().value(0), 16).toUpper().rightJustified(4, '0')));
  });
  field->setValidator(validator);
  // textEdited comes only with an edit that was let through, so the message about a refused
  // character stays until the user types something acceptable.
  connect(field, &QLineEdit::textEdited, this, [this] { message_->hide(); });
  return field;
}

void SubjectHeaderForm::showMessage(const QString& text) {
  message_->setText(text);
  message_->show();
}

void SubjectHeaderForm::codeChanged() {
  const QString code = fields_[1]->text();
  // A code of blanks alone counts as empty, as it does in accept.
  buttons_->button(QDialogButtonBox::Ok)->setEnabled(!code.trimmed().isEmpty());
  QString replaced;
  for (const QChar c : code) {
    // Each character is tried alone, and one that SafeFileStem changes is listed once however
    // often it occurs.
    if (polvec::SafeFileStem(QString(c).toStdString()) != QString(c).toStdString() && !replaced.contains(c))
      replaced += c;
  }
  // One or two dots are folder names as a whole, so the entire code is shown as replaced.
  if (code == QLatin1String(".") || code == QLatin1String("..")) replaced = code;
  codeWarning_->setVisible(!replaced.isEmpty());
  if (!replaced.isEmpty())
    codeWarning_->setText(tr("File names show \"_\" for \"%1\".").arg(replaced));
}

// The texts are returned as typed, with any blanks around them; trimming is used only to test for
// an empty code.
HeaderTexts SubjectHeaderForm::header() const {
  HeaderTexts header;
  for (size_t i = 0; i < polvec::kHeaderLineCount; ++i) header[i] = fields_[i]->text().toStdString();
  return header;
}

bool SubjectHeaderForm::shuffled() const { return shuffle_->isEnabled() && shuffle_->isChecked(); }

void SubjectHeaderForm::accept() {
  // Repeats the button's condition, so that accept holds to it however it is called.
  if (fields_[1]->text().trimmed().isEmpty()) {
    fields_[1]->setFocus();
    return;
  }
  // The key scrambles a few characters at a few places into a line break or a
  // zero byte, which no reader could take back: find the field before saving
  // twenty minutes of answers in a file that cannot be written.
  polvec::DataFileContent content;
  for (size_t line = 0; line < polvec::kHeaderLineCount; ++line) {
    content.Header[line] = fields_[line]->text().toStdString();
    try {
      polvec::BuildDataFileBytes(content, key_);
    } catch (const polvec::InputError&) {
      showMessage(tr("%1: this text cannot be stored with the data file key \"%2\" (a character at this place "
                     "would read back as a line break or end the file). Change a letter or add a blank.")
                      .arg(FieldName(static_cast<int>(line)), QString::fromStdString(key_)));
      fields_[line]->setFocus();
      // Returning without QDialog::accept keeps the form open with everything typed so far.
      return;
    }
  }
  QDialog::accept();
}
