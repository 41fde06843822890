#pragma once
// The window's group command in the background: the batch engine that
// polvec-cli batch runs, on a folder, on threads of its own, so the window
// stays responsive. The window polls done() and total() for its progress and
// hears finished() once the tables are written (or the run failed).

#include <QObject>
#include <QString>
#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "BatchRun.h"
#include "SubjectRow.h"

class GroupRun : public QObject {
  Q_OBJECT
 public:
  // Starts at once on `threads` workers (0: every core). `outFolder` must exist.
  GroupRun(const QString& groupFolder, std::filesystem::path outFolder, std::string key, unsigned threads,
           QObject* parent = nullptr);
  // Stops a run still going and waits for it: its temporary files go with it.
  ~GroupRun() override;

  // Takes no further subject; those running finish and the tables are written
  // for every subject done.
  void cancel() { stop_.store(true); }
  bool cancelled() const { return stop_.load(); }
  size_t done() const { return done_.load(std::memory_order_relaxed); }
  size_t total() const { return total_.load(std::memory_order_relaxed); }

  // Once finished: the rows in path order, what became of the files, and the
  // error that stopped the run (empty when the tables were written).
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
  std::atomic<bool> stop_{false};
  std::atomic<size_t> done_{0};
  std::atomic<size_t> total_{0};
  std::vector<polvec::batch::SubjectRow> rows_;
  polvec::batch::BatchOutcome outcome_;
  QString error_;
  std::thread thread_;
};
