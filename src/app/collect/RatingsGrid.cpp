/*
 * Lets the psychologist type or paste the ratings of one subject into a grid of concepts by
 * scales. The table stores no ratings of its own: it turns keys into signals, and setRating()
 * updates draft_, the cell, the count of good ratings and the draft file together. Saving opens
 * only when all cells hold 1 to 7, and removes the draft once the data file is written. The keeper
 * reads draft_ through a callback, so it has to be destroyed before the window's members.
 */
#include "app/collect/RatingsGrid.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "app/collect/DraftKeeper.h"
#include "app/collect/ScaleHeader.h"
#include "app/dialogs/DialogProvider.h"
#include "app/dialogs/FailureWording.h"
#include "app/window/ScreenFit.h"
#include "model/QuestionnaireTables.h"
#include "model/RatingBlock.h"

namespace {

// 32 concepts by 18 scales give 576 cells, and also the first number past the end when cells are
// counted row by row.
constexpr int kCells = polvec::kConceptCount * polvec::kScaleCount;
bool IsRating(int v) { return polvec::IsOnScale(v); }

const QBrush& EmptyBrush() {
  static const QBrush brush(QColor(255, 244, 194));
  return brush;
}
const QBrush& BadBrush() {
  static const QBrush brush(QColor(255, 170, 170));
  return brush;
}

}  // namespace

// Creates an item for each cell up front, because showRating() uses the item without checking that
// there is one.
RatingsTable::RatingsTable(QWidget* parent) : QTableWidget(polvec::kConceptCount, polvec::kScaleCount, parent) {
  setObjectName(QStringLiteral("RatingsTable"));
  // No cell editor ever opens; keyPressEvent() takes the digits itself, so one key press is one
  // rating.
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setTabKeyNavigation(true);
  setHorizontalHeader(new ScaleHeader(this));
  QStringList concepts;
  for (int r = 1; r <= polvec::kConceptCount; ++r) concepts << QString::fromStdString(polvec::ConceptLabel(r));
  setVerticalHeaderLabels(concepts);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  for (int r = 0; r < polvec::kConceptCount; ++r) {
    for (int c = 0; c < polvec::kScaleCount; ++c) {
      auto* item = new QTableWidgetItem;
      item->setTextAlignment(Qt::AlignCenter);
      item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
      item->setBackground(EmptyBrush());
      setItem(r, c, item);
    }
  }
}

// Changes only what the cell shows. An empty cell is yellow, a value outside 1 to 7 keeps its
// number on red, and a valid rating gets an empty brush, which brings back the table's normal
// background.
void RatingsTable::showRating(int row, int column, int value) {
  QTableWidgetItem* cell = item(row, column);
  cell->setText(value == 0 ? QString() : QString::number(value));
  cell->setBackground(value == 0 ? EmptyBrush() : IsRating(value) ? QBrush() : BadBrush());
}

void RatingsTable::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Paste)) {
    emit pasteRequested();
    return;
  }
  // Keypad digits carry the keypad modifier, and some keyboard layouts need Shift for digits, so
  // both are ignored. With Ctrl or Alt held, the key goes to the base class.
  const Qt::KeyboardModifiers mods = event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
  const QModelIndex at = currentIndex();
  if (mods == Qt::NoModifier && at.isValid()) {
    const int key = event->key();
    if (key >= Qt::Key_1 && key <= Qt::Key_7) {
      emit typed(at.row(), at.column(), key - Qt::Key_0);
      // On to the next cell, along the concept's row and on to the next concept.
      const int next = at.row() * polvec::kScaleCount + at.column() + 1;
      if (next < kCells) setCurrentCell(next / polvec::kScaleCount, next % polvec::kScaleCount);
      return;
    }
    if (key == Qt::Key_Backspace || key == Qt::Key_Delete) {
      // Zero means no rating. The selection does not move on, so the right digit can be typed
      // straight away.
      emit typed(at.row(), at.column(), 0);
      return;
    }
    // Any other printable key would be a typing error: refused, the cell stays.
    if (!event->text().isEmpty() && event->text()[0].isPrint()) {
      QApplication::beep();
      return;
    }
  }
  // Arrows, Tab and other keys without a printable character keep their usual table behaviour.
  QTableWidget::keyPressEvent(event);
}

