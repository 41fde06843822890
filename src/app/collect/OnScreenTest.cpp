/*
 * Leads the subject from the instruction through the concepts to the closing page, with draft_ as
 * the single record of answers and position. showPage() fills the shared concept page from draft_,
 * rowChosen() puts each choice back into it, and goNext() and goBack() change the page and then
 * write the draft. The keeper reads draft_ through a callback, so it has to be destroyed before
 * the window's members. After a successful save, the draft is removed and finished_ lets the
 * window close without a question.
 */
#include "app/collect/OnScreenTest.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "app/collect/DraftKeeper.h"
#include "app/collect/OnScreenTestPages.h"
#include "app/collect/ScaleSheet.h"
#include "app/dialogs/DialogProvider.h"
#include "app/dialogs/FailureWording.h"
#include "app/window/ScreenFit.h"
#include "model/QuestionnaireTables.h"

// The subject reads this window alone: its texts are Russian in the source and
// stay Russian whatever the psychologist's language (a translation may still
// give another language for subjects who speak it).

namespace {

// The page after the last concept: 32 concepts give 33, with page 0 taken by the instruction.
constexpr int kClosingPage = polvec::kConceptCount + 1;

}  // namespace

OnScreenTest::OnScreenTest(const polvec::SubjectDraft& draft, const polvec::DraftFolder& drafts,
                           const std::string& draftId, DialogProvider* dialogs, SaveSubjectFn save, QWidget* parent)
    : QWidget(parent, Qt::Window), draft_(draft), dialogs_(dialogs), save_(std::move(save)) {
  setObjectName(QStringLiteral("OnScreenTest"));
  setAttribute(Qt::WA_DeleteOnClose);
  // The psychologist tells the subject's window by its title.
  setWindowTitle(tr("Семантический дифференциал - %1").arg(DraftSubject(draft_)));
  keeper_ = new DraftKeeper(
      drafts, draftId, [this] { return draft_; }, this);
  // Connected before the first write at the end of the constructor, so that a failure there is
  // shown too.
  connect(keeper_, &DraftKeeper::writeFailed, this, [this](const QString& message) {
    dialogs_->showError(this, tr("Ответы не удаётся сохранить как черновик:\n\n%1").arg(message));
  });

  auto* layout = new QVBoxLayout(this);
  pages_ = new QStackedWidget(this);
  layout->addWidget(pages_);
  instructionPage_ = new InstructionPage(this);
  connect(instructionPage_, &InstructionPage::started, this, CommandSlot(dialogs_, this, this, &OnScreenTest::goNext));
  conceptPage_ = buildConceptPage();
  closingPage_ = new ClosingPage(this);
  connect(closingPage_, &ClosingPage::backRequested, this, CommandSlot(dialogs_, this, this, &OnScreenTest::goBack));
  connect(closingPage_, &ClosingPage::saveRequested, this, CommandSlot(dialogs_, this, this, &OnScreenTest::save));
  pages_->addWidget(instructionPage_);
  pages_->addWidget(conceptPage_);
  pages_->addWidget(closingPage_);

  auto* back = new QShortcut(QKeySequence(Qt::Key_PageUp), this);
  connect(back, &QShortcut::activated, this, CommandSlot(dialogs_, this, this, &OnScreenTest::goBack));
  auto* altBack = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Left), this);
  connect(altBack, &QShortcut::activated, this, CommandSlot(dialogs_, this, this, &OnScreenTest::goBack));
  // Maximised when shown; until then, and without a window manager, inside the screen.
  screen_fit::OpenWithin(this, QSize(1024, 600));
  // A resumed draft opens on the page it was left on, and showPage() brings a number outside 0 to
  // 33 back into range.
  showPage(draft_.Page);
  // The draft exists from the first page on, so even the header survives a crash.
  keeper_->writeNow();
}

// The keeper writes a pending change from the answers, so it goes while they are still here.
OnScreenTest::~OnScreenTest() { delete keeper_; }

