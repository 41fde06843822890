// The drafts of unfinished subjects: offered one after the other at start
// (resume, save as a data file, discard, later), listed at any time by New >
// Resume unfinished..., a draft that cannot be read named with its folder; and
// one test or grid open at a time, so that no subject's window hides another's.

#include <QFile>
#include <QTimer>
#include <algorithm>

#include "app/collect/DraftKeeper.h"
#include "app/collect/OnScreenTest.h"
#include "app/collect/RatingsGrid.h"
#include "app/collect/SubjectCollection.h"
#include "app/collect/SubjectHeaderForm.h"
#include "app/dialogs/DialogProvider.h"
#include "app/dialogs/FailureWording.h"
#include "app/window/MainWindow.h"
#include "model/FsPath.h"

namespace {

// Gives the wording for a draft's kind, used both in the offer at start and in the list's Kind
// column. It has no default case, so a new kind needs its own line here or it shows as empty text.
QString DraftKindText(polvec::SubjectDraft::Kind kind) {
  switch (kind) {
    case polvec::SubjectDraft::Kind::Test: return SubjectCollection::tr("A test on screen");
    case polvec::SubjectDraft::Kind::Entry: return SubjectCollection::tr("Ratings typed from a form");
    case polvec::SubjectDraft::Kind::Edit: return SubjectCollection::tr("A correction of ratings");
  }
  return {};
}

// Only swaps the "T" of the stored time for a blank: "2024-05-01T10:20" shows as "2024-05-01
// 10:20". Nothing is parsed or converted to local time, so text in another form is shown too, less
// any capital "T".
QString KeptAt(const polvec::SubjectDraft& draft) {
  return QString::fromStdString(draft.SavedAt).replace(QLatin1Char('T'), QLatin1Char(' '));
}

QString PathText(const std::filesystem::path& path) { return polvec::QtPath(path); }

}  // namespace

// Returns the first visible test, else the first visible grid, else null. Only direct children of
// the main window are searched, so a collection window must have window_ as its parent to be
// counted. A window that is hidden but not yet deleted does not count as open.
QWidget* SubjectCollection::openCollectionWindow() const {
  for (QWidget* w : window_->findChildren<OnScreenTest*>(Qt::FindDirectChildrenOnly))
    if (w->isVisible()) return w;
  for (QWidget* w : window_->findChildren<RatingsGrid*>(Qt::FindDirectChildrenOnly))
    if (w->isVisible()) return w;
  return nullptr;
}

// Returns true when the caller must stop because another subject is in progress. It then brings
// that subject's window to the front itself, so callers just return.
bool SubjectCollection::refuseSecondWindow() {
  QWidget* open = openCollectionWindow();
  if (!open) {
    // A header form waiting for its OK is the next subject already.
    for (SubjectHeaderForm* form : window_->findChildren<SubjectHeaderForm*>()) {
      // A form already closed may still exist as a hidden child; it must not block the next
      // subject.
      if (!form->isVisible()) continue;
      form->raise();
      form->activateWindow();
      return true;
    }
    return false;
  }
  // Raised before the warning, which has this window as its parent, so that the user sees which
  // subject is meant.
  open->raise();
  open->activateWindow();
  dialogs_->showWarning(open, tr("\"%1\" is still open. Save it, or close it (its answers stay a draft), before "
                                 "another subject is collected.")
                                  .arg(open->windowTitle()));
  return true;
}

// The zero timer puts offerNext off until control is back in the event loop. By then the window's
// destructor has finished and openCollectionWindow cannot find it any more. With this as the
// context object, nothing runs once the collection itself is gone.
void SubjectCollection::watchCollectionWindow(QWidget* window) {
  // The next waiting draft is offered once this subject's window is gone.
  connect(window, &QObject::destroyed, this,
          [this] { QTimer::singleShot(0, this, CommandSlot(dialogs_, window_, this, &SubjectCollection::offerNext)); });
}

// Fills the queue and starts it. Unreadable drafts are reported first, because offerNext may open
// a subject's window and return.
void SubjectCollection::offerDrafts() {
  std::vector<std::filesystem::path> unreadable;
  toOffer_.clear();
  // Only the ids are queued, in the order the folder lists them; offerNext fetches the contents
  // when a draft's turn comes.
  for (const polvec::DraftFolder::Entry& entry : drafts_.list(&unreadable)) toOffer_.push_back(entry.Id);
  sayUnreadableDrafts(unreadable);
  offerNext();
}

