#pragma once
// Keeps one unfinished subject on disk: written at once after an answered page,
// at most once a second while cells are edited, removed once the data file is
// saved or the user discards the answers.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>
#include <string>

#include "model/SubjectDraft.h"

class DialogProvider;
class QWidget;

// The subject as the psychologist names it: the code, then the name if any.
QString DraftSubject(const polvec::SubjectDraft& draft);

// The question when a window with answers not yet saved is closed: keep them as
// a draft, discard them, or stay (Escape).
struct DraftCloseQuestion {
  QString title;
  QString text;
  QString keep;
  QString discard;
  QString stay;
  bool stayIsDefault = false;  // else keeping is
};

class DraftKeeper : public QObject {
  Q_OBJECT
 public:
  // `snapshot` gives the subject as it stands; `id` empty for a new draft.
  DraftKeeper(const polvec::DraftFolder& folder, std::string id, std::function<polvec::SubjectDraft()> snapshot,
              QObject* parent);
  ~DraftKeeper() override;

  // False when the draft could not be written (its message in writeFailed the first time).
  bool writeNow();
  // Something changed: written now, or a second after the last write.
  void changed();
  void discard();
  const std::string& id() const { return id_; }
  // Asks `question`, then keeps the draft or discards the answers as chosen.
  // True when the window may close: never while the answers exist nowhere else.
  bool askBeforeClose(DialogProvider* dialogs, QWidget* parent, const DraftCloseQuestion& question);

 signals:
  // The first failed write of this subject (a full disk, a folder not writable).
  void writeFailed(const QString& message);

 private:
  polvec::DraftFolder folder_;
  std::string id_;
  std::function<polvec::SubjectDraft()> snapshot_;
  QTimer pending_;
  QElapsedTimer sinceWrite_;
  bool failed_ = false;
  QString lastError_;
  bool discarded_ = false;
};
