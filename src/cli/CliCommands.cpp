#include "CliCommands.h"

#include <QCoreApplication>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

#include "AtomicFile.h"
#include "ChartExport.h"
#include "DataCommands.h"
#include "DataFile.h"
#include "DistanceFile.h"
#include "FileError.h"
#include "InputError.h"
#include "SystemError.h"
#include "RandomRatings.h"
#include "ReportPdf.h"
#include "ReportWriters.h"
#include "Settings.h"
#include "UserLocale.h"

namespace polvec::cli {
namespace {

// Options that take a value; everything else starting with "--" is a flag.
const char* const kValueOptions[] = {"--key", "--format", "--output", "--results", "--seed", "--input",
                                     "--chart", "--gif", "--png", "--svg", "--pdf", "--scale", "--chart-format",
                                     "--out", "--jobs", "--csv"};

std::filesystem::path AppFolder() {
  return std::filesystem::path(QCoreApplication::applicationDirPath().toStdString());
}

AnalysisSettings Settings() {
  AnalysisSettings settings;
  settings.DecimalSeparator = UserDecimalSeparator();
  return settings;
}

// The distance file goes to --results, else to Results beside the program.
void WriteDistanceFileOf(const Arguments& args, const SubjectAnalysis& analysis) {
  WriteDistanceFileInto(args.has("--results") ? std::filesystem::path(args.value("--results")) : AppFolder() / "Results",
                        analysis);
}

// A bad --format is refused before anything is analysed or written.
bool KnownReportFormat(const Arguments& args) {
  const std::string format = args.value("--format", "text");
  if (args.has("--with-charts") && format != "pdf") {
    std::cerr << "polvec-cli: " << QCoreApplication::translate("polvec-cli", "--with-charts goes with --format pdf").toStdString() << '\n';
    return false;
  }
  if (format == "text" || format == "marked" || format == "rtf" || format == "html" || format == "pdf") return true;
  std::cerr << "polvec-cli: " << QCoreApplication::translate("polvec-cli", "unknown --format \"%1\" (text, marked, rtf, html or pdf)").arg(QString::fromStdString(format)).toStdString() << '\n';
  return false;
}

// The HTML page's title: the subject's code and full name.
std::string SubjectTitle(const SubjectInfo& subject) {
  if (subject.Code.empty() || subject.FullName.empty()) return subject.Code + subject.FullName;
  return subject.Code + " " + subject.FullName;
}

// Writes the report in the chosen form to standard output or --output.
int EmitReport(const Arguments& args, const SubjectAnalysis& analysis) {
  const std::string format = args.value("--format", "text");
  std::string text;
  if (format == "text") {
    text = WritePlainReport(analysis.Formatted);
  } else if (format == "marked") {
    text = WriteMarkedReport(analysis.Report);
  } else if (format == "rtf") {
    text = WriteRtfReport(analysis.Formatted);
  } else if (format == "pdf") {
    PrintedReport printed = PrintedReportOf(analysis.Subject);
    if (args.has("--with-charts")) {
      printed.appendedPages = FactorPlanePages(ChartSubjectLine(analysis.Subject), analysis.Results.NormalizedScores);
    }
    const QByteArray pdf = RenderReportPdf(analysis.Formatted, printed);
    if (pdf.isEmpty()) return Fail(QCoreApplication::translate("polvec-cli", "the PDF pages could not be drawn").toStdString());
    text.assign(pdf.constData(), static_cast<size_t>(pdf.size()));
  } else {
    HtmlOptions html;
    html.title = SubjectTitle(analysis.Subject);
    text = WriteHtmlReport(analysis.Formatted, html);
  }
  return EmitText(args, text);
}

}  // namespace

int Fail(const std::string& message) {
  std::cerr << "polvec-cli: " << message << '\n';
  return 1;
}

std::string DataFileKey(const Arguments& args) {
  if (args.has("--key")) {
    const std::string key = args.value("--key");
    RequireValidDataFileKey(key);
    return key;
  }
  return LoadDataFileKey(AppFolder() / "polvec.ini");
}

int EmitText(const Arguments& args, const std::string& text) {
  if (args.has("--output")) {
    WriteFileAtomically(args.value("--output"), text);
  } else {
    // A large report bypasses the stream's buffer, so a failed write shows only in
    // fwrite's count: fflush of the then empty buffer succeeds.
    errno = 0;
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    if (!written || std::fflush(stdout) != 0) {
      return Fail(QCoreApplication::translate("polvec-cli", "standard output: %1").arg(QString::fromStdString(errno ? SystemErrorText(errno) : QCoreApplication::translate("polvec-cli", "write failed").toStdString())).toStdString());
    }
  }
  return 0;
}

std::string ParseArguments(int argc, char** argv, int first, Arguments& out, const std::vector<std::string>& flags) {
  for (int i = first; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--", 0) != 0 || arg == "--") {
      out.positional.push_back(arg);
      continue;
    }
    bool takesValue = false;
    for (const char* name : kValueOptions) takesValue = takesValue || arg == name;
    for (const std::string& name : flags) takesValue = takesValue && arg != name;
    if (!takesValue) {
      out.options[arg] = "";
      continue;
    }
    if (i + 1 >= argc) return "option " + arg + " needs a value";
    out.options[arg] = argv[++i];
  }
  return {};
}

