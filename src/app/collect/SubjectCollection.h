#pragma once
// Collecting a subject's data in the window: the New menu (a test on screen,
// typed entry from a paper form, editing the opened subject), saving the result
// as a data file that is then opened like any other (a correction replaces the
// file it corrects and keeps its previous version), the drafts of unfinished
// subjects offered one after the other, and the hint of the empty window. One
// test or grid is open at a time.

#include <QObject>
#include <QString>
#include <deque>
#include <functional>

#include "app/collect/SubjectHeaderForm.h"
#include "model/DataFile.h"
#include "model/PreviousVersions.h"
#include "model/SubjectDraft.h"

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
  // `draftFolder` holds the drafts, `versionFolder` the previous versions of
  // corrected files; DefaultDraftFolder() and DefaultVersionFolder() for the program.
  SubjectCollection(MainWindow* window, DialogProvider* dialogs, const QString& draftFolder,
                    const QString& versionFolder);
  // The user's own data folder, never the program's, nor Data.
  static QString DefaultDraftFolder();
  static QString DefaultVersionFolder();

  // The commands: each asks for the header first (a non-modal form; the test
  // or the grid opens once it is accepted).
  void testSubject();
  void enterRatings();
  void editRatings();
  // At start: says which drafts cannot be read, then asks about each waiting
  // draft in turn (resume, save as a data file, discard, later); after a Resume
  // the next question waits until that window is closed.
  void offerDrafts();
  // New > Resume unfinished...: the waiting drafts in a list, at any time.
  void resumeUnfinished();
  // New > Previous versions...: the versions kept by corrections; one can be restored.
  void showPreviousVersions();
  // The printable form for testing on paper, as a PDF file.
  void saveBlankForm();

  // Writes the subject as a data file in the Data folder (the configured key,
  // the atomic writer) and opens it through the Open command's road. False
  // when the user cancelled or nothing could be written.
  // A correction names the data file it corrects and that file's stamp as it was opened.
  struct Correction {
    QString file;
    std::string stamp;
  };
  // `savedAs`, when given, receives the data file's name; `neverOver` names a
  // file the new one must not replace (an earlier import of the same answer).
  bool saveSubject(QWidget* parent, const polvec::DataFileContent& content, const Correction& correction = {},
                   QString* savedAs = nullptr, const QString& neverOver = {});

  // Remote testing: an invitation page for a subject elsewhere, and the sealed
  // answer taken back (checked, saved as a data file in Data, opened) from a
  // file, a dropped file or a pasted block; an answer imported before is
  // imported again only when the user says so, as a new data file.
  void inviteRemotely();
  void openAnswers();
  bool openAnswerFile(const QString& path);
  bool openAnswerText(const std::string& text);
  // New > Invitations...: every invitation with its state; one not imported
  // can be withdrawn, its answer refused from then on.
  void showInvitations();

  // Closing the main window first closes the open tests and grids, each asking
  // about its unsaved answers; one that stays keeps the program running.
  bool eventFilter(QObject* watched, QEvent* event) override;

  OnScreenTest* openTest(const polvec::SubjectDraft& draft, const std::string& draftId);
  RatingsGrid* openGrid(const polvec::SubjectDraft& draft, const std::string& draftId);

 private:
  enum class CorrectionSaved { Replaced, AsNewFile, NotSaved };
  // Replaces the corrected file after the user's confirmation, its present
  // content kept as a previous version; or the user chose a new file instead.
  CorrectionSaved replaceCorrected(QWidget* parent, const std::string& bytes, const Correction& correction);
  void restoreVersion(const polvec::VersionFolder::Entry& version);
  // The test or grid that is open, if any; a second is never opened beside it.
  QWidget* openCollectionWindow() const;
  // True (and the open window brought to the front with a word why) while one is open.
  bool refuseSecondWindow();
  void watchCollectionWindow(QWidget* window);
  void offerNext();
  void resume(const polvec::DraftFolder::Entry& entry);
  void saveDraftAsDataFile(const polvec::DraftFolder::Entry& entry);
  void askToDiscard(const polvec::DraftFolder::Entry& entry);
  void sayUnreadableDrafts(const std::vector<std::filesystem::path>& unreadable);
  void createMenu();
  void createRemoteMenu();
  void createHint();
  void dataCommandFinished();
  bool loadKey(std::string& key);
  void askHeader(SubjectHeaderForm::Purpose purpose, const HeaderTexts& initial,
                 std::function<void(SubjectHeaderForm&)> accepted);
  QString proposedName(const std::string& code, const QString& sourceFile, const QDir& data) const;

  MainWindow* window_;
  DialogProvider* dialogs_;
  polvec::DraftFolder drafts_;
  polvec::VersionFolder versions_;
  // The drafts still to be offered since the start, in order.
  std::deque<std::string> toOffer_;
  QMenu* mmNew = nullptr;
  QAction* mmTestSubject = nullptr;
  QAction* mmEnterRatings = nullptr;
  QAction* mmEditRatings = nullptr;
  QAction* mmBlankForm = nullptr;
  QAction* mmResumeUnfinished = nullptr;
  QAction* mmPreviousVersions = nullptr;
  QAction* mmInviteRemotely = nullptr;
  QAction* mmOpenAnswers = nullptr;
  QAction* mmInvitations = nullptr;
  QLabel* hint_ = nullptr;
};
