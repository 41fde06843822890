// The drafts of unfinished subjects offered at start: resume, save as a data
// file, discard, or later.

#include "SubjectCollection.h"

#include "DialogProvider.h"
#include "MainWindow.h"
#include "RatingsGrid.h"

namespace {

QString DraftKindText(polvec::SubjectDraft::Kind kind) {
  switch (kind) {
    case polvec::SubjectDraft::Kind::Test: return SubjectCollection::tr("A test on screen");
    case polvec::SubjectDraft::Kind::Entry: return SubjectCollection::tr("Ratings typed from a form");
    case polvec::SubjectDraft::Kind::Edit: return SubjectCollection::tr("A correction of ratings");
  }
  // Reached only by a value outside the listed kinds.
  return {};
}

}  // namespace

void SubjectCollection::offerDrafts() {
  for (const polvec::DraftFolder::Entry& entry : drafts_.list()) {
    const polvec::SubjectDraft& draft = entry.Draft;
    const bool complete = draft.complete();
    ChoiceRequest request;
    request.title = tr("Unfinished subject");
    QString who = QString::fromStdString(draft.Header[1]);
    if (!draft.Header[2].empty()) who += QStringLiteral(" (%1)").arg(QString::fromStdString(draft.Header[2]));
    request.text = tr("%1 of %2, last kept %3: %4 of 576 ratings given.")
                       .arg(DraftKindText(draft.DraftKind), who,
                            QString::fromStdString(draft.SavedAt).replace(QLatin1Char('T'), QLatin1Char(' ')))
                       .arg(draft.answeredCount());
    // The positions of the buttons depend on the draft: Discard is 1 without the save button and 2
    // with it. The answer is therefore compared by its text below, and the texts there must stay
    // the same as here.
    request.answers << tr("Resume");
    if (complete) request.answers << tr("Save as a data file...");
    request.answers << tr("Discard") << tr("Later");
    request.defaultAnswer = 0;
    // Later is the last button, index 2 of three or 3 of four, so Escape leaves the draft where it
    // is.
    request.escapeAnswer = static_cast<int>(request.answers.size()) - 1;
    const int chosen = dialogs_->askChoice(window_, request);
    // value() gives an empty text for an index outside the list, such as -1; it matches no branch
    // and the draft stays.
    const QString answer = request.answers.value(chosen);
    if (answer == tr("Resume")) {
      // Only a test goes back to the test window; typed entries and corrections both continue in
      // the grid.
      if (draft.DraftKind == polvec::SubjectDraft::Kind::Test)
        openTest(draft, entry.Id);
      else
        openGrid(draft, entry.Id);
    } else if (answer == tr("Save as a data file...")) {
      polvec::DataFileContent content{draft.Header, draft.Ratings};
      // The draft goes only after the data file has been written. When the user cancels or the
      // writing fails, it stays and can be offered again.
      if (saveSubject(window_, content, QString::fromStdString(draft.SourceFile))) drafts_.remove(entry.Id);
    } else if (answer == tr("Discard")) {
      ChoiceRequest sure;
      sure.title = tr("Discard the answers?");
      sure.text = tr("The %1 ratings of %2 will be gone for good.")
                      .arg(draft.answeredCount())
                      .arg(QString::fromStdString(draft.Header[1]));
      sure.answers = {tr("Keep them"), tr("Discard")};
      // Escape keeps the answers, and so does Enter, because defaultAnswer is 0 as well. Only
      // index 1, the second button, removes the draft.
      sure.escapeAnswer = 0;
      if (dialogs_->askChoice(window_, sure) == 1) drafts_.remove(entry.Id);
    }
  }
}
