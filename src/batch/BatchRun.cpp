#include "batch/BatchRun.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <thread>

#include <QCoreApplication>
#include <QThread>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "analysis/DataCommands.h"
#include "analysis/DistanceFile.h"
#include "batch/BatchFiles.h"
#include "batch/BatchNames.h"
#include "batch/GroupTables.h"
#include "batch/OutFolder.h"
#include "batch/OutFolderLock.h"
#include "batch/ReorderWindow.h"
#include "batch/WorkerThreads.h"
#include "model/AtomicFile.h"
#include "model/CommandFailure.h"
#include "model/DataChecks.h"
#include "model/FileIdentity.h"
#include "model/InputError.h"
#include "model/OutputFileNames.h"
#include "report/ReportWriters.h"

namespace polvec::batch {
namespace {

// Runs work(worker) on `threads` threads, the calling one included. They are
// Qt's threads because a subject's PDF lays its pages out with Qt's text
// document, whose layout needs the event dispatcher that only such a thread has.
template <typename Work>
void OnThreads(unsigned threads, Work work) {
  std::vector<std::unique_ptr<QThread>> pool;
  pool.reserve(threads - 1);
  for (unsigned w = 1; w < threads; ++w) {
    pool.emplace_back(QThread::create(work, w));
    pool.back()->start();
  }
  work(0);
  for (const std::unique_ptr<QThread>& t : pool) t->wait();
}

// A report of this many lines is a degenerate subject's (all ratings equal: eleven
// thousand lines), not an ordinary one (five to seven hundred).
constexpr size_t kLargeReportLines = 2000;

// After a degenerate subject a thread's analysis lets its lists go: else every
// thread would keep the room of the largest report it ever met (15 threads: 42 to
// 54 MB instead of 32 to 37 for 10,000 subjects), and a larger group, meeting
// more of them, would need more memory. Lists that large have mappings of their
// own (see RunBatch), so their room goes back to the system as they are freed;
// no trimming of the heap is needed (measured: 100,000 subjects on 13 threads
// peaked at 43.5 and 45.5 MB without any malloc_trim, 44.7 MB with one every
// 1,000 subjects, which made the threads wait on the memory map far more often).
void ReleaseLargeReport(SubjectAnalysis& analysis) {
  if (analysis.Report.lines().size() > kLargeReportLines) analysis = SubjectAnalysis();
}

// How many subjects may wait for an earlier one: sixteen for each thread that
// has a core. A degenerate subject takes ten typical ones' time, and the other
// threads go on past it instead of waiting; and while the workbook sets the
// pace, a worker that waited goes on for eight subjects before it waits again
// (with four a thread, 10,000 subjects on 13 threads switched twice as often,
// and without the workbook took a third longer). A slot holds about 17 KB.
constexpr size_t kWindowPerThread = 16;
size_t DefaultWindow(unsigned threads) { return kWindowPerThread * std::min(size_t{threads}, size_t{CoreCount()}); }

bool Stopped(const BatchOptions& options) {
  return options.stop != nullptr && options.stop->load(std::memory_order_relaxed);
}

// The failure reasons by input index, from any thread.
class Failures {
 public:
  void add(size_t index, std::string reason) {
    std::lock_guard lock(mutex_);
    byIndex_.emplace(index, std::move(reason));
  }
  std::vector<BatchFailure> inPathOrder(const BatchInputs& inputs) {
    std::vector<BatchFailure> list;
    for (auto& [index, reason] : byIndex_) list.push_back({inputs.path(index), std::move(reason)});
    return list;
  }

