#pragma once
// The batch itself: load every data file, name every subject's outputs, analyse
// the subjects on several threads and write the group's tables. Whatever the
// number of threads, the outputs are the same bytes: work is handed out by
// index, and everything that depends on order is decided by path order alone.
// The command-line tool and the window both run a group through here.
//
// The tables are written as the batch goes: a subject's rows go out as soon as
// every earlier subject is done, and nothing of a subject is kept once written,
// so the memory a batch needs does not grow with the group.

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/DataCommands.h"
#include "analysis/NormReport.h"
#include "batch/BatchInputs.h"
#include "batch/GroupReportFiles.h"
#include "batch/SubjectRow.h"
#include "chart/ChartFileFormat.h"

namespace polvec::batch {

enum class CsvKind { Rfc, Excel };

struct BatchOutcome;

struct BatchOptions {
  // Nothing is written, not even outFolder's tables: the subjects only reach the
  // front's hooks, with the failures and doubtful files in the outcome (a norm set
  // is built so).
  bool analyseOnly = false;
  std::filesystem::path outFolder;
  std::string key;                                     // the data file key
  unsigned jobs = 1;                                   // worker threads
  std::string decimalSeparator = ".";                  // for the RTF reports and the Excel-style CSV
  bool rtf = false;                                    // also write each subject's report
  int chartPair = 0;                                   // 1, 2 or 3: also write the chart of that factor pair
  ChartFileFormat chartFormat = ChartFileFormat::Gif;  // the format writeChart and writeOverview draw
  bool overview = false;                               // also write the overview page, in the chart's format
  CsvKind csv = CsvKind::Rfc;                          // the style of summary.csv
  bool xlsx = true;                                    // also write summary.xlsx
  // Draws the chart of `pair` for the subject into `path`, atomically; throws
  // FileError. Drawing needs Qt Gui, which the engine itself does not link.
  std::function<void(const std::filesystem::path& path, int pair, const SubjectAnalysis&)> writeChart;
  // Draws the overview page for the subject into `path`, atomically; throws FileError.
  std::function<void(const std::filesystem::path& path, const SubjectAnalysis&)> writeOverview;
  // When set, each subject's report is also written as PDF: these bytes.
  // Throws FileError or InputError. Also drawn with Qt Gui.
  std::function<std::string(const SubjectAnalysis&)> reportPdf;
  // Called from the worker threads once per data file, done or failed.
  std::function<void()> fileDone;
  // Called from the worker threads for every subject analysed and written, with
  // its index in path order: for a front that adds the group up.
  std::function<void(size_t index, const SubjectAnalysis&)> subjectAnalysed;
  // Called for every analysed subject in path order, one call at a time, after
  // its rows are written: for a front that shows the group or adds it up.
  std::function<void(const SubjectRecord&)> subjectDone;
  // When it becomes true the batch takes no further subject; those running
  // finish, and the tables are written for every subject done.
  const std::atomic<bool>* stop = nullptr;
  // How many subjects may wait for an earlier one; 0 for sixteen per thread
  // (at most per core).
  size_t window = 0;
  // When set, the batch adds the group up as it goes and writes its description
  // (group.json, and group.rtf ... as asked) beside the tables, of the subjects
  // analysed, also when the batch was stopped.
  std::optional<GroupReportRequest> groupReport;
  // When set, every row of summary.csv and of the workbook's concept sheets ends
  // with the concept's z against the figures of this norm set that apply to the
  // subject, and the group description with the group's means read against it.
  std::shared_ptr<const NormReference> norms;
};

// The files the batch writes for the whole group besides summary.xlsx.
inline constexpr const char* kSummaryFileName = "summary.csv";
inline constexpr const char* kFailuresFileName = "failures.txt";
inline constexpr const char* kWarningsFileName = "warnings.txt";

// The worker threads for `jobs` asked: no more than one per subject (more would
// have nothing to do) and four per core (more only cost memory).
unsigned WorkerCount(unsigned jobs, size_t subjects);

// The closing line of failures.txt (and the tool's message) when the batch was
// stopped: how many of the `files` data files were not started. Translated.
std::string InterruptedLine(size_t notStarted, size_t files);

struct BatchFailure {
  std::string path;
  std::string reason;
};

// A subject whose files could not take its code's own stem.
struct BatchRenaming {
  std::string path;
  std::string code;
  std::string stem;  // the name its files got
};

// A file the batch would write that is one of its data files: nothing is written.
struct BatchRefusal {
  std::string output;  // the path the batch would write
  std::string input;   // the data file it reaches
};

inline constexpr size_t kRenamingsListed = 20;

struct BatchOutcome {
  size_t analysed = 0;
  size_t doubtful = 0;                 // analysed, but listed in warnings.txt
  bool stopped = false;                // options.stop came before the last subject was taken
  size_t notStarted = 0;               // left out because the batch was stopped
  std::vector<BatchFailure> failures;  // in path order
  // The first kRenamingsListed renamed subjects in path order, of renamedCount
  // (summary.csv's output_name shows every subject's stem).
  std::vector<BatchRenaming> renamed;
  size_t renamedCount = 0;
  int conceptSheets = 0;                // the "Concepts" sheets of summary.xlsx
  std::optional<BatchRefusal> refusal;  // set when nothing was written
  bool folderInUse = false;             // another batch writes into options.outFolder: nothing was written
};

// `inputs` as FindBatchInputs found them. Takes the lock of options.outFolder
// for the whole run (OutFolderLock), and writes nothing when another batch holds
// it (outcome.folderInUse). Before anything is written, refuses
// (outcome.refusal) when a file it would write in options.outFolder is one of the
// data files, through any name or link; else clears the temporary files that an
// interrupted run left there, writes the per-subject files, then summary.csv,
// summary.xlsx, failures.txt (ending with a line that says so when the batch was
// stopped), warnings.txt (the analysed files that do not look like a subject's
// result, one line each, in path order) and the group description; last it
// removes the files of the whole group that an earlier run wrote there and this
// one did not, so that the folder's tables and descriptions are of one run.
// options.outFolder must exist. Throws FileError when a file of the whole group
// cannot be written; no temporary file is left behind.
BatchOutcome RunBatch(const BatchInputs& inputs, const BatchOptions& options);

}  // namespace polvec::batch
