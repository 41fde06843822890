/*
 * Lays out the first and last pages of the test and reports their buttons as signals. Neither page
 * knows the draft or changes the page itself: the test window connects started, backRequested and
 * saveRequested to its own commands, and passes the summary in as finished text. TestTextLabel()
 * gives both pages, and the concept name, lettering sized relative to the application's font.
 */
#include "app/collect/OnScreenTestPages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/collect/OnScreenTest.h"

// Scales the font the label starts with, so 170 turns 10 points into 17. It works from the point
// size and therefore needs a font that is set in points, not pixels.
QLabel* TestTextLabel(const QString& text, int pointScale, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setWordWrap(true);
  QFont f = label->font();
  f.setPointSizeF(f.pointSizeF() * pointScale / 100.0);
  label->setFont(f);
  return label;
}

// The texts keep the test window's context in the translations.
InstructionPage::InstructionPage(QWidget* parent) : QWidget(parent) {
  QWidget* page = this;
  auto* layout = new QVBoxLayout(page);
  // This stretch and the equal one at the end share the spare height, which keeps the contents in
  // the middle of a maximised window.
  layout->addStretch(1);
  auto* title = TestTextLabel(OnScreenTest::tr("Инструкция"), 170, page);
  title->setAlignment(Qt::AlignCenter);
  layout->addWidget(title);
  auto* text = TestTextLabel(
      OnScreenTest::tr("<p>Сейчас на экране будут появляться понятия, одно за другим, всего 32. Каждое понятие "
                       "нужно оценить по 18 шкалам. У каждой шкалы два противоположных слова, например «Печальное — "
                       "Радостное», и семь кружков между ними.</p>"
                       "<p>Выберите кружок, который лучше всего передаёт ваше впечатление от понятия: чем ближе "
                       "к слову, тем сильнее оно подходит. Средний кружок выбирайте, только если не подходит ни "
                       "одно из двух слов.</p>"
                       "<p>Правильных и неправильных ответов нет. Отвечайте быстро, не задумываясь: важно первое "
                       "впечатление.</p>"
                       "<p>Клавиши: цифры 1–7 выбирают кружок слева направо и переходят к следующей шкале; "
                       "стрелки передвигают выбор; Enter открывает следующее понятие. Мышью можно просто "
                       "щёлкнуть по кружку.</p>"),
      120, page);
  text->setObjectName(QStringLiteral("instruction"));
  text->setTextFormat(Qt::RichText);
  // Keeps the lines readable on a wide screen, where the label's share of the row would otherwise
  // go on growing.
  text->setMaximumWidth(900);
  // Centred by stretches, not by alignment, so the label gets the height its wrapped lines need.
  auto* centred = new QHBoxLayout;
  centred->addStretch(1);
  // The factors 1, 8 and 1 give the text about eight tenths of the width, roughly 800 of 1000
  // pixels, until the maximum width holds it back.
  centred->addWidget(text, 8);
  centred->addStretch(1);
  layout->addLayout(centred);
  auto* start = new QPushButton(OnScreenTest::tr("Начать (Enter)"), page);
  start->setObjectName(QStringLiteral("start"));
  // Without focus the button cannot take Enter or Space for itself; Enter is left to the window's
  // key handling.
  start->setFocusPolicy(Qt::NoFocus);
  connect(start, &QPushButton::clicked, this, &InstructionPage::started);
  layout->addSpacing(12);
  layout->addWidget(start, 0, Qt::AlignHCenter);
  layout->addStretch(1);
}

ClosingPage::ClosingPage(QWidget* parent) : QWidget(parent) {
  QWidget* page = this;
  auto* layout = new QVBoxLayout(page);
  layout->addStretch(1);
  auto* thanks = TestTextLabel(OnScreenTest::tr("Спасибо! Вы оценили все 32 понятия."), 200, page);
  thanks->setAlignment(Qt::AlignCenter);
  layout->addWidget(thanks);
  auto* note = TestTextLabel(
      OnScreenTest::tr("Пригласите, пожалуйста, психолога. Ответы можно сохранить клавишей Enter."), 120, page);
  note->setAlignment(Qt::AlignCenter);
  layout->addWidget(note);
  // Empty until setSummary() is called, which the test window does each time it is about to show
  // this page.
  summary_ = TestTextLabel(QString(), 100, page);
  summary_->setObjectName(QStringLiteral("summary"));
  summary_->setAlignment(Qt::AlignCenter);
  layout->addWidget(summary_);
  layout->addSpacing(12);
  auto* buttons = new QHBoxLayout;
  auto* back = new QPushButton(OnScreenTest::tr("← Назад"), page);
  back->setFocusPolicy(Qt::NoFocus);
  connect(back, &QPushButton::clicked, this, &ClosingPage::backRequested);
  auto* saveButton = new QPushButton(OnScreenTest::tr("Сохранить (Enter)"), page);
  saveButton->setObjectName(QStringLiteral("save"));
  saveButton->setFocusPolicy(Qt::NoFocus);
  connect(saveButton, &QPushButton::clicked, this, &ClosingPage::saveRequested);
  buttons->addStretch(1);
  buttons->addWidget(back);
  buttons->addWidget(saveButton);
  buttons->addStretch(1);
  layout->addLayout(buttons);
  layout->addStretch(1);
}

void ClosingPage::setSummary(const QString& text) { summary_->setText(text); }
