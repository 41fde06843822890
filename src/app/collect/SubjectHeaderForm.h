#pragma once
// The header of a new or corrected subject: code, full name, test date and the
// three label and value pairs of the data file, with the order of the concepts
// for a test on screen. Every field holds only what a data file can store.

#include <QDialog>
#include <QList>
#include <QValidator>
#include <array>
#include <string>
#include <vector>

#include "model/DataFileLayout.h"

class QCheckBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;

using HeaderTexts = polvec::HeaderTexts;

// Refuses a character that no data file holds (FirstUnstorableCharacter) and
// says which through refused().
class Cp1251Validator : public QValidator {
  Q_OBJECT
 public:
  using QValidator::QValidator;
  State validate(QString& input, int& pos) const override;
 signals:
  void refused(const QString& character) const;
};

class SubjectHeaderForm : public QDialog {
  Q_OBJECT
 public:
  enum class Purpose { Test, Entry, Edit };
  // `key` is the data file key the subject will be written with.
  SubjectHeaderForm(Purpose purpose, const HeaderTexts& initial, std::string key, QWidget* parent = nullptr);

  HeaderTexts header() const;
  bool shuffled() const;
  // Today's date as the sample files write it and their labels, other texts empty.
  static HeaderTexts NewSubjectHeader();

  void accept() override;

 private:
  QLineEdit* addField(const char* name, const std::string& text);
  void codeChanged();
  void showMessage(const QString& text);
  void hideMessage();
  // Names and marks the letters no layout of the file holds; offers their capitals.
  void showUnstorable(const polvec::HeaderLayout& layout, const HeaderTexts& texts);
  void useCapitals();

  std::string key_;
  std::array<QLineEdit*, polvec::kHeaderLineCount> fields_{};
  QCheckBox* shuffle_ = nullptr;
  QLabel* codeWarning_ = nullptr;
  QLabel* message_ = nullptr;
  QPushButton* capitals_ = nullptr;
  QList<QLineEdit*> marked_;
  HeaderTexts capitalForm_;
  std::vector<size_t> capitalLines_;
  QDialogButtonBox* buttons_ = nullptr;
};