RatingsGrid::RatingsGrid(const polvec::SubjectDraft& draft, const polvec::DraftFolder& drafts,
                         const std::string& draftId, DialogProvider* dialogs, SaveSubjectFn save, QWidget* parent)
    : QWidget(parent, Qt::Window), draft_(draft), dialogs_(dialogs), save_(std::move(save)) {
  setObjectName(QStringLiteral("RatingsGrid"));
  setAttribute(Qt::WA_DeleteOnClose);
  const QString code = QString::fromStdString(polvec::HeaderCode(draft_.Header));
  const QString subject = DraftSubject(draft_);
  setWindowTitle(draft_.DraftKind == polvec::SubjectDraft::Kind::Edit ? tr("Edit ratings: %1").arg(subject)
                                                                      : tr("Enter ratings: %1").arg(subject));
  keeper_ = new DraftKeeper(
      drafts, draftId, [this] { return draft_; }, this);
  connect(keeper_, &DraftKeeper::writeFailed, this, [this](const QString& message) {
    dialogs_->showError(this, tr("The ratings cannot be kept as a draft:\n\n%1").arg(message));
  });
  // A resumed draft was changed already.
  edited_ = !draftId.empty();

  auto* layout = new QVBoxLayout(this);
  auto* who = new QLabel(tr("%1   %2   %3")
                             .arg(code, QString::fromStdString(polvec::HeaderName(draft_.Header)),
                                  QString::fromStdString(polvec::HeaderDate(draft_.Header))),
                         this);
  QFont bold = who->font();
  bold.setBold(true);
  who->setFont(bold);
  layout->addWidget(who);
  cellInfo_ = new QLabel(this);
  cellInfo_->setObjectName(QStringLiteral("cellInfo"));
  layout->addWidget(cellInfo_);

  table_ = new RatingsTable(this);
  layout->addWidget(table_, 1);
  for (int r = 1; r <= polvec::kConceptCount; ++r)
    for (int k = 1; k <= polvec::kScaleCount; ++k) {
      const int v = draft_.Ratings.at(r, k);
      table_->showRating(r - 1, k - 1, v);
      // Sets the starting count; from here on setRating() adjusts it by the difference and never
      // counts the whole grid again.
      goodCount_ += IsRating(v);
    }
  connect(table_, &RatingsTable::typed, this,
          [this](int row, int column, int value) { setRating(row, column, value); });
  connect(table_, &RatingsTable::pasteRequested, this, CommandSlot(dialogs_, this, this, &RatingsGrid::paste));
  connect(table_, &QTableWidget::currentCellChanged, this,
          [this](int row, int column) { currentCellChanged(row, column); });

  auto* bottom = new QHBoxLayout;
  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("status"));
  bottom->addWidget(status_, 1);
  auto* pasteButton = new QPushButton(tr("&Paste (Ctrl+V)"), this);
  pasteButton->setFocusPolicy(Qt::NoFocus);
  connect(pasteButton, &QPushButton::clicked, this, CommandSlot(dialogs_, this, this, &RatingsGrid::paste));
  bottom->addWidget(pasteButton);
  saveButton_ = new QPushButton(tr("&Save... (Ctrl+S)"), this);
  saveButton_->setObjectName(QStringLiteral("save"));
  saveButton_->setFocusPolicy(Qt::NoFocus);
  connect(saveButton_, &QPushButton::clicked, this, CommandSlot(dialogs_, this, this, &RatingsGrid::save));
  bottom->addWidget(saveButton_);
  auto* closeButton = new QPushButton(tr("Close"), this);
  closeButton->setFocusPolicy(Qt::NoFocus);
  connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
  bottom->addWidget(closeButton);
  layout->addLayout(bottom);
  auto* saveKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this);
  connect(saveKey, &QShortcut::activated, this, CommandSlot(dialogs_, this, this, &RatingsGrid::save));

  // Maximised when shown; until then, and without a window manager, inside the screen.
  screen_fit::OpenWithin(this, QSize(1024, 600));
  table_->setCurrentCell(draft_.Row, draft_.Column);
  // Called directly as well, because the table reports a cell only when the current one changes,
  // and the line above the grid must be filled in either case.
  currentCellChanged(draft_.Row, draft_.Column);
  updateStatus();
  table_->setFocus();
}

// The keeper writes a pending change from the ratings, so it goes while they are still here.
RatingsGrid::~RatingsGrid() { delete keeper_; }

// The single way a rating changes, for typing and pasting alike. Row and column are zero-based
// here and one-based in draft_.Ratings. An unchanged value returns early, so retyping the same
// digit does not mark the ratings as edited.
void RatingsGrid::setRating(int row, int column, int value) {
  const int before = draft_.Ratings.at(row + 1, column + 1);
  if (before == value) return;
  // The difference is 1, 0 or -1: replacing an 8 by 5 adds one, 3 by 4 leaves the count alone, and
  // clearing a 5 takes one away.
  goodCount_ += IsRating(value) - IsRating(before);
  draft_.Ratings.set(row + 1, column + 1, static_cast<uint8_t>(value));
  table_->showRating(row, column, value);
  edited_ = true;
  updateStatus();
  keeper_->changed();
}

void RatingsGrid::currentCellChanged(int row, int column) {
  // The table reports -1 when there is no current cell; the last real position is then kept in the
  // draft.
  if (row < 0 || column < 0) return;
  // The position is only noted here and reaches the disk with the next write, so moving about the
  // grid causes none.
  draft_.Row = row;
  draft_.Column = column;
  const int k = column + 1;
  cellInfo_->setText(tr("Concept %1, scale %2:  1 = %3,  7 = %4")
                         .arg(QString::fromStdString(polvec::ConceptLabel(row + 1)))
                         .arg(k)
                         .arg(QString::fromUtf8(polvec::PoleOfOne(k)), QString::fromUtf8(polvec::PoleOfSeven(k))));
}

