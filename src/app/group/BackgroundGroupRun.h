#pragma once
// The window's group command in the background: the batch engine that
// polvec-cli batch runs, on a folder, on threads of its own, so the window
// stays responsive. The window polls done() and total() for its progress and
// hears finished() once the tables and the group description are written (or
// the run failed).

#include <QObject>
#include <QString>
#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "analysis/NormReport.h"
#include "batch/BatchRun.h"
#include "batch/SubjectRow.h"

class BackgroundGroupRun : public QObject {
  Q_OBJECT
 public:
  // Starts at once on `threads` workers (0: every core). `outFolder` must exist.
  // With `norms`, the tables carry each concept's z against them and the group
  // description ends with the group read against them.
  BackgroundGroupRun(const QString& groupFolder, std::filesystem::path outFolder, std::string key, unsigned threads,
                     std::shared_ptr<const polvec::NormReference> norms = nullptr, QObject* parent = nullptr);
  // Stops a run still going and waits for it: its temporary files go with it.
  ~BackgroundGroupRun() override;

  // Takes no further subject; those running finish and the tables are written
  // for every subject done.
  void cancel() { stop_.store(true); }
  bool cancelled() const { return stop_.load(); }
  size_t done() const { return done_.load(std::memory_order_relaxed); }
  size_t total() const { return total_.load(std::memory_order_relaxed); }

  // Once finished: the rows in path order, what became of the files (the
  // failures among them), and the error that stopped the run (empty when the
  // tables were written).
  std::vector<polvec::batch::SubjectRow> takeRows() { return std::move(rows_); }
  const polvec::batch::BatchOutcome& outcome() const { return outcome_; }
  const QString& error() const { return error_; }
  const QString& groupFolder() const { return groupFolder_; }
  const std::filesystem::path& outFolder() const { return outFolder_; }

 signals:
  void finished();

 private:
  void run(std::string key, unsigned threads);

  QString groupFolder_;
  std::filesystem::path outFolder_;
  std::shared_ptr<const polvec::NormReference> norms_;
  std::atomic<bool> stop_{false};
  std::atomic<size_t> done_{0};
  std::atomic<size_t> total_{0};
  std::vector<polvec::batch::SubjectRow> rows_;
  polvec::batch::BatchOutcome outcome_;
  QString error_;
  std::thread thread_;
};