void SubjectCollection::sayUnreadableDrafts(const std::vector<std::filesystem::path>& unreadable) {
  if (unreadable.empty()) return;
  QStringList names;
  for (const std::filesystem::path& file : unreadable) names << PathText(file.filename());
  const QString folder = PathText(drafts_.path());
  ChoiceRequest request;
  request.title = tr("A draft cannot be read");
  request.warning = true;
  // %n takes the count and the single arg call fills %1 and %2 in one pass, so a "%2" inside a
  // file name is left as it is.
  request.text = tr("Drafts of unfinished subjects that could not be read: %n. Cut short by a crash or a full "
                    "disk, or damaged, they cannot be offered:\n\n%1\n\nNothing was deleted: the files are kept as "
                    "they are in\n%2",
                    nullptr, static_cast<int>(unreadable.size()))
                     .arg(names.join(QLatin1Char('\n')), folder);
  // The values are positions in request.answers, which is what askChoice returns; keep both in the
  // same order.
  enum Answer { ShowFolder, Ok };
  request.answers = {tr("Open the drafts folder"), tr("OK")};
  request.defaultAnswer = Ok;
  request.escapeAnswer = Ok;
  if (dialogs_->askChoice(window_, request) == ShowFolder) dialogs_->showFolder(folder);
}

// Works through the queue until it is empty, a draft is resumed, or a window is in the way. Ids
// not reached stay in toOffer_, and the handler set by watchCollectionWindow calls this again when
// the subject's window is destroyed.
void SubjectCollection::offerNext() {
  while (!toOffer_.empty()) {
    // One subject at a time: the rest wait until its window is closed.
    if (openCollectionWindow() || !window_->isVisible()) return;
    // A copy, since pop_front destroys the element it comes from.
    const std::string id = toOffer_.front();
    toOffer_.pop_front();
    // Read again: the draft may have been finished or discarded since the start.
    const std::vector<polvec::DraftFolder::Entry> drafts = drafts_.list();
    const auto found = std::find_if(drafts.begin(), drafts.end(), [&](const auto& e) { return e.Id == id; });
    if (found == drafts.end()) continue;
    const polvec::DraftFolder::Entry entry = *found;
    const polvec::SubjectDraft& draft = entry.Draft;
    enum class Offer { Resume, Save, Discard, Later };
    // Grows in step with request.answers, so that the chosen index finds its meaning here. A
    // complete draft has Resume 0, Save 1, Discard 2, Later 3; an incomplete one has no Save, so
    // Discard is 1 and Later 2.
    std::vector<Offer> offers{Offer::Resume};
    ChoiceRequest request;
    request.title = tr("Unfinished subject");
    request.text = tr("%1 of %2, last kept %3: %4 of 576 ratings given.")
                       .arg(DraftKindText(draft.DraftKind), DraftSubject(draft), KeptAt(draft))
                       .arg(draft.answeredCount());
    // The current draft has left the queue already: with three queued at the start, the first
    // offer speaks of 2 waiting.
    if (!toOffer_.empty())
      request.text += QStringLiteral("\n\n") +
                      tr("Unfinished subjects waiting after this one: %n.", nullptr, static_cast<int>(toOffer_.size()));
    request.answers << tr("Resume");
    if (draft.complete()) {
      offers.push_back(Offer::Save);
      request.answers << tr("Save as a data file...");
    }
    offers.insert(offers.end(), {Offer::Discard, Offer::Later});
    request.answers << tr("Discard") << tr("Later");
    request.defaultAnswer = 0;
    // Later is the last answer in both layouts, 3 or 2, so Escape keeps the draft.
    request.escapeAnswer = static_cast<int>(offers.size()) - 1;
    const int chosen = dialogs_->askChoice(window_, request);
    // An index outside the list counts as Later, so no unexpected result can delete a draft.
    switch (chosen >= 0 && chosen < static_cast<int>(offers.size()) ? offers[static_cast<size_t>(chosen)]
                                                                    : Offer::Later) {
      // Returns instead of going on: the remaining drafts wait for this subject's window to close.
      case Offer::Resume: resume(entry); return;
      // After a save or a discard, even one the user cancels, the loop goes on to the next draft.
      // This one is not queued again, but while it is in the folder it can be reached through
      // resumeUnfinished.
      case Offer::Save: saveDraftAsDataFile(entry); break;
      case Offer::Discard: askToDiscard(entry); break;
      case Offer::Later: break;
    }
  }
}

