#include "app/collect/SubjectHeaderForm.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDate>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextCharFormat>
#include <QVBoxLayout>

#include "model/Cp1251.h"
#include "model/DataFileLayout.h"
#include "model/OutputFileNames.h"

namespace {

// The background that marks the letters a data file cannot hold where they stand.
const QColor kUnstorableBackground(0xff, 0xd5, 0x4f);

// Marks characters of a field as the input method marks its pre-edit text: a
// line edit has no other way to format part of its text. The ranges count from
// the cursor, so it goes to the start first; no ranges clears the marks.
void MarkCharacters(QLineEdit* field, const std::vector<size_t>& positions) {
  QList<QInputMethodEvent::Attribute> attributes;
  QTextCharFormat format;
  format.setBackground(kUnstorableBackground);
  format.setFontWeight(QFont::Bold);
  for (const size_t position : positions)
    attributes << QInputMethodEvent::Attribute(QInputMethodEvent::TextFormat, static_cast<int>(position), 1, format);
  const int cursor = field->cursorPosition();
  field->setCursorPosition(0);
  QInputMethodEvent event(QString(), attributes);
  QCoreApplication::sendEvent(field, &event);
  field->setCursorPosition(cursor);
}

// A message of the core ("the code holds ...") as a sentence of its own.
QString Sentence(const std::string& message) {
  QString text = QString::fromStdString(message);
  if (!text.isEmpty()) text[0] = text[0].toUpper();
  return text + QLatin1Char('.');
}

}  // namespace

QValidator::State Cp1251Validator::validate(QString& input, int&) const {
  for (qsizetype i = 0; i < input.size(); ++i) {
    const qsizetype length = input[i].isHighSurrogate() && i + 1 < input.size() ? 2 : 1;
    const QString character = input.mid(i, length);
    if (!polvec::FirstUnstorableCharacter(character.toStdString()).empty()) {
      emit refused(character);
      return Invalid;
    }
    i += length - 1;
  }
  return Acceptable;
}

HeaderTexts SubjectHeaderForm::NewSubjectHeader() {
  HeaderTexts header;
  polvec::HeaderDate(header) = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")).toStdString();
  // The labels of the sample subjects; the psychologist may rename them.
  polvec::HeaderLabel(header, 0) = "Пол";
  polvec::HeaderLabel(header, 1) = "Возраст";
  polvec::HeaderLabel(header, 2) = "Должность";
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
  polvec::HeaderDate(fields_) = addField("date", polvec::HeaderDate(initial));
  polvec::HeaderCode(fields_) = addField("code", polvec::HeaderCode(initial));
  polvec::HeaderName(fields_) = addField("fullName", polvec::HeaderName(initial));
  form->addRow(tr("&Code:"), polvec::HeaderCode(fields_));
  codeWarning_ = new QLabel(this);
  codeWarning_->setObjectName(QStringLiteral("codeWarning"));
  codeWarning_->setStyleSheet(QStringLiteral("color: #9a5b00;"));
  codeWarning_->hide();
  form->addRow(QString(), codeWarning_);
  form->addRow(tr("Full &name:"), polvec::HeaderName(fields_));
  form->addRow(tr("&Date:"), polvec::HeaderDate(fields_));
  for (size_t pair = 0; pair < polvec::kHeaderLabelPairs; ++pair) {
    const size_t label = polvec::HeaderLabelLine(pair);
    const size_t value = polvec::HeaderValueLine(pair);
    fields_[label] = addField(pair == 0 ? "label1" : pair == 1 ? "label2" : "label3", initial[label]);
    fields_[value] = addField(pair == 0 ? "value1" : pair == 1 ? "value2" : "value3", initial[value]);
    auto* row = new QHBoxLayout;
    row->addWidget(fields_[label], 2);
    row->addWidget(fields_[value], 3);
    form->addRow(tr("Label and value %1:").arg(pair + 1), row);
  }
  polvec::HeaderCode(fields_)->setPlaceholderText(tr("required; also the name of the data file"));

  shuffle_ = new QCheckBox(tr("&Shuffle the order of the concepts for this subject"), this);
  shuffle_->setObjectName(QStringLiteral("shuffle"));
  shuffle_->setVisible(purpose == Purpose::Test);
  shuffle_->setEnabled(purpose == Purpose::Test);
  layout->addWidget(shuffle_);

  message_ = new QLabel(this);
  message_->setObjectName(QStringLiteral("message"));
  message_->setWordWrap(true);
  message_->setStyleSheet(QStringLiteral("color: #b00020;"));
  message_->hide();
  layout->addWidget(message_);
  capitals_ = new QPushButton(this);
  capitals_->setObjectName(QStringLiteral("capitals"));
  capitals_->hide();
  connect(capitals_, &QPushButton::clicked, this, &SubjectHeaderForm::useCapitals);
  layout->addWidget(capitals_, 0, Qt::AlignLeft);

  buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons_, &QDialogButtonBox::accepted, this, &SubjectHeaderForm::accept);
  connect(buttons_, &QDialogButtonBox::rejected, this, &SubjectHeaderForm::reject);
  layout->addWidget(buttons_);
  QPushButton* ok = buttons_->button(QDialogButtonBox::Ok);
  ok->setDefault(true);

  QWidget* order[] = {polvec::HeaderCode(fields_),
                      polvec::HeaderName(fields_),
                      polvec::HeaderDate(fields_),
                      polvec::HeaderLabel(fields_, 0),
                      polvec::HeaderValue(fields_, 0),
                      polvec::HeaderLabel(fields_, 1),
                      polvec::HeaderValue(fields_, 1),
                      polvec::HeaderLabel(fields_, 2),
                      polvec::HeaderValue(fields_, 2),
                      shuffle_,
                      ok};
  for (size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);
  connect(polvec::HeaderCode(fields_), &QLineEdit::textChanged, this, &SubjectHeaderForm::codeChanged);
  codeChanged();
  polvec::HeaderCode(fields_)->setFocus();
  // Room for a full name and for the messages under the fields.
  polvec::HeaderName(fields_)->setMinimumWidth(360);
}

