#include "BatchRun.h"

#include <algorithm>
#include <atomic>
#include <new>
#include <thread>

#include "AtomicFile.h"
#include "BatchFiles.h"
#include "BatchNames.h"
#include "CommandFailure.h"
#include "DataCommands.h"
#include "DistanceFile.h"
#include "ReportWriters.h"
#include "OutputFileNames.h"
#include "SummaryCsv.h"

namespace polvec::batch {
namespace {

// Runs body(index, worker) for every index below `count` on `jobs` threads; each
// thread takes the next index when it is free, so slow subjects do not hold up
// a whole share of the batch.
template <typename Body>
void ForEachIndex(size_t count, unsigned jobs, Body body) {
  std::atomic<size_t> next{0};
  auto work = [&](unsigned worker) {
    for (size_t i; (i = next.fetch_add(1, std::memory_order_relaxed)) < count;) body(i, worker);
  };
  const unsigned threads = static_cast<unsigned>(std::max<size_t>(1, std::min<size_t>(jobs, count)));
  std::vector<std::thread> pool;
  pool.reserve(threads - 1);
  for (unsigned w = 1; w < threads; ++w) pool.emplace_back(work, w);
  work(0);
  for (std::thread& t : pool) t.join();
}

// What became of one data file; `reason` is empty when all went well.
struct Slot {
  DataFileText text;
  std::string stem;
  std::string rows;  // the subject's rows of the table
  std::string reason;
};

// Runs `step`, turning the errors a file can meet into its failure reason. The
// reason names the file at fault when it is an output, not the data file itself.
template <typename Step>
void Guard(const std::string& path, Slot& slot, Step step) {
  if (const auto failure = CatchCommandFailure(step)) {
    slot.reason = failure->Path == path ? failure->Reason : failure->message();
  }
}

void LoadAll(const std::vector<std::string>& inputs, const BatchOptions& options, std::vector<Slot>& slots,
             std::vector<std::string>& codes) {
  ForEachIndex(inputs.size(), options.jobs, [&](size_t i, unsigned) {
    Slot& slot = slots[i];
    Guard(inputs[i], slot, [&] {
      slot.text = LoadDataFile(inputs[i], options.key);
      SubjectInfo subject;
      RatingMatrix ratings;
      ApplyDataFile(slot.text, subject, ratings);
      codes[i] = std::move(subject.Code);
    });
  });
}

void NameAll(const std::vector<std::string>& inputs, std::vector<Slot>& slots, const std::vector<std::string>& codes,
             BatchOutcome& outcome) {
  std::vector<size_t> loaded;
  std::vector<std::string> stems;
  for (size_t i = 0; i < slots.size(); ++i) {
    if (!slots[i].reason.empty()) continue;
    loaded.push_back(i);
    stems.push_back(SafeFileStem(codes[i]));
  }
  const std::vector<std::string> unique = MakeStemsUnique(stems);
  for (size_t n = 0; n < loaded.size(); ++n) {
    const size_t i = loaded[n];
    slots[i].stem = unique[n];
    if (unique[n] != stems[n]) outcome.renamed.push_back({inputs[i], codes[i], unique[n]});
  }
}

// Analyses one subject and writes its files; returns its rows of the table.
std::string AnalyzeOne(const std::string& path, Slot& slot, const BatchOptions& options, SubjectAnalysis& analysis) {
  AnalysisSettings settings;
  settings.DecimalSeparator = options.decimalSeparator;
  AnalyzeDataFile(slot.text, settings, analysis);
  slot.text = DataFileText();  // done with it; a big batch need not hold every file
  const std::filesystem::path& out = options.outFolder;
  WriteDistanceFile(out / DistanceFileName(slot.stem), analysis, WriteBatchFile);
  if (options.rtf) WriteBatchFile(out / ReportFileName(slot.stem), WriteRtfReport(analysis.Formatted));
  if (options.reportPdf) WriteBatchFile(out / ReportFileName(slot.stem, ".pdf"), options.reportPdf(analysis));
  if (options.chartPair != 0) {
    options.writeChart(out / ChartFileName(slot.stem, options.chartPair, options.chartSuffix), options.chartPair,
                       analysis);
  }
  std::string rows;
  rows.reserve(32 * 256);
  AppendSummaryCsvRows(rows, path, slot.stem, analysis.Subject, analysis.Results);
  rows.shrink_to_fit();  // the rows wait for the end of the batch: hold only what they need
  return rows;
}

std::string FailuresText(const std::vector<BatchFailure>& failures) {
  std::string text;
  for (const BatchFailure& f : failures) {
    text += f.path;
    text += ": ";
    text += f.reason;
    text += '\n';
  }
  return text;
}

}  // namespace

BatchOutcome RunBatch(const std::vector<std::string>& inputs, const BatchOptions& options) {
  BatchOutcome outcome;
  std::vector<Slot> slots(inputs.size());
  std::vector<std::string> codes(inputs.size());
  LoadAll(inputs, options, slots, codes);
  NameAll(inputs, slots, codes, outcome);
  codes = {};

  {
    // One analysis per thread, used again and again: its lists keep their room.
    std::vector<SubjectAnalysis> analyses(std::max<size_t>(1, std::min<size_t>(options.jobs, inputs.size())));
    ForEachIndex(inputs.size(), options.jobs, [&](size_t i, unsigned worker) {
      Slot& slot = slots[i];
      if (slot.reason.empty()) {
        // A subject whose files failed gets no rows in the table.
        Guard(inputs[i], slot, [&] {
          slot.rows = AnalyzeOne(inputs[i], slot, options, analyses[worker]);
          if (options.subjectAnalysed) options.subjectAnalysed(i, analyses[worker]);
        });
      }
      if (options.fileDone) options.fileDone();
    });
  }
  // The table in path order, put together once every subject is done: no
  // thread waits for another while the batch runs.
  const std::string header = SummaryCsvHeader();
  size_t bytes = header.size();
  for (const Slot& slot : slots) bytes += slot.rows.size();
  std::string summaryCsv;
  summaryCsv.reserve(bytes);
  summaryCsv += header;
  for (Slot& slot : slots) {
    summaryCsv += slot.rows;
    slot.rows = std::string();
  }
  for (size_t i = 0; i < slots.size(); ++i) {
    if (slots[i].reason.empty()) {
      ++outcome.analysed;
    } else {
      outcome.failures.push_back({inputs[i], std::move(slots[i].reason)});
    }
  }
  // The subjects' files are on the disk before the table that lists them.
  FlushBatchFolder(options.outFolder);
  WriteFileAtomically(options.outFolder / "summary.csv", summaryCsv);
  WriteFileAtomically(options.outFolder / "failures.txt", FailuresText(outcome.failures));
  return outcome;
}

}  // namespace polvec::batch
