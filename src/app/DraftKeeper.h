#pragma once
// Keeps one unfinished subject on disk: written at once after an answered page,
// at most once a second while cells are edited, removed once the data file is
// saved or the user discards the answers.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>
#include <string>

#include "SubjectDraft.h"

class DraftKeeper : public QObject {
  Q_OBJECT
 public:
  // `snapshot` gives the subject as it stands; `id` empty for a new draft.
  DraftKeeper(const polvec::DraftFolder& folder, std::string id, std::function<polvec::SubjectDraft()> snapshot,
              QObject* parent);
  ~DraftKeeper() override;

  void writeNow();
  // Something changed: written now, or a second after the last write.
  void changed();
  void discard();
  const std::string& id() const { return id_; }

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
  bool discarded_ = false;
};