// Builds one page that serves all the concepts; showPage() exchanges its texts and positions. It
// sets the members counter_, progress_, conceptName_, sheet_, back_ and next_, so it has to run
// before the first showPage().
QWidget* OnScreenTest::buildConceptPage() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(4, 0, 4, 0);
  auto* top = new QHBoxLayout;
  counter_ = new QLabel(page);
  counter_->setObjectName(QStringLiteral("counter"));
  progress_ = new QProgressBar(page);
  progress_->setRange(0, polvec::kConceptCount);
  progress_->setTextVisible(false);
  progress_->setMaximumHeight(10);
  top->addWidget(counter_);
  top->addWidget(progress_, 1);
  layout->addLayout(top);
  conceptName_ = TestTextLabel(QString(), 220, page);
  conceptName_->setObjectName(QStringLiteral("conceptName"));
  conceptName_->setAlignment(Qt::AlignCenter);
  QFont f = conceptName_->font();
  f.setBold(true);
  conceptName_->setFont(f);
  layout->addWidget(conceptName_);
  sheet_ = new ScaleSheet(page);
  connect(sheet_, &ScaleSheet::chosen, this, &OnScreenTest::rowChosen);
  layout->addWidget(sheet_, 1);
  auto* buttons = new QHBoxLayout;
  back_ = new QPushButton(tr("← Назад"), page);
  back_->setObjectName(QStringLiteral("back"));
  next_ = new QPushButton(tr("Далее (Enter) →"), page);
  next_->setObjectName(QStringLiteral("next"));
  // The focus stays on the scales; the keys reach the buttons through the window.
  back_->setFocusPolicy(Qt::NoFocus);
  next_->setFocusPolicy(Qt::NoFocus);
  connect(back_, &QPushButton::clicked, this, CommandSlot(dialogs_, this, this, &OnScreenTest::goBack));
  connect(next_, &QPushButton::clicked, this, CommandSlot(dialogs_, this, this, &OnScreenTest::goNext));
  buttons->addWidget(back_);
  buttons->addStretch(1);
  buttons->addWidget(next_);
  layout->addLayout(buttons);
  return page;
}

// The one place that changes draft_.Page. The instruction and closing pages return early, so the
// code after them can rely on a page from 1 to 32, which conceptOnPage() needs for its index.
void OnScreenTest::showPage(int page) {
  draft_.Page = std::clamp(page, 0, kClosingPage);
  if (draft_.Page == 0) {
    pages_->setCurrentWidget(instructionPage_);
    // The buttons take no focus, so the window takes it itself and Enter arrives in
    // keyPressEvent().
    setFocus();
    return;
  }
  if (draft_.Page == kClosingPage) {
    // What the psychologist checks before saving.
    closingPage_->setSummary(
        tr("%1 %2 · %3 · оценок: %4 из 576 · порядок понятий: %5")
            .arg(QString::fromStdString(polvec::HeaderCode(draft_.Header)),
                 QString::fromStdString(polvec::HeaderName(draft_.Header)),
                 QString::fromStdString(polvec::HeaderDate(draft_.Header)))
            .arg(draft_.answeredCount())
            .arg(draft_.Order == polvec::FixedConceptOrder() ? tr("по номерам") : tr("перемешанный")));
    pages_->setCurrentWidget(closingPage_);
    setFocus();
    return;
  }
  // The page number is a place in the subject's order, not a concept number: page 3 shows whatever
  // concept stands third in draft_.Order.
  const int conceptNo = conceptOnPage(draft_.Page);
  conceptName_->setText(QString::fromUtf8(polvec::ConceptNames[polvec::ConceptIndex(conceptNo)]));
  counter_->setText(tr("%1 / %2").arg(draft_.Page).arg(polvec::kConceptCount));
  // Counts the concepts already finished: 0 on the first concept page and 31 on the last.
  progress_->setValue(draft_.Page - 1);
  ScaleSheet::Positions positions{};
  int firstOpen = -1;
  for (int k = 1; k <= polvec::kScaleCount; ++k) {
    const int rating = draft_.Ratings.at(conceptNo, k);
    // Ratings are stored as keyed values, while the sheet works with places from left to right, so
    // each one is converted for its scale. Position 0 stands for a scale without an answer.
    positions[static_cast<size_t>(k - 1)] = polvec::IsOnScale(rating) ? polvec::PositionOfRating(k, rating) : 0;
    if (firstOpen < 0 && positions[static_cast<size_t>(k - 1)] == 0) firstOpen = k - 1;
  }
  sheet_->setPositions(positions);
  // Puts the subject on the first unanswered scale: with scales 1 to 4 answered, firstOpen is 4,
  // the zero-based row of scale 5. A page already complete starts at its first row.
  sheet_->setCurrentRow(firstOpen < 0 ? 0 : firstOpen);
  next_->setEnabled(sheet_->complete());
  // The first concept page is as far back as the subject can go; goBack() keeps the same limit for
  // the keys.
  back_->setEnabled(draft_.Page > 1);
  pages_->setCurrentWidget(conceptPage_);
  sheet_->setFocus();
}

