/*
 * Takes a subject from a menu command to a saved and opened data file. A command asks for the
 * header in a form that does not block; its acceptance fills a draft and opens a test or a grid,
 * which gets a function leading back to saveSubject(). There the content becomes bytes under the
 * configured key and either replaces the corrected file or goes to a new one the user names. The
 * one-window rule is checked before the form and again before the window opens, because the user
 * can do other things in between.
 */
#include "app/collect/SubjectCollection.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStandardPaths>

#include "app/collect/BlankForm.h"
#include "app/collect/OnScreenTest.h"
#include "app/collect/RatingsGrid.h"
#include "app/compare/WindowComparison.h"
#include "app/dialogs/DialogProvider.h"
#include "app/dialogs/FailureWording.h"
#include "app/window/MainWindow.h"
#include "model/AtomicFile.h"
#include "model/DataFileLayout.h"
#include "model/FileError.h"
#include "model/FileIdentity.h"
#include "model/FsPath.h"
#include "model/InputError.h"
#include "model/OutputFileNames.h"
#include "model/Settings.h"

namespace {}  // namespace

// The menu and the hint are made before the signal is connected, because dataCommandFinished()
// uses both without checking them.
SubjectCollection::SubjectCollection(MainWindow* window, DialogProvider* dialogs, const QString& draftFolder,
                                     const QString& versionFolder)
    : QObject(window),
      window_(window),
      dialogs_(dialogs),
      drafts_(polvec::FsPath(draftFolder)),
      versions_(polvec::FsPath(versionFolder)) {
  setObjectName(QStringLiteral("SubjectCollection"));
  createMenu();
  createHint();
  connect(window_, &MainWindow::dataCommandFinished, this, &SubjectCollection::dataCommandFinished);
  window_->installEventFilter(this);
}

// Runs before the main window sees its own close event. If the test or grid refuses to close, the
// event is ignored and true keeps it from the window, so the program stays open. In the other
// cases false lets the window decide for itself.
bool SubjectCollection::eventFilter(QObject* watched, QEvent* event) {
  if (watched != window_ || event->type() != QEvent::Close) return false;
  if (QWidget* open = openCollectionWindow(); open && !open->close()) {
    event->ignore();
    return true;
  }
  return false;
}

QString SubjectCollection::DefaultDraftFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/drafts");
}

QString SubjectCollection::DefaultVersionFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/versions");
}

void SubjectCollection::createMenu() {
  QMenuBar* bar = window_->menuBar();
  // The New menu came after the menus whose captions read the same in every language,
  // so it speaks the user's language like the Group menu.
  mmNew = new QMenu(tr("&New"), bar);
  mmNew->setObjectName(QStringLiteral("mmNew"));
  mmTestSubject = mmNew->addAction(tr("Test a subject..."), this,
                                   CommandSlot(dialogs_, window_, this, &SubjectCollection::testSubject));
  mmTestSubject->setObjectName(QStringLiteral("mmTestSubject"));
  mmTestSubject->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
  mmEnterRatings = mmNew->addAction(tr("Enter ratings from a form..."), this,
                                    CommandSlot(dialogs_, window_, this, &SubjectCollection::enterRatings));
  mmEnterRatings->setObjectName(QStringLiteral("mmEnterRatings"));
  mmEnterRatings->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
  mmNew->addSeparator();
  mmEditRatings = mmNew->addAction(tr("Edit ratings..."), this,
                                   CommandSlot(dialogs_, window_, this, &SubjectCollection::editRatings));
  mmEditRatings->setObjectName(QStringLiteral("mmEditRatings"));
  mmEditRatings->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
  // There is nothing to edit until dataCommandFinished() finds a current data file.
  mmEditRatings->setEnabled(false);
  mmNew->addSeparator();
  mmBlankForm = mmNew->addAction(tr("Blank form for testing on paper (PDF)..."), this,
                                 CommandSlot(dialogs_, window_, this, &SubjectCollection::saveBlankForm));
  mmBlankForm->setObjectName(QStringLiteral("mmBlankForm"));
  mmBlankForm->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
  mmNew->addSeparator();
  mmResumeUnfinished = mmNew->addAction(tr("Resume unfinished..."), this,
                                        CommandSlot(dialogs_, window_, this, &SubjectCollection::resumeUnfinished));
  mmResumeUnfinished->setObjectName(QStringLiteral("mmResumeUnfinished"));
  mmPreviousVersions = mmNew->addAction(tr("Previous versions..."), this,
                                        CommandSlot(dialogs_, window_, this, &SubjectCollection::showPreviousVersions));
  mmPreviousVersions->setObjectName(QStringLiteral("mmPreviousVersions"));
  createRemoteMenu();
  // The window's shortcuts work while the menu is closed.
  window_->addActions({mmTestSubject, mmEnterRatings, mmEditRatings, mmBlankForm});
  // First on the bar, before Open.
  bar->insertMenu(bar->actions().value(0), mmNew);
}