int RunAnalyzeCommand(const Arguments& args) {
  if (args.positional.size() != 1) {
    std::cerr << "polvec-cli: " << QCoreApplication::translate("polvec-cli", "analyze takes one data file").toStdString() << '\n';
    return 2;
  }
  ChartRequest charts;
  if (!ChartRequestOfArguments(args, charts) || !KnownReportFormat(args)) return 2;
  return Guarded([&] {
    const std::string key = DataFileKey(args);
    const DataFileText file = LoadDataFile(args.positional[0], key);
    SubjectAnalysis analysis;
    AnalyzeDataFile(file, Settings(), analysis);
    WriteDistanceFileOf(args, analysis);
    ExportCharts(charts, analysis);
    return EmitReport(args, analysis);
  });
}

int RunRandomCommand(const Arguments& args) {
  ChartRequest charts;
  if (!ChartRequestOfArguments(args, charts) || !KnownReportFormat(args)) return 2;
  return Guarded([&] {
    RatingMatrix ratings;
    if (args.has("--seed")) {
      const std::string text = args.value("--seed");
      size_t used = 0;
      unsigned long long seed = 0;
      try {
        seed = std::stoull(text, &used);
      } catch (const std::exception&) {
        used = 0;
      }
      if (used != text.size() || text.empty()) throw InputError(QCoreApplication::translate("polvec-cli", "--seed takes a whole number, not \"%1\"").arg(QString::fromStdString(text)).toStdString());
      GenerateRandomRatings(ratings, seed);
    } else {
      GenerateRandomRatings(ratings);
    }
    SubjectAnalysis analysis;
    AnalyzeRandomRatings(ratings, UserShortDate(), UserLongTime(), Settings(), analysis);
    WriteDistanceFileOf(args, analysis);
    ExportCharts(charts, analysis);
    return EmitReport(args, analysis);
  });
}

// The description: nine header lines (date, code, full name, three label and
// value pairs), then 32 rows of 18 ratings separated by blanks, tabs, commas or
// semicolons; blank lines between the rows are skipped. There are no comment
// lines: a header text may begin with "#" like any other character.
int RunWriteCryCommand(const Arguments& args) {
  if (!args.has("--input") || !args.has("--output")) {
    std::cerr << "polvec-cli: " << QCoreApplication::translate("polvec-cli", "write-cry needs --input DESCRIPTION and --output FILE.cry").toStdString() << '\n';
    return 2;
  }
  return Guarded([&] {
    const std::string input = args.value("--input");
    std::ifstream in(input, std::ios::binary);
    if (!in) throw FileError(input, SystemErrorText(errno ? errno : ENOENT));
    DataFileContent content;
    std::string line;
    size_t header = 0;
    int row = 0;
    int lineNumber = 0;
    while (std::getline(in, line)) {
      ++lineNumber;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (header < kHeaderLineCount) {
        content.Header[header++] = line;
        continue;
      }
      if (line.find_first_not_of(" \t") == std::string::npos) continue;
      if (row == kConceptCount) throw InputError(QCoreApplication::translate("polvec-cli", "%1: more than 32 rating rows").arg(QString::fromStdString(input)).toStdString());
      for (char& c : line) {
        if (c == ',' || c == ';' || c == '\t') c = ' ';
      }
      std::istringstream fields(line);
      int k = 0;
      std::string field;
      while (fields >> field) {
        size_t used = 0;
        int v = -1;
        try {
          v = std::stoi(field, &used);
        } catch (const std::exception&) {
          used = 0;
        }
        if (used != field.size() || v < 0 || v > 99) {
          throw InputError(QCoreApplication::translate("polvec-cli", "%1:%2: \"%3\" is not a rating 0..99").arg(QString::fromStdString(input)).arg(lineNumber).arg(QString::fromStdString(field)).toStdString());
        }
        if (++k > kScaleCount) break;
        content.Ratings.set(row + 1, k, static_cast<uint8_t>(v));
      }
      if (k != kScaleCount) {
        throw InputError(QCoreApplication::translate("polvec-cli", "%1:%2: a rating row needs 18 ratings").arg(QString::fromStdString(input)).arg(lineNumber).toStdString());
      }
      ++row;
    }
    if (header < kHeaderLineCount || row < kConceptCount) {
      throw InputError(QCoreApplication::translate("polvec-cli", "%1: a description needs 9 header lines and 32 rating rows").arg(QString::fromStdString(input)).toStdString());
    }
    WriteFileAtomically(args.value("--output"), BuildDataFileBytes(content, DataFileKey(args)));
    return 0;
  });
}

}  // namespace polvec::cli
