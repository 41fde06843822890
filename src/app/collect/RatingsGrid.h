#pragma once
// Typed entry of a subject's ratings from a paper form, and the correction of
// an opened subject: a 32 x 18 grid whose column headers name the pole of 1 and
// the pole of 7, so that what is typed is the stored rating.

#include <QTableWidget>
#include <QWidget>

#include "app/collect/OnScreenTest.h"

class DraftKeeper;
class QLabel;
class QPushButton;

// The grid itself: a digit 1 to 7 fills the cell and moves to the next, other
// keys are refused, Backspace and Delete clear.
class RatingsTable : public QTableWidget {
  Q_OBJECT
 public:
  explicit RatingsTable(QWidget* parent);
  // 0 shows an empty cell, 1..7 a rating, anything else a bad value to correct.
  void showRating(int row, int column, int value);

 signals:
  void typed(int row, int column, int value);  // value 0 when cleared
  void pasteRequested();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

class RatingsGrid : public QWidget {
  Q_OBJECT
 public:
  RatingsGrid(const polvec::SubjectDraft& draft, const polvec::DraftFolder& drafts, const std::string& draftId,
              DialogProvider* dialogs, SaveSubjectFn save, QWidget* parent);
  ~RatingsGrid() override;

  const polvec::SubjectDraft& draft() const { return draft_; }
  RatingsTable* table() const { return table_; }
  // The clipboard's block from the current cell, or a message and no change.
  void paste();
  void save();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void setRating(int row, int column, int value);
  void updateStatus();
  void currentCellChanged(int row, int column);

  polvec::SubjectDraft draft_;
  DialogProvider* dialogs_;
  SaveSubjectFn save_;
  DraftKeeper* keeper_ = nullptr;
  bool edited_ = false;
  bool finished_ = false;
  int goodCount_ = 0;

  RatingsTable* table_ = nullptr;
  QLabel* cellInfo_ = nullptr;
  QLabel* status_ = nullptr;
  QPushButton* saveButton_ = nullptr;
};
