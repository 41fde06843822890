#pragma once
// The test on screen, for the subject alone: an instruction page, one page per
// concept with its 18 scales, and a closing page from which the psychologist
// saves. Every answered page is kept as a draft; the window cannot be left by
// accident (Escape does nothing, closing asks).

#include <QWidget>
#include <functional>

#include "model/DataFile.h"
#include "model/SubjectDraft.h"

class ClosingPage;
class DialogProvider;
class DraftKeeper;
class InstructionPage;
class QLabel;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class ScaleSheet;

// Writes the finished subject as a data file and opens it; false when the user
// cancelled or the file could not be written (the window then stays).
using SaveSubjectFn = std::function<bool(QWidget* parent, const polvec::DataFileContent& content)>;

class OnScreenTest : public QWidget {
  Q_OBJECT
 public:
  OnScreenTest(const polvec::SubjectDraft& draft, const polvec::DraftFolder& drafts, const std::string& draftId,
               DialogProvider* dialogs, SaveSubjectFn save, QWidget* parent);
  ~OnScreenTest() override;

  // 0 the instruction, 1..32 a concept page, 33 the closing page.
  int page() const { return draft_.Page; }
  const polvec::SubjectDraft& draft() const { return draft_; }

  void goNext();
  void goBack();
  void save();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  QWidget* buildConceptPage();
  void showPage(int page);
  int conceptOnPage(int page) const { return draft_.Order[static_cast<size_t>(page - 1)]; }
  void rowChosen(int row, int position);
  bool pageComplete() const;

  polvec::SubjectDraft draft_;
  DialogProvider* dialogs_;
  SaveSubjectFn save_;
  DraftKeeper* keeper_ = nullptr;
  bool finished_ = false;  // saved or discarded: closes without asking

  QStackedWidget* pages_ = nullptr;
  InstructionPage* instructionPage_ = nullptr;
  QWidget* conceptPage_ = nullptr;
  ClosingPage* closingPage_ = nullptr;
  QLabel* conceptName_ = nullptr;
  QLabel* counter_ = nullptr;
  QProgressBar* progress_ = nullptr;
  ScaleSheet* sheet_ = nullptr;
  QPushButton* back_ = nullptr;
  QPushButton* next_ = nullptr;
};