QLineEdit* SubjectHeaderForm::addField(const char* name, const std::string& text) {
  auto* field = new QLineEdit(QString::fromStdString(text), this);
  field->setObjectName(QString::fromLatin1(name));
  auto* validator = new Cp1251Validator(field);
  connect(validator, &Cp1251Validator::refused, this, [this](const QString& character) {
    showMessage(tr("\"%1\" (U+%2) cannot be stored in a data file, which holds Windows-1251 text only: "
                   "Russian and Latin letters, digits and the usual signs.")
                    .arg(character, QString::number(character.toUcs4().value(0), 16).toUpper().rightJustified(4, '0')));
  });
  field->setValidator(validator);
  connect(field, &QLineEdit::textEdited, this, [this] { hideMessage(); });
  return field;
}

void SubjectHeaderForm::showMessage(const QString& text) {
  message_->setText(text);
  message_->show();
  // The wrapped message's height depends on the form's width, which the
  // layout's minimum does not know: grow to it, or the fields are squeezed.
  layout()->activate();
  const int needed = layout()->totalHeightForWidth(width());
  if (height() < needed) resize(width(), needed);
}

void SubjectHeaderForm::hideMessage() {
  message_->hide();
  capitals_->hide();
  for (QLineEdit* field : marked_) MarkCharacters(field, {});
  marked_.clear();
}

void SubjectHeaderForm::codeChanged() {
  const QString code = polvec::HeaderCode(fields_)->text();
  buttons_->button(QDialogButtonBox::Ok)->setEnabled(!code.trimmed().isEmpty());
  // What the file names make of the code, character by character: a "." inside
  // the code stays, only a leading one is hidden by file managers.
  const QString stem = QString::fromStdString(polvec::SafeFileStem(code.toStdString()));
  QString replaced;
  bool leadingDot = false;
  for (qsizetype i = 0; i < code.size() && i < stem.size(); ++i) {
    if (code[i] == stem[i]) continue;
    if (i == 0 && code[i] == QLatin1Char('.'))
      leadingDot = true;
    else if (!replaced.contains(code[i]))
      replaced += code[i];
  }
  QString warning;
  if (!replaced.isEmpty() && leadingDot)
    warning = tr("File names show \"_\" for \"%1\" and for the leading \".\".").arg(replaced);
  else if (!replaced.isEmpty())
    warning = tr("File names show \"_\" for \"%1\".").arg(replaced);
  else if (leadingDot)
    warning = tr("File names show \"_\" for the leading \".\".");
  codeWarning_->setVisible(!warning.isEmpty());
  codeWarning_->setText(warning);
}