void SubjectCollection::createHint() {
  hint_ = new QLabel(window_->centralWidget());
  hint_->setObjectName(QStringLiteral("emptyHint"));
  hint_->setAlignment(Qt::AlignCenter);
  hint_->setTextFormat(Qt::RichText);
  hint_->setWordWrap(true);
  // Made now, so that the user finds it before the first command.
  const QString data = QDir::toNativeSeparators(window_->dialogFolder(false));
  // Both values are put in by one arg() call, so a percent sign in a translated caption is not
  // taken for a placeholder.
  const QString row = QStringLiteral("<tr><td align=right style='padding-right:14px'>%1</td><td><b>%2</b></td></tr>");
  // The label shows rich text, so captions and the folder's path are escaped; a folder name with &
  // or < would otherwise be read as markup.
  hint_->setText(
      QStringLiteral("<div style='color:#303030'><p style='font-size:large'>%1</p><table align=center>")
          .arg(tr("To begin:").toHtmlEscaped()) +
      row.arg(tr("Test a subject on screen").toHtmlEscaped(), QStringLiteral("Ctrl+N")) +
      row.arg(tr("Enter ratings from a paper form").toHtmlEscaped(), QStringLiteral("Ctrl+E")) +
      row.arg(tr("Open a data file").toHtmlEscaped(), QStringLiteral("Ctrl+O")) +
      row.arg(tr("Random ratings").toHtmlEscaped(), QStringLiteral("Ctrl+R")) +
      QStringLiteral("</table><p>%1</p></div>").arg(tr("The sample subjects are in %1").arg(data).toHtmlEscaped()));
  // The central widget must already have a layout when this object is made.
  window_->centralWidget()->layout()->addWidget(hint_);
  hint_->setVisible(!window_->analysis());
}

void SubjectCollection::dataCommandFinished() {
  hint_->hide();
  // An analysis without a data file behind it cannot be corrected, so the action follows the file
  // name and not the analysis.
  mmEditRatings->setEnabled(!window_->currentDataFile().isEmpty());
}

// Reads the settings file at each call, so a key changed since the last command takes effect. On
// false the caller has to stop, as the key was not loaded.
bool SubjectCollection::loadKey(std::string& key) {
  return RunShowingFailure(dialogs_, window_,
                           [&] { key = polvec::LoadDataFileKey(polvec::FsPath(window_->settingsFile())); });
}

// Without a key no form appears. The function returns while the form is still open, so `accepted`
// must own what it needs: a reference to a caller's local variable would be dangling by then.
void SubjectCollection::askHeader(SubjectHeaderForm::Purpose purpose, const HeaderTexts& initial,
                                  std::function<void(SubjectHeaderForm&)> accepted) {
  std::string key;
  if (!loadKey(key)) return;
  auto* form = new SubjectHeaderForm(purpose, initial, key, window_);
  // The deletion is deferred, so the accepted handler can still read the form's fields.
  form->setAttribute(Qt::WA_DeleteOnClose);
  connect(form, &QDialog::accepted, this, CommandSlot(dialogs_, window_, [form, accepted] { accepted(*form); }));
  form->open();
}

void SubjectCollection::testSubject() {
  // Asked before the form, so that nobody fills in a header for a window that cannot open.
  if (refuseSecondWindow()) return;
  askHeader(SubjectHeaderForm::Purpose::Test, SubjectHeaderForm::NewSubjectHeader(), [this](SubjectHeaderForm& form) {
    polvec::SubjectDraft draft;
    draft.DraftKind = polvec::SubjectDraft::Kind::Test;
    draft.Header = form.header();
    // The order is fixed once, here, and travels with the draft.
    draft.Order = form.shuffled() ? polvec::ShuffledConceptOrder() : polvec::FixedConceptOrder();
    openTest(draft, std::string());
  });
}

