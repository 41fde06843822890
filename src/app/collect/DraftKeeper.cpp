/*
 * Writes one subject's answers to the draft folder while limiting how often edits reach the disk.
 * changed() either calls writeNow() or arms a one-shot timer for it, and writeNow() takes a fresh
 * snapshot each time it saves. discard() is final: later writes do nothing and report success. The
 * snapshot callback must stay usable until the keeper is destroyed, because the destructor may
 * still write.
 */
#include "app/collect/DraftKeeper.h"

#include "app/dialogs/DialogProvider.h"
#include "app/dialogs/FailureWording.h"
#include "model/FileError.h"

namespace {
constexpr int kMinWriteIntervalMs = 1000;
}

DraftKeeper::DraftKeeper(const polvec::DraftFolder& folder, std::string id,
                         std::function<polvec::SubjectDraft()> snapshot, QObject* parent)
    : QObject(parent),
      folder_(folder),
      id_(id.empty() ? folder.newDraftId() : std::move(id)),
      snapshot_(std::move(snapshot)) {
  pending_.setSingleShot(true);
  connect(&pending_, &QTimer::timeout, this, &DraftKeeper::writeNow);
}

// A change still waiting for its second is written before the window goes.
DraftKeeper::~DraftKeeper() {
  if (pending_.isActive() && !discarded_) writeNow();
}

bool DraftKeeper::writeNow() {
  pending_.stop();
  if (discarded_) return true;
  // Also called by the destructor and a timer: nothing may leave it.
  const std::optional<QString> failure = CatchWindowFailure([&] {
    polvec::SubjectDraft draft = snapshot_();
    folder_.save(id_, draft);
  });
  // Only a successful write restarts the clock, so after a failure the interval still counts from
  // the last good write.
  if (!failure) {
    sinceWrite_.start();
    return true;
  }
  lastError_ = *failure;
  if (!failed_) {
    failed_ = true;
    emit writeFailed(lastError_);
  }
  return false;
}

void DraftKeeper::changed() {
  if (discarded_) return;
  if (!sinceWrite_.isValid() || sinceWrite_.elapsed() >= kMinWriteIntervalMs) {
    writeNow();
  } else if (!pending_.isActive()) {
    // With the last write 300 ms ago this waits 700 ms. A timer already running is left alone, so
    // steady typing cannot keep postponing the write.
    pending_.start(static_cast<int>(kMinWriteIntervalMs - sinceWrite_.elapsed()));
  }
}

void DraftKeeper::discard() {
  pending_.stop();
  discarded_ = true;
  folder_.remove(id_);
}

QString DraftSubject(const polvec::SubjectDraft& draft) {
  QString who = QString::fromStdString(polvec::HeaderCode(draft.Header));
  const std::string& name = polvec::HeaderName(draft.Header);
  if (!name.empty()) who += QLatin1Char(' ') + QString::fromStdString(name);
  return who;
}

bool DraftKeeper::askBeforeClose(DialogProvider* dialogs, QWidget* parent, const DraftCloseQuestion& question) {
  // The values follow the order of request.answers, because the chosen answer is compared with
  // them.
  enum Answer { Keep, Discard, Stay };
  ChoiceRequest request;
  request.title = question.title;
  request.text = question.text;
  request.answers = {question.keep, question.discard, question.stay};
  request.defaultAnswer = question.stayIsDefault ? Stay : Keep;
  request.escapeAnswer = Stay;
  switch (dialogs->askChoice(parent, request)) {
    case Keep:
      if (writeNow()) return true;
      // The window is the only copy of the answers now.
      dialogs->showError(parent, tr("The answers could not be kept as a draft, so the window stays open and "
                                    "nothing is lost. Save them as a data file, or free some room and close "
                                    "again.\n\n%1")
                                     .arg(lastError_));
      return false;
    case Discard: discard(); return true;
    default: return false;
  }
}