void RatingsGrid::updateStatus() {
  // Counts cells that are filled but off the scale. They are missing from goodCount_, so without
  // this number a full grid could show fewer than 576 ratings with no reason given.
  const int bad = [this] {
    int n = 0;
    for (uint8_t v : draft_.Ratings.cells()) n += v != 0 && !IsRating(v);
    return n;
  }();
  status_->setText(bad ? tr("%1 of %2 ratings filled; %n outside 1 to 7 (marked red) to correct", nullptr, bad)
                             .arg(goodCount_)
                             .arg(kCells)
                       : tr("%1 of %2 ratings filled").arg(goodCount_).arg(kCells));
  // Empty cells and red ones block saving alike; save() tests the same condition because Ctrl+S
  // does not go through the button.
  saveButton_->setEnabled(goodCount_ == kCells);
}

// Pastes all or nothing: the whole block is checked for content and fit before the first
// setRating(), so an error leaves the grid as it was.
void RatingsGrid::paste() {
  const QString text = QApplication::clipboard()->text();
  const polvec::RatingBlock block = polvec::ParseRatingBlock(text.toStdString());
  // With no current cell the table gives -1, and the block then starts at the first row or column.
  const int row0 = std::max(0, table_->currentRow());
  const int column0 = std::max(0, table_->currentColumn());
  QString error;
  if (!block.ok()) {
    error = tr("Nothing was pasted: row %1, column %2 of the copied block (concept %3, scale %4) holds \"%5\", "
               "which is not a rating 1 to 7.")
                .arg(block.BadRow)
                .arg(block.BadColumn)
                .arg(row0 + block.BadRow)
                .arg(column0 + block.BadColumn)
                .arg(QString::fromStdString(block.BadText));
  } else if (block.Rows.empty()) {
    error = tr("Nothing was pasted: the clipboard holds no ratings.");
  } else {
    // Stops at the first row that does not fit. Each row is measured by itself, as rows may differ
    // in length.
    for (size_t r = 0; r < block.Rows.size() && error.isEmpty(); ++r) {
      const int width = static_cast<int>(block.Rows[r].size());
      if (row0 + static_cast<int>(r) >= polvec::kConceptCount || column0 + width > polvec::kScaleCount) {
        // A row below the grid is outside from its first column. Otherwise this is the first
        // column past the right edge: starting at column 15, three columns fit and the fourth is
        // reported.
        const int badColumn =
            row0 + static_cast<int>(r) >= polvec::kConceptCount ? 1 : polvec::kScaleCount - column0 + 1;
        error = tr("Nothing was pasted: the copied block does not fit from concept %1, scale %2; row %3, column %4 "
                   "of the block falls outside the grid.")
                    .arg(row0 + 1)
                    .arg(column0 + 1)
                    .arg(r + 1)
                    .arg(badColumn);
      }
    }
  }
  if (!error.isEmpty()) {
    dialogs_->showError(this, error);
    return;
  }
  for (size_t r = 0; r < block.Rows.size(); ++r)
    for (size_t c = 0; c < block.Rows[r].size(); ++c)
      setRating(row0 + static_cast<int>(r), column0 + static_cast<int>(c), block.Rows[r][c]);
  // On past the block, as if it had been typed.
  const int last = (row0 + static_cast<int>(block.Rows.size()) - 1) * polvec::kScaleCount + column0 +
                   static_cast<int>(block.Rows.back().size());
  if (last < kCells) table_->setCurrentCell(last / polvec::kScaleCount, last % polvec::kScaleCount);
  // Writes at once, without waiting for the timer setRating() may have started, and includes the
  // new cell position.
  keeper_->writeNow();
}

void RatingsGrid::save() {
  if (goodCount_ != kCells) return;
  polvec::DataFileContent content;
  content.Header = draft_.Header;
  content.Ratings = draft_.Ratings;
  // Puts the latest ratings in the draft before the save begins, so they are on disk if the save
  // is cancelled or fails.
  keeper_->writeNow();
  if (!save_(this, content)) return;
  keeper_->discard();
  finished_ = true;
  close();
}

void RatingsGrid::closeEvent(QCloseEvent* event) {
  if (finished_ || !edited_) {
    // Nothing was edited, so there is nothing to ask. Discarding removes a draft that pasting
    // identical values may have written, and keeps the keeper from writing another.
    if (!finished_) keeper_->discard();
    event->accept();
    return;
  }
  DraftCloseQuestion question;
  question.title = tr("Close without saving?");
  question.text =
      tr("The ratings are not saved as a data file yet. Kept as a draft, they are offered again at the next "
         "start, and New > Resume unfinished... lists them at any time.");
  question.keep = tr("Keep as a draft");
  question.discard = tr("Discard the ratings");
  question.stay = tr("Cancel");
  // Remembers that the question was answered with keeping or discarding. If the user stays, or the
  // draft could not be written, it is false and the window remains open.
  finished_ = keeper_->askBeforeClose(dialogs_, this, question);
  event->setAccepted(finished_);
}