void SubjectCollection::enterRatings() {
  if (refuseSecondWindow()) return;
  askHeader(SubjectHeaderForm::Purpose::Entry, SubjectHeaderForm::NewSubjectHeader(), [this](SubjectHeaderForm& form) {
    polvec::SubjectDraft draft;
    draft.DraftKind = polvec::SubjectDraft::Kind::Entry;
    draft.Header = form.header();
    draft.Order = polvec::FixedConceptOrder();
    openGrid(draft, std::string());
  });
}

// Everything about the opened subject is copied before the form appears, because the window may
// show another file by the time it is accepted. The ratings, the source's name and its stamp thus
// belong together, whatever is opened meanwhile.
void SubjectCollection::editRatings() {
  const polvec::SubjectAnalysis* current = window_->analysis();
  const QString source = window_->currentDataFile();
  // The window check comes last, so with no file to edit the command ends without bringing another
  // window forward.
  if (!current || source.isEmpty() || refuseSecondWindow()) return;
  const std::string stamp = window_->currentDataFileStamp();
  const HeaderTexts header = polvec::ShownHeaderTexts(current->Subject);
  const polvec::RatingMatrix ratings = current->Ratings;
  askHeader(SubjectHeaderForm::Purpose::Edit, header, [this, ratings, source, stamp](SubjectHeaderForm& form) {
    polvec::SubjectDraft draft;
    draft.DraftKind = polvec::SubjectDraft::Kind::Edit;
    draft.Header = form.header();
    draft.Ratings = ratings;
    draft.Order = polvec::FixedConceptOrder();
    draft.SourceFile = source.toStdString();
    draft.SourceStamp = stamp;
    openGrid(draft, std::string());
  });
}

OnScreenTest* SubjectCollection::openTest(const polvec::SubjectDraft& draft, const std::string& draftId) {
  // A header form accepted while another subject's window opened.
  if (refuseSecondWindow()) return nullptr;
  // The empty correction sends each save of a test down the road for new files.
  auto* test = new OnScreenTest(
      draft, drafts_, draftId, dialogs_,
      [this](QWidget* parent, const polvec::DataFileContent& content) { return saveSubject(parent, content, {}); },
      window_);
  watchCollectionWindow(test);
  // Places the window on the main window's screen before it is maximized, which matters with
  // several screens.
  test->setGeometry(window_->screen()->availableGeometry());
  test->showMaximized();
  test->activateWindow();
  return test;
}

// Serves typed entry and editing alike; the draft decides which. One without a source file is
// saved as a new file, one with a source file is saved as a correction of it.
RatingsGrid* SubjectCollection::openGrid(const polvec::SubjectDraft& draft, const std::string& draftId) {
  if (refuseSecondWindow()) return nullptr;
  // Copied into the save function, since the grid calls it long after the caller's draft may be
  // gone.
  const Correction correction{QString::fromStdString(draft.SourceFile), draft.SourceStamp};
  auto* grid = new RatingsGrid(
      draft, drafts_, draftId, dialogs_,
      [this, correction](QWidget* parent, const polvec::DataFileContent& content) {
        return saveSubject(parent, content, correction);
      },
      window_);
  watchCollectionWindow(grid);
  grid->setGeometry(window_->screen()->availableGeometry());
  grid->showMaximized();
  grid->activateWindow();
  return grid;
}

QString SubjectCollection::proposedName(const std::string& code, const QString& sourceFile, const QDir& data) const {
  const QString stem = QString::fromStdString(polvec::SafeFileStem(code));
  QString name = stem + QStringLiteral(".cry");
  if (sourceFile.isEmpty()) return name;
  // A correction never takes the opened file's name, nor any other file's.
  const QString source = QFileInfo(sourceFile).absoluteFilePath();
  for (int n = 2; QFileInfo::exists(data.filePath(name)) || data.absoluteFilePath(name) == source; ++n)
    name = QStringLiteral("%1 (%2).cry").arg(stem).arg(n);
  return name;
}