// The page range is checked first because the sheet keeps the positions of the last concept shown,
// even while the instruction or the closing page is in front.
bool OnScreenTest::pageComplete() const {
  return draft_.Page >= 1 && draft_.Page <= polvec::kConceptCount && sheet_->complete();
}

// Takes a zero-based row and a position from the sheet and stores the keyed rating, the reverse of
// the conversion in showPage(). The draft is written through changed(), so quick answers do not
// each cause a write.
void OnScreenTest::rowChosen(int row, int position) {
  const int scale = row + 1;
  draft_.Ratings.set(conceptOnPage(draft_.Page), scale,
                     static_cast<uint8_t>(polvec::RatingOfPosition(scale, position)));
  next_->setEnabled(sheet_->complete());
  keeper_->changed();
}

void OnScreenTest::goNext() {
  if (draft_.Page == kClosingPage) return;
  // The instruction, page 0, has nothing to answer and passes. The test is repeated here because
  // the Enter and Page Down keys arrive without going through the disabled button.
  if (draft_.Page >= 1 && !pageComplete()) return;
  showPage(draft_.Page + 1);
  // Written after showPage() has changed draft_.Page, so a resumed test opens on the new page.
  keeper_->writeNow();
}

void OnScreenTest::goBack() {
  if (draft_.Page <= 1) return;
  showPage(draft_.Page - 1);
  keeper_->writeNow();
}

// Hands the header and ratings to save_ and removes the draft only once that reports success.
// After a false result the window, the answers and the draft all stay as they were.
void OnScreenTest::save() {
  if (draft_.Page != kClosingPage || !draft_.complete()) return;
  polvec::DataFileContent content;
  content.Header = draft_.Header;
  content.Ratings = draft_.Ratings;
  if (!save_(this, content)) return;
  keeper_->discard();
  // Set before close(), because closeEvent() would otherwise ask about answers that are already
  // saved.
  finished_ = true;
  close();
}

void OnScreenTest::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  // The keys run the buttons' commands, as those do: nothing thrown leaves the event.
  if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !(event->modifiers() & ~Qt::KeypadModifier)) {
    RunShowingFailure(dialogs_, this, [this] {
      if (draft_.Page == kClosingPage)
        save();
      else
        goNext();
    });
    return;
  }
  // Page Down only goes forward: on the closing page goNext() returns at once, so saving there
  // takes Enter or the button.
  if (key == Qt::Key_PageDown) {
    RunShowingFailure(dialogs_, this, [this] { goNext(); });
    return;
  }
  // Escape and every other key do nothing here: the subject cannot leave by accident.
  event->accept();
}

void OnScreenTest::closeEvent(QCloseEvent* event) {
  if (finished_) {
    event->accept();
    return;
  }
  DraftCloseQuestion question;
  question.title = tr("Прервать тест?");
  question.text =
      tr("Тест ещё не сохранён. Прерванный тест остаётся черновиком: его можно продолжить с того же места "
         "(меню «Создать» > «Продолжить незавершённое...» или при следующем запуске программы).");
  question.keep = tr("Прервать, сохранив черновик");
  question.discard = tr("Прервать и удалить ответы");
  question.stay = tr("Продолжить тест");
  // Enter by accident goes on with the test.
  question.stayIsDefault = true;
  // True after the draft was kept or the answers discarded. On false the event is refused and the
  // test goes on, and a later attempt to close asks again.
  finished_ = keeper_->askBeforeClose(dialogs_, this, question);
  event->setAccepted(finished_);
}
