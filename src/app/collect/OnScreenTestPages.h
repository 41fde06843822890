#pragma once
// The test's first and last pages: the instruction the subject reads alone, and
// the closing page from which the psychologist saves. Their texts are Russian,
// for the subject, in the test's own words.

#include <QWidget>

class QLabel;

// A wrapped label in the window's font scaled by `pointScale` per cent.
QLabel* TestTextLabel(const QString& text, int pointScale, QWidget* parent);

class InstructionPage : public QWidget {
  Q_OBJECT
 public:
  explicit InstructionPage(QWidget* parent);

 signals:
  // Начать: the first concept.
  void started();
};

class ClosingPage : public QWidget {
  Q_OBJECT
 public:
  explicit ClosingPage(QWidget* parent);
  // Who was tested and how many ratings were given, shown above the buttons.
  void setSummary(const QString& text);

 signals:
  void backRequested();
  void saveRequested();

 private:
  QLabel* summary_;
};