// True means that the data is on disk, not that its analysis succeeded. Cancelling, a refused
// target and a failed write all give false. `savedAs` is filled only for a new file; a correction
// that replaces its source returns earlier and leaves it as it was.
bool SubjectCollection::saveSubject(QWidget* parent, const polvec::DataFileContent& content,
                                    const Correction& correction, QString* savedAs, const QString& neverOver) {
  const QString& sourceFile = correction.file;
  std::string key;
  if (!loadKey(key)) return false;
  std::string bytes;
  // The bytes are built before any question is put, so content that cannot be written fails before
  // the user has chosen a file.
  if (!RunShowingFailure(dialogs_, parent, [&] { bytes = polvec::BuildDataFileBytes(content, key); })) return false;
  if (!sourceFile.isEmpty()) {
    const CorrectionSaved saved = replaceCorrected(parent, bytes, correction);
    // Replaced gives true and NotSaved false; only AsNewFile goes on to the file dialog below.
    if (saved != CorrectionSaved::AsNewFile) return saved == CorrectionSaved::Replaced;
  }
  FileDialogRequest request;
  request.title = tr("Save the subject's data file");
  request.folder = window_->dialogFolder(false, parent);
  // An earlier import counts as a source here, so its name is avoided too and a numbered one is
  // proposed.
  request.proposedName = proposedName(polvec::HeaderCode(content.Header), sourceFile.isEmpty() ? neverOver : sourceFile,
                                      QDir(request.folder));
  request.filter = QStringLiteral("CRY files (*.cry)");
  request.defaultSuffix = QStringLiteral("cry");
  const QString path = dialogs_->getSaveFileName(parent, request);
  if (path.isEmpty()) return false;
  // A new file never takes the place of an earlier import of the same answer,
  // of the file a correction replaces (that keeps its previous version), of the
  // one shown or of B of a comparison.
  const QString compared = window_->comparison() ? window_->comparison()->bFile : QString();
  for (const QString& kept : {neverOver, sourceFile, window_->currentDataFile(), compared}) {
    // Asks whether both paths lead to the same file, since one file can be spelled in several
    // ways. Empty names stand for files that do not apply and are skipped.
    if (!kept.isEmpty() && polvec::IsSameFile(polvec::FsPath(kept), polvec::FsPath(path))) {
      const QString reason =
          kept == neverOver
              ? tr("this holds the earlier import of the same answer; it is not overwritten")
              : QCoreApplication::translate("MainWindow", "this is the data file shown; it is not overwritten");
      dialogs_->showError(parent, FailureMessage({polvec::FsPath(path).string(), reason.toStdString()}));
      return false;
    }
  }
  // Opening the new file will replace the report shown, so this is asked before writing; a refusal
  // leaves no file behind.
  if (!window_->mayReplaceReport(parent)) return false;
  if (!RunShowingFailure(dialogs_, parent,
                         [&] { polvec::WriteFileAtomically(polvec::FsPath(path), bytes, polvec::kUserNamedOutput); }))
    return false;
  // Set only after the write has succeeded, so a caller never gets the name of a file that was not
  // written.
  if (savedAs) *savedAs = path;
  // The file is safe now; an analysis that fails still says so through Open.
  window_->openDataFile(path);
  window_->showFileWritten(path);
  return true;
}

void SubjectCollection::saveBlankForm() {
  FileDialogRequest request;
  request.title = tr("Save the blank form");
  request.folder = window_->dialogFolder(true);
  request.proposedName = tr("Polvec blank form") + QStringLiteral(".pdf");
  request.filter = QCoreApplication::translate("MainWindow", "PDF files (*.pdf)");
  request.defaultSuffix = QStringLiteral("pdf");
  const QString path = dialogs_->getSaveFileName(window_, request);
  if (path.isEmpty()) return;
  // Making the PDF and writing it share one guard, so a failure in either is reported and the
  // success message is not reached.
  RunShowingFailure(dialogs_, window_, [&] {
    const QByteArray pdf = BlankFormPdf();
    // The view does not own its bytes; `pdf` has to live until the write returns.
    polvec::WriteFileAtomically(polvec::FsPath(path),
                                std::string_view(pdf.constData(), static_cast<size_t>(pdf.size())),
                                polvec::kUserNamedOutput);
    window_->showFileWritten(path);
  });
}
