#pragma once
// The batch itself: load every data file, name every subject's outputs, analyse
// the subjects on several threads and collect the group's table. Whatever the
// number of threads, the outputs are the same bytes: work is handed out by
// index, and everything that depends on order is decided by path order alone.
// The command-line tool and the window both run a group through here.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "DataCommands.h"

namespace polvec::batch {

struct BatchOptions {
  std::filesystem::path outFolder;
  std::string key;                      // the data file key
  unsigned jobs = 1;                    // worker threads
  std::string decimalSeparator = ".";  // for the RTF reports; the other outputs always use "."
  bool rtf = false;                     // also write each subject's report
  int chartPair = 0;                    // 1, 2 or 3: also write the chart of that factor pair
  std::string chartSuffix = ".gif";     // the chart file's suffix: the format writeChart draws
  // Draws the chart of `pair` for the subject into `path`, atomically; throws
  // FileError. Drawing needs Qt Gui, which the engine itself does not link.
  std::function<void(const std::filesystem::path& path, int pair, const SubjectAnalysis&)> writeChart;
  // When set, each subject's report is also written as PDF: these bytes.
  // Throws FileError or InputError. Also drawn with Qt Gui.
  std::function<std::string(const SubjectAnalysis&)> reportPdf;
  // Called from the worker threads once per data file, done or failed.
  std::function<void()> fileDone;
  // Called from the worker threads for every subject analysed and written, with
  // its index in path order: for a front that adds the group up.
  std::function<void(size_t index, const SubjectAnalysis&)> subjectAnalysed;
};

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

struct BatchOutcome {
  size_t analysed = 0;
  std::vector<BatchFailure> failures;   // in path order
  std::vector<BatchRenaming> renamed;   // in path order
};

// `inputs` sorted by path (FindBatchInputs). Writes the per-subject files into
// options.outFolder, which must exist, then summary.csv and failures.txt.
// Throws FileError when a file of the whole group cannot be written.
BatchOutcome RunBatch(const std::vector<std::string>& inputs, const BatchOptions& options);

}  // namespace polvec::batch
