#include "cli/CliCommands.h"

#include <QCoreApplication>

#include "analysis/DataCommands.h"
#include "analysis/DistanceFile.h"
#include "analysis/NormReport.h"
#include "analysis/NormSetJson.h"
#include "cli/ChartExport.h"
#include "model/AtomicFile.h"
#include "model/DataChecks.h"
#include "model/DataFile.h"
#include "model/FileError.h"
#include "model/FileIdentity.h"
#include "model/FsPath.h"
#include "model/InputError.h"
#include "model/MessageText.h"
#include "model/ProgramFolders.h"
#include "model/RandomRatings.h"
#include "model/Settings.h"
#include "model/SystemError.h"
#include "model/UserLocale.h"
#include "print/DrawnOutputs.h"
#include "print/ReportPdf.h"
#include "report/ReportWriters.h"

namespace polvec::cli {
namespace {

// Every option of analyze and random that names a file to write.
constexpr std::initializer_list<const char*> kOutputOptions = {"--output", "--gif", "--png",
                                                               "--svg",    "--pdf", "--json"};

std::filesystem::path AppFolder() { return FsPath(QCoreApplication::applicationDirPath()); }

AnalysisSettings Settings() {
  AnalysisSettings settings;
  settings.DecimalSeparator = UserDecimalSeparator();
  return settings;
}

// The distance file goes to --results, else to the Results folder of polvec.ini
// or beside the program.
std::filesystem::path ResultsFolder(const Arguments& args) {
  if (args.has("--results")) return args.value("--results");
  return LoadProgramFolders(AppFolder()).Results;
}

// The folders of polvec.ini are made on first use, and so is the Results folder
// written to, --results or the one beside the program.
void PrepareResultsFolder(const Arguments& args) {
  if (!args.has("--results")) PrepareProgramFolders(LoadProgramFolders(AppFolder()), AppFolder());
  MakeFolderOnFirstUse(ResultsFolder(args));
}

// With --norms, the section comparing the subject with that norm set after the
// report's last section. Throws FileError or InputError for a norm file that
// cannot be used, before anything is written.
void AppendChosenNorms(const Arguments& args, SubjectAnalysis& analysis) {
  if (!args.has("--norms")) return;
  NormFileInfo file;
  file.FileName = args.value("--norms");
  const NormSet set = ReadNormFile(file.FileName, &file.Checksum);
  AppendNormComparison(set, file, Settings(), analysis);
}

// The report format of analyze and random (text unless --format names one);
// nothing when it is malformed, after the reason. Refused before anything is
// analysed or written.
std::optional<ReportFormat> RequestedReportFormat(const Arguments& args) {
  const std::string name = args.value("--format", "text");
  const std::optional<ReportFormat> format = ReportFormatNamed(name);
  if (args.has("--with-charts") && format != ReportFormat::Pdf) {
    UsageFail(QCoreApplication::translate("polvec-cli", "--with-charts goes with --format pdf"));
    return std::nullopt;
  }
  if (args.has("--with-overview") && format != ReportFormat::Pdf) {
    UsageFail(QCoreApplication::translate("polvec-cli", "--with-overview goes with --format pdf"));
    return std::nullopt;
  }
  if (!format || *format == ReportFormat::Json) {
    UsageFail(QCoreApplication::translate("polvec-cli", "unknown --format \"%1\" (text, marked, rtf, html or pdf)")
                  .arg(QString::fromStdString(Cut(name))));
    return std::nullopt;
  }
  return format;
}

// The HTML page's title: the subject's code and full name.
std::string SubjectTitle(const SubjectInfo& subject) {
  if (subject.Code.empty() || subject.FullName.empty()) return subject.Code + subject.FullName;
  return subject.Code + " " + subject.FullName;
}

// Writes the report in the chosen form to standard output or --output.
int EmitReport(const Arguments& args, ReportFormat format, const SubjectAnalysis& analysis) {
  std::string text;
  switch (format) {
    case ReportFormat::Marked: text = WriteMarkedReport(analysis.Report); break;
    case ReportFormat::Rtf: text = WriteRtfReport(analysis.Formatted); break;
    case ReportFormat::Html: {
      HtmlOptions html;
      html.title = SubjectTitle(analysis.Subject);
      text = WriteHtmlReport(analysis.Formatted, html);
      break;
    }
    case ReportFormat::Pdf: {
      std::optional<OverviewPage> overview;
      if (args.has("--with-overview")) overview = OverviewOf(analysis);
      const QByteArray pdf =
          RenderReportPdf(analysis.Formatted,
                          PrintedSubjectReport(analysis, args.has("--with-charts"), overview ? &*overview : nullptr));
      if (pdf.isEmpty()) return Fail(QCoreApplication::translate("polvec-cli", "the PDF pages could not be drawn"));
      text.assign(pdf.constData(), static_cast<size_t>(pdf.size()));
      break;
    }
    case ReportFormat::Text:
    case ReportFormat::Json:  // refused for a subject's report
      text = WritePlainReport(analysis.Formatted);
      break;
  }
  return EmitText(args, text);
}

// Decimal digits only, no sign or blank, at most 2^64 - 1: stoull would take
// " 7", "+7" and "-1" (as 2^64 - 1).
bool ParseSeed(const std::string& text, uint64_t& seed) {
  if (text.empty() || text.size() > 20 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  seed = 0;
  for (char c : text) {
    const uint64_t digit = static_cast<uint64_t>(c - '0');
    if (seed > (UINT64_MAX - digit) / 10) return false;
    seed = seed * 10 + digit;
  }
  return true;
}

}  // namespace

std::string DataFileKey(const Arguments& args) {
  if (args.has("--key")) {
    const std::string key = args.value("--key");
    RequireValidDataFileKey(key);
    return key;
  }
  return LoadDataFileKey(ProgramSettingsFile());
}

std::filesystem::path ProgramSettingsFile() { return SettingsFileIn(AppFolder()); }

bool OutputsSpareTheInput(const std::string& input, std::initializer_list<const char*> outputs, const Arguments& args) {
  for (const char* option : outputs) {
    if (args.has(option) && IsSameFile(input, args.value(option))) {
      Say(QCoreApplication::translate("polvec-cli", "%1 %2 is the input file %3 itself; it is not overwritten")
              .arg(QString::fromLatin1(option), QString::fromStdString(ShownFileName(args.value(option))),
                   QString::fromStdString(ShownFileName(input))));
      return false;
    }
  }
  return true;
}

namespace {

// The names of this process's standard output.
bool IsStandardOutput(const std::string& name) {
  return name == "-" || name == "/dev/stdout" || name == "/dev/fd/1" || name == "/proc/self/fd/1";
}

}  // namespace

bool OutputsAreDistinct(std::initializer_list<const char*> outputs, const Arguments& args,
                        const std::optional<std::filesystem::path>& distanceFile) {
  struct Output {
    std::string option, file;
  };
  std::vector<Output> named;
  for (const char* option : outputs) {
    if (args.has(option)) {
      named.push_back({option, args.value(option)});
    } else if (std::string_view(option) == "--output") {
      named.push_back({option, "-"});  // the report goes to standard output
    }
  }
  if (distanceFile) {
    named.push_back(
        {QCoreApplication::translate("polvec-cli", "the distance file").toStdString(), distanceFile->string()});
  }
  for (size_t i = 0; i < named.size(); ++i) {
    for (size_t j = i + 1; j < named.size(); ++j) {
      const std::string& a = named[i].file;
      const std::string& b = named[j].file;
      // A device or a FIFO takes every output given to it, in turn; standard
      // output takes one, or the bytes of two files would be mixed in one stream.
      const bool bothStandard = IsStandardOutput(a) && IsStandardOutput(b);
      if (!bothStandard && (IsWrittenInPlace(a) || IsWrittenInPlace(b) || !NameOneFile(a, b))) continue;
      const QString where = bothStandard ? QCoreApplication::translate("polvec-cli", "standard output")
                                         : QString::fromStdString(ShownFileName(b));
      Say(QCoreApplication::translate("polvec-cli", "%1 and %2 name one file, %3; one would replace the other")
              .arg(QString::fromStdString(named[i].option), QString::fromStdString(named[j].option), where));
      return false;
    }
  }
  return true;
}

void WarnIfDoubtful(const std::string& path, const SubjectInfo& subject, const RatingMatrix& ratings) {
  const std::string doubt = DataFileWarning(CheckDataFile(subject, ratings));
  if (!doubt.empty()) Say(path + ": " + doubt);
}

int EmitText(const Arguments& args, const std::string& text) {
  if (!args.has("--output")) return WriteStandardOutput(text);
  WriteFileAtomically(args.value("--output"), text, kUserNamedOutput);
  return 0;
}

int RunAnalyzeCommand(const Arguments& args) {
  if (args.positional.size() != 1) {
    return UsageFail(QCoreApplication::translate("polvec-cli", "analyze takes one data file"));
  }
  ChartRequest charts;
  if (!ChartRequestOfArguments(args, charts)) return 2;
  const std::optional<ReportFormat> format = RequestedReportFormat(args);
  if (!format) return 2;
  if (!OutputsSpareTheInput(args.positional[0], kOutputOptions, args) || !OutputsAreDistinct(kOutputOptions, args)) {
    return 2;
  }
  if (args.has("--norms") && !OutputsSpareTheInput(args.value("--norms"), kOutputOptions, args)) return 2;
  return Guarded([&] {
    const std::string key = DataFileKey(args);
    const DataFileText file = LoadDataFile(args.positional[0], key);
    SubjectAnalysis analysis;
    AnalyzeDataFile(file, Settings(), analysis);
    AppendChosenNorms(args, analysis);
    const std::filesystem::path results = ResultsFolder(args);
    if (!OutputsAreDistinct(kOutputOptions, args, DistanceFilePathIn(results, analysis.Subject))) return 2;
    PrepareResultsFolder(args);
    WriteDistanceFileInto(results, analysis, args.positional[0]);
    ExportCharts(charts, analysis);
    const int written = EmitReport(args, *format, analysis);
    if (written == 0) WarnIfDoubtful(args.positional[0], analysis.Subject, analysis.Ratings);
    return written;
  });
}

int RunRandomCommand(const Arguments& args) {
  ChartRequest charts;
  if (!ChartRequestOfArguments(args, charts)) return 2;
  const std::optional<ReportFormat> format = RequestedReportFormat(args);
  if (!format) return 2;
  uint64_t seed = 0;
  if (args.has("--seed") && !ParseSeed(args.value("--seed"), seed)) {
    return UsageFail(QCoreApplication::translate(
                         "polvec-cli", "--seed takes a whole number from 0 to 18446744073709551615 in decimal, not %1")
                         .arg(QString::fromStdString(Quoted(args.value("--seed")))));
  }
  if (!OutputsAreDistinct(kOutputOptions, args)) return 2;
  return Guarded([&] {
    RatingMatrix ratings;
    if (args.has("--seed")) {
      GenerateRandomRatings(ratings, seed);
    } else {
      GenerateRandomRatings(ratings);
    }
    SubjectAnalysis analysis;
    AnalyzeRandomRatings(ratings, UserShortDate(), UserLongTime(), Settings(), analysis);
    const std::filesystem::path results = ResultsFolder(args);
    if (!OutputsAreDistinct(kOutputOptions, args, DistanceFilePathIn(results, analysis.Subject))) return 2;
    PrepareResultsFolder(args);
    WriteDistanceFileInto(results, analysis);
    ExportCharts(charts, analysis);
    return EmitReport(args, *format, analysis);
  });
}

}  // namespace polvec::cli