void SubjectCollection::resume(const polvec::DraftFolder::Entry& entry) {
  // A draft picked from the list may still be queued from the start; left there, it would be
  // offered again later. When offerNext calls, the id is already out and nothing is erased.
  toOffer_.erase(std::remove(toOffer_.begin(), toOffer_.end(), entry.Id), toOffer_.end());
  // Typed entries and corrections both continue in the grid; only a test has its own window.
  if (entry.Draft.DraftKind == polvec::SubjectDraft::Kind::Test)
    openTest(entry.Draft, entry.Id);
  else
    openGrid(entry.Draft, entry.Id);
}

// The draft is removed only after saveSubject reports success, so a cancelled or failed save loses
// no answers. The source file and its stamp go along, so that a correction still knows which file
// it started from.
void SubjectCollection::saveDraftAsDataFile(const polvec::DraftFolder::Entry& entry) {
  const polvec::DataFileContent content{entry.Draft.Header, entry.Draft.Ratings};
  if (saveSubject(window_, content, {QString::fromStdString(entry.Draft.SourceFile), entry.Draft.SourceStamp}))
    drafts_.remove(entry.Id);
}

void SubjectCollection::askToDiscard(const polvec::DraftFolder::Entry& entry) {
  ChoiceRequest sure;
  sure.title = tr("Discard the answers?");
  sure.text =
      tr("The %1 ratings of %2 will be gone for good.").arg(entry.Draft.answeredCount()).arg(DraftSubject(entry.Draft));
  // Keep is also the escape answer; only an explicit Discard reaches the removal.
  enum Answer { Keep, Discard };
  sure.answers = {tr("Keep them"), tr("Discard")};
  sure.escapeAnswer = Keep;
  if (dialogs_->askChoice(window_, sure) == Discard) drafts_.remove(entry.Id);
}

// Shows the list again after each save or discard, reading the folder anew every round so that a
// removed draft is gone from it. Resuming, opening the folder or closing ends the loop.
void SubjectCollection::resumeUnfinished() {
  if (refuseSecondWindow()) return;
  for (;;) {
    std::vector<std::filesystem::path> unreadable;
    const std::vector<polvec::DraftFolder::Entry> drafts = drafts_.list(&unreadable);
    ListChoiceRequest request;
    request.title = tr("Unfinished subjects");
    request.text = drafts.empty() ? tr("No unfinished subject is waiting.")
                                  : tr("Tests and typed entries not saved as data files yet, oldest first. Resume one "
                                       "to go on where it stopped.");
    if (!unreadable.empty())
      request.text +=
          QStringLiteral("\n\n") + tr("Drafts in %1 that could not be read: %n. They are kept there as they are.",
                                      nullptr, static_cast<int>(unreadable.size()))
                                       .arg(PathText(drafts_.path()));
    request.columns = {tr("Subject"), tr("Kind"), tr("Ratings given"), tr("Last kept")};
    enum Answer { Resume, Save, Discard, ShowFolder, Close };
    for (const polvec::DraftFolder::Entry& entry : drafts) {
      request.rows << QStringList{DraftSubject(entry.Draft), DraftKindText(entry.Draft.DraftKind),
                                  tr("%1 of 576").arg(entry.Draft.answeredCount()), KeptAt(entry.Draft)};
      // One entry for each row, in row order: an incomplete draft cannot be saved as a data file,
      // so Save is off for it.
      request.offAnswers << (entry.Draft.complete() ? QList<int>() : QList<int>{Save});
    }
    request.answers = {tr("Resume"), tr("Save as a data file..."), tr("Discard"), tr("Open the drafts folder"),
                       tr("Close")};
    // One flag for each answer, in the order of the enum: the first three act on a draft, the last
    // two work with an empty list too.
    request.answerNeedsRow = {true, true, true, false, false};
    request.defaultAnswer = Resume;
    request.escapeAnswer = Close;
    const ListChoice choice = dialogs_->askListChoice(window_, request);
    const bool rowChosen = choice.row >= 0 && choice.row < static_cast<int>(drafts.size());
    if (choice.answer == ShowFolder) {
      dialogs_->showFolder(PathText(drafts_.path()));
      return;
    }
    // Relies on Resume, Save and Discard being the first three values, 0 to 2. Close, or an answer
    // without a valid row, leaves here, before drafts is indexed.
    if (!rowChosen || choice.answer < Resume || choice.answer > Discard) return;
    const polvec::DraftFolder::Entry& entry = drafts[static_cast<size_t>(choice.row)];
    if (choice.answer == Resume) {
      resume(entry);
      return;
    }
    // Checks completeness again, so that the rule does not rest on the dialog alone.
    if (choice.answer == Save && entry.Draft.complete()) saveDraftAsDataFile(entry);
    if (choice.answer == Discard) askToDiscard(entry);
  }
}
