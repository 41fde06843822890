// The command line of the batch and what it tells the user on standard error;
// the group engine (src/batch) does the work and writes the files.

#include "cli/BatchCommand.h"

#include <QCoreApplication>
#include <filesystem>
#include <iostream>
#include <memory>

#include "analysis/NormSetJson.h"
#include "batch/BatchFiles.h"
#include "batch/BatchInputs.h"
#include "batch/BatchRun.h"
#include "batch/GroupReportFiles.h"
#include "batch/WorkerThreads.h"
#include "cli/BatchInterrupt.h"
#include "cli/BatchProgress.h"
#include "cli/CliCommands.h"
#include "model/CommandFailure.h"
#include "model/DataFile.h"
#include "model/FactorPairs.h"
#include "model/FileError.h"
#include "model/FileIdentity.h"
#include "model/Settings.h"
#include "model/SystemError.h"
#include "model/UserLocale.h"
#include "print/DrawnOutputs.h"

namespace polvec::cli {
namespace {

using batch::BatchFailure;
using batch::BatchOptions;
using batch::BatchOutcome;
using batch::BatchRenaming;

// More notes than this on standard error would bury the last lines; the files hold them all.
constexpr size_t kMaxNotes = batch::kRenamingsListed;

// A mistake on the batch's command line: "polvec-cli batch: ..." and exit code 2.
int Usage(const QString& message) { return UsageFail(message, "batch"); }

// The worker threads asked for (the number of cores by default); 0 for a malformed value.
unsigned ParseJobs(const Arguments& args) {
  if (!args.has("--jobs")) return batch::CoreCount();
  const std::string text = args.value("--jobs");
  // At most four digits are let through, so stoul can neither throw nor overflow. "12" gives 12,
  // while "", "-3", "2x" and "10000" give 0. A plain "0" also ends as 0, so the caller refuses it
  // with the same message.
  if (text.empty() || text.size() > 4 || text.find_first_not_of("0123456789") != std::string::npos) return 0;
  return static_cast<unsigned>(std::stoul(text));
}

// Reports renamings, failures, extra concept sheets and doubtful files, in that order. The
// individual lines are capped at kMaxNotes, while the totals count everything, so a long run still
// ends with readable sums.
void PrintNotes(const BatchOutcome& outcome, const std::filesystem::path& out) {
  for (size_t n = 0; n < outcome.renamed.size() && n < kMaxNotes; ++n) {
    const BatchRenaming& r = outcome.renamed[n];
    Say(QCoreApplication::translate(
            "polvec-cli", "%1: the code \"%2\" names an earlier subject's files; this subject's files are named \"%3\"")
            .arg(QString::fromStdString(r.path), QString::fromStdString(r.code), QString::fromStdString(r.stem)));
  }
  // The surplus comes from renamedCount and not from the size of the list, because the list may
  // hold fewer entries than were counted. Three renamings above the cap give "3 more subjects
  // renamed".
  if (outcome.renamedCount > kMaxNotes) {
    Say(QCoreApplication::translate("polvec-cli", "%1 more subjects renamed (column output_name of summary.csv)")
            .arg(outcome.renamedCount - kMaxNotes));
  }
  for (size_t n = 0; n < outcome.failures.size() && n < kMaxNotes; ++n) {
    Say(outcome.failures[n].path + ": " + outcome.failures[n].reason);
  }
  // One sheet or none needs no note. The last sheet's number equals the count, so 4 sheets are
  // announced as "Concepts 2" to "Concepts 4", and exactly 2 get the wording without a range.
  if (outcome.conceptSheets > 1) {
    const QString workbook = QString::fromStdString((out / "summary.xlsx").string());
    Say(outcome.conceptSheets > 2
            ? QCoreApplication::translate("polvec-cli",
                                          "%1: the concept rows exceed the 1,048,576 rows of a sheet; they continue on "
                                          "\"Concepts 2\" to \"Concepts %2\"")
                  .arg(workbook)
                  .arg(outcome.conceptSheets)
            : QCoreApplication::translate("polvec-cli",
                                          "%1: the concept rows exceed the 1,048,576 rows of a sheet; they continue on "
                                          "\"Concepts 2\"")
                  .arg(workbook));
  }
  // The total is failed plus analysed files: 3 failures beside 97 analysed read "3 of 100". Files
  // an interrupted batch never started are not in it.
  if (!outcome.failures.empty()) {
    Say(QCoreApplication::translate("polvec-cli", "%1 of %2 data files could not be analysed (listed in %3)")
            .arg(outcome.failures.size())
            .arg(outcome.failures.size() + outcome.analysed)
            .arg(QString::fromStdString((out / batch::kFailuresFileName).string())));
  }
  if (outcome.doubtful != 0) {
    // translate takes the number for %n as an int and picks the plural form by it, hence the
    // conversion. Doubtful files are set against the analysed ones, since they were read
    // successfully.
    const int doubtful = static_cast<int>(outcome.doubtful);
    Say(QCoreApplication::translate(
            "polvec-cli", "%n of %1 data files do not look like a subject's result (listed in %2)", nullptr, doubtful)
            .arg(outcome.analysed)
            .arg(QString::fromStdString((out / batch::kWarningsFileName).string())));
  }
}

// One line when fewer threads are started than asked for.
void SayWorkerCap(unsigned asked, unsigned workers, size_t files) {
  Say(QCoreApplication::translate("polvec-cli",
                                  "--jobs %1: %2 threads (at most one per data file, %3, and four per core, %4)")
          .arg(asked)
          .arg(workers)
          .arg(files)
          .arg(batch::MaxWorkerCount()));
}

// --out must name a folder; a data file of the batch named there is the worst case.
QString OutIsNotAFolder(const std::filesystem::path& out, const batch::BatchInputs& inputs) {
  // Returns an empty string when the name can serve as a folder. The error_code overloads keep a
  // path that cannot be examined from throwing here; such a path passes, and creating the folder
  // then reports the trouble.
  std::error_code ec;
  if (!std::filesystem::exists(out, ec) || std::filesystem::is_directory(out, ec)) return {};
  // The comparison goes by file identity instead of path text. When no identity can be had, the
  // general message below is used.
  if (const auto identity = IdentityOf(out); identity && inputs.holds(*identity)) {
    return QCoreApplication::translate("polvec-cli", "--out %1 is one of the data files; name a folder for the results")
        .arg(QString::fromStdString(out.string()));
  }
  return QCoreApplication::translate("polvec-cli", "--out %1 is a file; name a folder for the results")
      .arg(QString::fromStdString(out.string()));
}

// The norm set of --norms, read and checked before anything is written. Throws
// FileError naming the file. Null without --norms.
std::shared_ptr<const NormReference> ReadChosenNorms(const Arguments& args) {
  if (!args.has("--norms")) return nullptr;
  // Filled through a non-const pointer and returned as pointer to const, so whoever shares the
  // norm set during the run can read it but not change it.
  auto norms = std::make_shared<NormReference>();
  norms->File.FileName = args.value("--norms");
  norms->Set = ReadNormFile(norms->File.FileName, &norms->File.Checksum);
  return norms;
}

// The norm file is read first, but a folder's tables and group files are the
// batch's: one of their names would replace the norm file, or remove it as an
// earlier run's. Empty when it is none of them.
QString NormsAreAnOutput(const Arguments& args) {
  if (!args.has("--norms")) return {};
  const std::filesystem::path out = args.value("--out");
  // The names are checked whichever outputs were asked for: summary.xlsx counts even with
  // --no-xlsx, and the group files even without --group-report, because an earlier run's files may
  // be removed under those names too.
  std::vector<std::string> names = {batch::kSummaryFileName, "summary.xlsx", batch::kFailuresFileName,
                                    batch::kWarningsFileName};
  for (const std::string& name : batch::EveryGroupReportFileName()) names.push_back(name);
  for (const std::string& name : names) {
    if (IsSameFile(args.value("--norms"), out / name)) {
      return QCoreApplication::translate("polvec-cli",
                                         "--norms %1 is the batch's own %2 in --out; keep the norm file elsewhere")
          .arg(QString::fromStdString(args.value("--norms")), QString::fromStdString(name));
    }
  }
  return {};
}

}  // namespace

// Runs in two phases. The options are first checked against each other, and a mistake returns
// through Usage before the output folder is created. The lambda `run` then reads the norms and
// key, gathers the inputs, prepares the folder and starts the batch. The result is 0 when every
// started file was analysed, 1 when some failed, 2 for a usage mistake and 128 plus the signal
// number after an interrupt.
int RunBatchCommand(const Arguments& args) {
  if (args.positional.empty()) {
    return Usage(QCoreApplication::translate("polvec-cli", "name the data files or folders to analyse"));
  }
  if (!args.has("--out")) {
    return Usage(QCoreApplication::translate("polvec-cli", "--out DIR names the folder for the results"));
  }

  BatchOptions options;
  options.outFolder = args.value("--out");
  options.jobs = ParseJobs(args);
  // Zero is ParseJobs' mark for a value it could not accept, so it must be caught before the
  // number reaches WorkerCount.
  if (options.jobs == 0) {
    return Usage(QCoreApplication::translate("polvec-cli", "--jobs takes a number of threads from 1 to 9999"));
  }
  options.rtf = args.has("--rtf");
  if (args.has("--csv")) {
    const std::string csv = args.value("--csv");
    if (csv != "rfc" && csv != "excel") {
      return Usage(QCoreApplication::translate("polvec-cli", "--csv takes rfc (the default) or excel"));
    }
    options.csv = csv == "excel" ? batch::CsvKind::Excel : batch::CsvKind::Rfc;
  }
  options.xlsx = !args.has("--no-xlsx");
  const bool pdf = args.has("--pdf");
  const bool withCharts = args.has("--with-charts");
  if (withCharts && !pdf) return Usage(QCoreApplication::translate("polvec-cli", "--with-charts goes with --pdf"));
  if (args.has("--gif") && args.has("--chart")) {
    return Usage(QCoreApplication::translate("polvec-cli", "--gif and --chart both name the factor pair: give one"));
  }
  // The overview comes from --chart alone and is no factor pair, so it has to be recognised before
  // the value is parsed as one; otherwise it would be refused as a wrong pair.
  options.overview = args.value("--chart") == "overview";
  if (args.has("--gif") || (args.has("--chart") && !options.overview)) {
    const char* option = args.has("--gif") ? "--gif" : "--chart";
    options.chartPair = FactorPairOfDigits(args.value(option));
    // A pair of 0 means that none is chosen, here and in the later tests, so it can never be
    // accepted as a parsed value.
    if (options.chartPair == 0) {
      return Usage(QCoreApplication::translate("polvec-cli", "%1 takes the factor pair 12, 13 or 23")
                       .arg(QString::fromLatin1(option)));
    }
  }
  const bool groupReport = args.has("--group-report");
  if (args.has("--html") && !groupReport) {
    return Usage(QCoreApplication::translate("polvec-cli", "--html writes group.html and goes with --group-report"));
  }
  if (args.has("--chart-format")) {
    const auto format = ChartFileFormatNamed(args.value("--chart-format"));
    if (!format) return Usage(QCoreApplication::translate("polvec-cli", "--chart-format takes gif, png, svg or pdf"));
    // This test reads chartPair and overview, so the chart options must be parsed before the
    // format.
    if (options.chartPair == 0 && !options.overview) {
      return Usage(QCoreApplication::translate("polvec-cli", "--chart-format goes with --chart 12|13|23"));
    }
    options.chartFormat = *format;
  }
  // Text on the pictures and pages needs the GUI application CreateApplication makes for these options.
  if ((options.chartPair != 0 || options.overview || pdf) && !DrawingAvailable()) {
    return Usage(QCoreApplication::translate("polvec-cli", "charts and PDF reports are not available in this build"));
  }
  // The format is copied when the lambda is made, so chartFormat must have its final value by now;
  // changing it later would not reach the writers.
  options.writeChart = [format = options.chartFormat](const std::filesystem::path& path, int pair,
                                                      const SubjectAnalysis& analysis) {
    WriteFactorChartFile(path, format, pair, analysis, 1, batch::kBatchFileWrite);
  };
  // The separator is captured by reference because decimalSeparator is set further down, inside
  // `run`. A copy taken here would keep the value from before that. The reference stays valid
  // since `options` lives until this function returns.
  options.writeOverview = [format = options.chartFormat, &separator = options.decimalSeparator](
                              const std::filesystem::path& path, const SubjectAnalysis& analysis) {
    const OverviewPage page = BuildOverviewPage(analysis.Subject, analysis.Ratings, analysis.Results, separator);
    WriteOverviewFile(path, format, page, 1, batch::kBatchFileWrite);
  };
  // Without --pdf the callback is left unset.
  if (pdf)
    options.reportPdf = [withCharts](const SubjectAnalysis& analysis) {
      return SubjectReportPdf(analysis, withCharts);
    };
  // Refused before the norm file is read and before the output folder is touched.
  if (const QString clash = NormsAreAnOutput(args); !clash.isEmpty()) return Usage(clash);
  // The steps that can throw, such as reading the norms or making the folder, sit in this lambda
  // so that their exceptions pass through Guarded. It works on the local `options` by reference
  // and is called before they go out of scope.
  auto run = [&]() -> int {
    options.norms = ReadChosenNorms(args);
    // A key on the command line takes precedence, and the settings file is then not read for one.
    if (args.has("--key")) {
      options.key = args.value("--key");
      if (!IsValidDataFileKey(options.key)) {
        return Usage(QCoreApplication::translate("polvec-cli", "--key takes six lowercase Latin letters"));
      }
    } else {
      options.key = LoadDataFileKey(ProgramSettingsFile());
    }
    // From here a signal stops the batch instead of the process.
    BatchInterrupt interrupt;
    // The flag belongs to `interrupt`, which is declared outside the progress block so that it
    // outlasts RunBatch and can still be asked for its signal afterwards.
    options.stop = interrupt.stopFlag();
    // The inputs are collected before the folder is created, because the check of --out needs them
    // to tell a data file from some other file.
    const batch::BatchInputs inputs = batch::FindBatchInputs(args.positional);
    if (const QString notAFolder = OutIsNotAFolder(options.outFolder, inputs); !notAFolder.isEmpty()) {
      return Usage(notAFolder);
    }
    std::error_code ec;
    std::filesystem::create_directories(options.outFolder, ec);
    // Success is judged by the folder being there, not by create_directories, which returns false
    // for one that already exists. Its error code serves just to word the message.
    if (!std::filesystem::is_directory(options.outFolder)) {
      throw FileError(
          options.outFolder.string(),
          ec ? SystemErrorText(ec.value()) : QCoreApplication::translate("polvec-cli", "not a folder").toStdString());
    }
    options.decimalSeparator = UserDecimalSeparator();

    if (inputs.empty()) Say(QCoreApplication::translate("polvec-cli", "no data files (*.cry) found"));
    const unsigned workers = batch::WorkerCount(options.jobs, inputs.size());
    // Only an explicit --jobs earns the line; a default cut down to fit is not mentioned. By the
    // limits named in the message, --jobs 8 with 3 files cannot start more than 3 threads.
    if (args.has("--jobs") && workers < options.jobs && !inputs.empty())
      SayWorkerCap(options.jobs, workers, inputs.size());
    // Overwritten after the message, which still needs the number asked for.
    options.jobs = workers;
    // Taken once, so that the group report's run data and the header of its PDF show the same
    // start time.
    const std::string started = UserShortDate() + " " + UserLongTime();
    batch::GroupReportFormats formats{true, args.has("--html"), {}};
    if (pdf) {
      // The lambda refers to `started` and `options`, both of which outlive the RunBatch call
      // below.
      formats.pdf = [&](const FormattedReport& report, const GroupDescription& group) {
        return GroupReportPdf(report, group, "Описание группы испытуемых", started, options.decimalSeparator);
      };
    }
    // The formats prepared above have an effect only when a group report is requested.
    if (groupReport) options.groupReport = batch::GroupReportRequest{GroupRun{args.positional, started}, formats};
    BatchOutcome outcome;
    {
      BatchProgress progress(inputs.size(), BatchProgress::StandardErrorIsTerminal());
      // The callback holds a reference to `progress`, which ends with this block, so fileDone must
      // not be called after it.
      options.fileDone = [&progress] { progress.fileDone(); };
      outcome = batch::RunBatch(inputs, options);
    }  // the bar is gone before the notes
    // A folder in use and a refusal are answered before the notes, with the usage exit code, since
    // the user has to choose another --out.
    if (outcome.folderInUse) {
      return Usage(QCoreApplication::translate("polvec-cli",
                                               "another batch is writing into %1; choose another --out, or "
                                               "start this one when that one is done")
                       .arg(QString::fromStdString(options.outFolder.string())));
    }
    if (outcome.refusal) {
      const QString output = QString::fromStdString(outcome.refusal->output);
      const QString input = QString::fromStdString(outcome.refusal->input);
      // Equal strings get the short wording. When they differ, the same file is reached under two
      // names, and both are shown so that the user can see why.
      return Usage(output == input
                       ? QCoreApplication::translate("polvec-cli",
                                                     "%1 is one of the data files, and the batch would "
                                                     "overwrite it; choose another --out")
                             .arg(output)
                       : QCoreApplication::translate("polvec-cli",
                                                     "%1 is the data file %2, and the batch would overwrite "
                                                     "it; choose another --out")
                             .arg(output, input));
    }
    // The notes come before the signal is looked at, so an interrupted batch still reports what it
    // found up to then.
    PrintNotes(outcome, options.outFolder);
    // An interrupt outranks failures: the exit code names the signal even when some files could
    // not be analysed.
    if (const int signal = interrupt.signal(); signal != 0) {
      Say(batch::InterruptedLine(outcome.notStarted, inputs.size()));
      return 128 + signal;  // 130 for SIGINT, 143 for SIGTERM, as a shell reports them
    }
    // Failures alone make the result 1; renamed and doubtful subjects are reported but leave it at
    // 0.
    return outcome.failures.empty() ? 0 : 1;
  };
  return Guarded(run);
}

}  // namespace polvec::cli