HeaderTexts SubjectHeaderForm::header() const {
  HeaderTexts header;
  for (size_t i = 0; i < polvec::kHeaderLineCount; ++i) {
    QString text = fields_[i]->text();
    // The program drops blanks at the end of these lines wherever it shows them.
    if (polvec::TakesTrailingBlanks(i)) {
      while (text.endsWith(QLatin1Char(' '))) text.chop(1);
    }
    header[i] = text.toStdString();
  }
  return header;
}

bool SubjectHeaderForm::shuffled() const { return shuffle_->isEnabled() && shuffle_->isChecked(); }

void SubjectHeaderForm::accept() {
  if (polvec::HeaderCode(fields_)->text().trimmed().isEmpty()) {
    polvec::HeaderCode(fields_)->setFocus();
    return;
  }
  hideMessage();
  // Find what the file cannot hold before twenty minutes of answers are given:
  // a character outside the code page (from the file being corrected), or letters
  // that the key spoils wherever the file can place them.
  const HeaderTexts texts = header();
  HeaderTexts encoded;
  for (size_t line = 0; line < polvec::kHeaderLineCount; ++line) {
    size_t position = 0;
    const std::string character = polvec::FirstUnstorableCharacter(texts[line], &position);
    if (!character.empty()) {
      showMessage(Sentence(polvec::UnstorableCharacterMessage(line, character)));
      MarkCharacters(fields_[line], {position});
      marked_ << fields_[line];
      fields_[line]->setFocus();
      return;
    }
    encoded[line] = polvec::EncodeCp1251(texts[line]);
  }
  const polvec::HeaderLayout layout = polvec::LayOutHeader(encoded, key_);
  if (!layout.holds()) {
    showUnstorable(layout, texts);
    return;
  }
  QDialog::accept();
}

void SubjectHeaderForm::showUnstorable(const polvec::HeaderLayout& layout, const HeaderTexts& texts) {
  showMessage(Sentence(polvec::UnstorableLettersMessage(layout, texts, key_)));
  for (const polvec::UnstorableLetters& letters : layout.Unstorable) {
    MarkCharacters(fields_[letters.Line], letters.Positions);
    marked_ << fields_[letters.Line];
  }
  // The capitals of the first field at fault, else of every one, offered when the file holds them.
  for (const size_t fields : {size_t{1}, layout.Unstorable.size()}) {
    HeaderTexts capital = texts;
    QStringList shown;
    capitalLines_.clear();
    for (size_t i = 0; i < fields; ++i) {
      const size_t line = layout.Unstorable[i].Line;
      capital[line] = polvec::WithLatinCapitals(texts[line]);
      capitalLines_.push_back(line);
      shown << QString::fromStdString(capital[line]);
    }
    HeaderTexts encoded;
    for (size_t line = 0; line < polvec::kHeaderLineCount; ++line) encoded[line] = polvec::EncodeCp1251(capital[line]);
    if (polvec::LayOutHeader(encoded, key_).holds()) {
      capitals_->setText(tr("Use capital letters: %1").arg(shown.join(QStringLiteral(", "))));
      capitals_->show();
      capitalForm_ = capital;
      break;
    }
  }
  fields_[layout.Unstorable.front().Line]->setFocus();
}

void SubjectHeaderForm::useCapitals() {
  for (const size_t line : capitalLines_) fields_[line]->setText(QString::fromStdString(capitalForm_[line]));
  hideMessage();
  buttons_->button(QDialogButtonBox::Ok)->setFocus();
}
