#pragma once
// Collecting a subject's data in the window: the New menu (a test on screen,
// typed entry from a paper form, editing the opened subject), saving the result
// as a data file that is then opened like any other, the drafts of unfinished
// subjects offered at start, and the hint of the empty window.

#include <QObject>
#include <QString>
#include <functional>

#include "DataFile.h"
#include "SubjectDraft.h"
#include "SubjectHeaderForm.h"

class DialogProvider;
class MainWindow;
class OnScreenTest;
class QAction;
class QDir;
class QLabel;
class QMenu;
class QWidget;
class RatingsGrid;

class SubjectCollection : public QObject {
  Q_OBJECT
 public:
  // `draftFolder` holds the drafts; DefaultDraftFolder() for the program.
  SubjectCollection(MainWindow* window, DialogProvider* dialogs, const QString& draftFolder);
  // The user's own data folder, never the program's.
  static QString DefaultDraftFolder();

  // The commands: each asks for the header first (a non-modal form; the test
  // or the grid opens once it is accepted).
  void testSubject();
  void enterRatings();
  void editRatings();
  // One question per waiting draft: resume, save as a data file, discard.
  void offerDrafts();
  // The printable form for testing on paper, as a PDF file.
  void saveBlankForm();

  // Writes the subject as a data file in the Data folder (the configured key,
  // the atomic writer) and opens it through the Open command's road. False
  // when the user cancelled or nothing could be written.
  bool saveSubject(QWidget* parent, const polvec::DataFileContent& content, const QString& sourceFile);

  // Closing the main window first closes the open tests and grids, each asking
  // about its unsaved answers; one that stays keeps the program running.
  bool eventFilter(QObject* watched, QEvent* event) override;

  OnScreenTest* openTest(const polvec::SubjectDraft& draft, const std::string& draftId);
  RatingsGrid* openGrid(const polvec::SubjectDraft& draft, const std::string& draftId);

 private:
  void createMenu();
  void createHint();
  void dataCommandFinished();
  bool loadKey(std::string& key);
  void askHeader(SubjectHeaderForm::Purpose purpose, const HeaderTexts& initial,
                 std::function<void(SubjectHeaderForm&)> accepted);
  QString proposedName(const std::string& code, const QString& sourceFile, const QDir& data) const;

  MainWindow* window_;
  DialogProvider* dialogs_;
  polvec::DraftFolder drafts_;
  QMenu* mmNew = nullptr;
  QAction* mmTestSubject = nullptr;
  QAction* mmEnterRatings = nullptr;
  QAction* mmEditRatings = nullptr;
  QAction* mmBlankForm = nullptr;
  QLabel* hint_ = nullptr;
};