 private:
  std::mutex mutex_;
  std::map<size_t, std::string> byIndex_;
};

// Runs `step`; returns the reason of the errors a file can meet, or "". The
// reason names the file at fault when it is an output, not the data file itself.
template <typename Step>
std::string Guard(const std::string& path, Step step) {
  if (const auto failure = CatchCommandFailure(step)) {
    return failure->Path == path ? failure->Reason : failure->message();
  }
  return {};
}

// Reads every data file once for its code and gives every subject the stem of its
// files; a file that cannot be read becomes a failure.
GroupNames NameAll(const BatchInputs& inputs, const BatchOptions& options, Failures& failures, BatchOutcome& outcome) {
  const unsigned threads = WorkerCount(options.jobs, inputs.size());
  GroupNames names(inputs.size(), threads);
  std::atomic<size_t> next{0};
  OnThreads(threads, [&](unsigned) {
    for (size_t b; !Stopped(options) && (b = next.fetch_add(1, std::memory_order_relaxed)) < names.blocks();) {
      for (size_t i = names.blockBegin(b); i < names.blockEnd(b); ++i) {
        const std::string path = inputs.path(i);
        std::string reason;
        if (const std::string* found = inputs.failure(i)) {
          reason = *found;
        } else {
          reason = Guard(path, [&] {
            SubjectInfo subject;
            RatingMatrix ratings;
            ApplyDataFile(LoadDataFile(path, options.key), subject, ratings);
            names.add(i, subject.Code);
          });
        }
        if (!reason.empty()) {
          names.skip(i);
          failures.add(i, reason);
        }
      }
    }
  });
  for (GroupNames::Renaming& r : names.finish(kRenamingsListed)) {
    outcome.renamed.push_back({inputs.path(r.index), std::move(r.code), std::move(r.stem)});
  }
  outcome.renamedCount = names.renamedCount();
  return names;
}

// A subject's own files: its distance file, and what else the options ask for.
void WriteSubjectFiles(const std::filesystem::path& out, const std::string& stem, const BatchOptions& options,
                       const SubjectAnalysis& analysis) {
  WriteDistanceFile(out / DistanceFileName(stem), analysis, WriteBatchFile);
  if (options.rtf) WriteBatchFile(out / ReportFileName(stem), WriteRtfReport(analysis.Formatted));
  if (options.reportPdf) WriteBatchFile(out / ReportFileName(stem, ".pdf"), options.reportPdf(analysis));
  const std::string_view chartSuffix = ChartFileSuffix(options.chartFormat);
  if (options.chartPair != 0) {
    options.writeChart(out / ChartFileName(stem, options.chartPair, chartSuffix), options.chartPair, analysis);
  }
  if (options.overview) options.writeOverview(out / OverviewFileName(stem, chartSuffix), analysis);
}

// A subject as the workers hand it on: a data file that failed has no record.
struct HandedSubject {
  bool analysed = false;
  SubjectRecord record;
};

// Analyses one subject, writes its files and fills `record`, which the worker
// keeps from subject to subject.
void AnalyzeOne(size_t index, const std::string& path, const GroupNames& names, const BatchOptions& options,
                SubjectAnalysis& analysis, SubjectRecord& record) {
  AnalysisSettings settings;
  settings.DecimalSeparator = options.decimalSeparator;
  AnalyzeDataFile(LoadDataFile(path, options.key), settings, analysis);
  const std::string stem = names.stemFor(index, SafeFileStem(analysis.Subject.Code));
  if (stem.empty()) {
    throw InputError(QCoreApplication::translate("BatchRun",
                                                 "the data file changed while the batch ran (its code is not "
                                                 "the one its files were named by)")
                         .toStdString());
  }
  if (!options.analyseOnly) WriteSubjectFiles(options.outFolder, stem, options, analysis);
  record.index = index;
  record.row = MakeSubjectRow(path, stem, analysis.Subject, analysis.Ratings, analysis.Results);
  record.subject = analysis.Subject;
  record.ratings = analysis.Ratings;
  record.results = analysis.Results;
  record.warning = DataFileWarning(CheckDataFile(analysis.Subject, analysis.Ratings));
}

std::string FailuresText(const BatchOutcome& outcome, size_t files) {
  std::string text;
  for (const BatchFailure& f : outcome.failures) {
    text += f.path;
    text += ": ";
    text += f.reason;
    text += '\n';
  }
  if (outcome.stopped) text += InterruptedLine(outcome.notStarted, files) + '\n';
  return text;
}

}  // namespace

unsigned WorkerCount(unsigned jobs, size_t subjects) {
  return static_cast<unsigned>(std::max<size_t>(1, std::min({size_t{jobs}, subjects, size_t{MaxWorkerCount()}})));
}

std::string InterruptedLine(size_t notStarted, size_t files) {
  const int count = static_cast<int>(notStarted);  // a plain name: lupdate reads no cast here
  return QCoreApplication::translate("BatchRun", "The batch was interrupted: %n of %1 data files were not started.",
                                     nullptr, count)
      .arg(files)
      .toStdString();
}

BatchOutcome RunBatch(const BatchInputs& inputs, const BatchOptions& options) {
#if defined(__GLIBC__)
  // glibc gives a block its own mapping from a threshold that it raises to the
  // size of every such block freed, and lets an arena keep twice that unused.
  // The group's lists grow with the group, and once one of them is freed, every
  // thread's arena would keep the room of its analyses' large lists: 100,000
  // subjects on 15 threads needed 20 MB more than 10,000. glibc's own first
  // thresholds, held fixed, keep them out (measured again without them: 100,000
  // subjects on 13 threads with the workbook peaked at 63 MB instead of 44-45).
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  mallopt(M_TRIM_THRESHOLD, 128 * 1024);
#endif
  BatchOutcome outcome;
  // Held until the last file is in place: nothing of another batch can mix in.
  std::optional<OutFolderLock> lock;
  if (!options.analyseOnly) {
    lock.emplace(options.outFolder);
    if (!lock->held()) {
      outcome.folderInUse = true;
      return outcome;
    }
  }
  Failures failures;
  std::optional<OutFolder> folder;
  if (!options.analyseOnly) folder.emplace(options.outFolder, inputs);
  GroupNames names = NameAll(inputs, options, failures, outcome);
  if (folder) {
    outcome.refusal = OutputOverAnInput(*folder, names, inputs, options);
    if (outcome.refusal) return outcome;
    folder->removeStaleTemporaries();
  }
  // From here on only stemFor answers.
  names.release();

  std::optional<GroupTables> tables;
  // In path order like failures.txt; written as the subjects come, like the tables.
  std::optional<AtomicOutputFile> warnings;
  if (!options.analyseOnly) {
    tables.emplace(options, inputs.size());
    warnings.emplace(options.outFolder / kWarningsFileName);
  }
  std::optional<GroupReportBuilder> groupReport;
  if (options.groupReport && !options.analyseOnly) groupReport.emplace(*options.groupReport, options.norms.get());
  const unsigned threads = WorkerCount(options.jobs, inputs.size());
  ReorderWindow<HandedSubject> window(options.window != 0 ? options.window : DefaultWindow(threads));
  // In path order, on one thread at a time: the subject's rows, then the front's hook.
  auto handOn = [&](const HandedSubject& handed) {
    if (!handed.analysed) return;  // a failure: no rows
    const SubjectRecord& record = handed.record;
    if (tables) tables->add(record);
    ++outcome.analysed;
    if (!record.warning.empty()) {
      if (warnings) warnings->write(record.row.file + ": " + record.warning + '\n');
      ++outcome.doubtful;
    }
    if (options.subjectDone) options.subjectDone(record);
  };
  // A worker that finds the workbook's queue full leaves the ready subjects in the
  // window and analyses the next; one that finds the window full waits for it.
  auto canHandOn = [&] { return !tables || !tables->wouldWait(); };
  std::atomic<size_t> next{0};
  // One analysis and one record per thread, used again and again: their lists
  // keep their room.
  std::vector<SubjectAnalysis> analyses(threads);
  std::vector<HandedSubject> handed(threads);
  std::optional<EarlyFolderFlush> earlyFlush;
  if (!options.analyseOnly) earlyFlush.emplace(options.outFolder);
  OnThreads(threads, [&](unsigned worker) {
    for (size_t i; !Stopped(options) && (i = next.fetch_add(1, std::memory_order_relaxed)) < inputs.size();) {
      if (!window.waitForRoom(i, handOn)) return;
      HandedSubject& subject = handed[worker];
      subject.analysed = false;
      if (names.named(i)) {
        const std::string path = inputs.path(i);
        const std::string reason = Guard(path, [&] {
          AnalyzeOne(i, path, names, options, analyses[worker], subject.record);
          subject.analysed = true;
          if (groupReport) groupReport->add(i, analyses[worker]);
          if (options.subjectAnalysed) options.subjectAnalysed(i, analyses[worker]);
        });
        ReleaseLargeReport(analyses[worker]);
        if (!reason.empty()) failures.add(i, reason);
      }
      window.complete(i, subject, handOn, canHandOn);
      if (options.fileDone) options.fileDone();
    }
  });
  window.drain(handOn);
  earlyFlush.reset();
  window.rethrow();

  outcome.notStarted = inputs.size() - std::min(next.load(), inputs.size());
  outcome.stopped = Stopped(options);
  outcome.failures = failures.inPathOrder(inputs);

  // The tables are finished in their temporary files first: the workbook's row
  // files (30 KB a subject) are gone by then, and the flush does not write them.
  // The workbook is read back on its own thread meanwhile.
  if (options.analyseOnly) return outcome;
  tables->finish();
  // The subjects' files are on the disk before the tables that list them.
  FlushBatchFolder(options.outFolder);
  tables->commit();
  outcome.conceptSheets = tables->conceptSheets();
  WriteFileAtomically(options.outFolder / kFailuresFileName, FailuresText(outcome, inputs.size()));
  warnings->commit();
  if (groupReport) groupReport->write(options.outFolder, outcome.failures.size(), options.decimalSeparator);
  folder->removeEarlierGroupFiles(GroupFileNames(options));
  return outcome;
}

}  // namespace polvec::batch
