// polvec-cli compare: two results side by side, with nothing written but the
// report itself (no distance files: the comparison is not an analysis of either).

#include "cli/CompareCommand.h"

#include "analysis/ComparisonReport.h"
#include "analysis/NormReport.h"
#include "analysis/NormSetJson.h"
#include "chart/GifWriter.h"
#include "chart/OverviewRenderer.h"
#include "chart/ShiftChartRenderer.h"
#include "cli/ChartExport.h"
#include "model/DataFile.h"
#include "model/MessageText.h"
#include "model/UserLocale.h"
#include "report/ReportMarkup.h"
#include "report/ReportWriters.h"

namespace polvec::cli {
namespace {

// Every option of compare that names a file to write.
constexpr std::initializer_list<const char*> kOutputOptions = {"--output", "--gif", "--png", "--svg", "--pdf"};

struct LoadedResult {
  SubjectInfo subject;
  RatingMatrix ratings;
};

// Called within Guarded, where a file or input error thrown on the way becomes one line and exit
// code 1.
LoadedResult Load(const std::string& path, const std::string& key) {
  LoadedResult result;
  ApplyDataFile(LoadDataFile(path, key), result.subject, result.ratings);
  return result;
}

// The comparison in the requested form.
// With --norms, the report ends with both subjects read against the norm set.
struct ChosenNorms {
  NormSet set;
  NormFileInfo file;
};

// JSON is made straight from the figures and leaves before any report lines exist. The other forms
// share one list of lines, with the norm section appended after the comparison. Marked has to
// return before ApplyReportMarkup, because it writes the lines with their marks still in them.
// Plain text is what remains at the end; Pdf does not get this far, as RunCompareCommand refuses
// it.
std::string ComparisonText(ReportFormat format, const LoadedResult& a, const LoadedResult& b,
                           const ComparisonFigures& figures, const std::optional<ChosenNorms>& norms,
                           const Arguments& args) {
  if (format == ReportFormat::Json) {
    return ComparisonJson({a.subject, args.positional[0]}, {b.subject, args.positional[1]}, figures);
  }
  ReportLines report;
  AppendComparisonReport(a.subject, b.subject, figures, UserDecimalSeparator(), report);
  if (norms) {
    AppendNormComparisonOfTwo(a.subject, b.subject, figures, norms->set, norms->file, UserDecimalSeparator(), report);
  }
  if (format == ReportFormat::Marked) return WriteMarkedReport(report);
  const FormattedReport formatted = ApplyReportMarkup(report);
  if (format == ReportFormat::Rtf) return WriteRtfReport(formatted);
  if (format == ReportFormat::Html) return WriteHtmlReport(formatted);
  return WritePlainReport(formatted);
}

}  // namespace

// Checks the command line first, returning 2 before either data file is loaded, and then does the
// work inside Guarded, where failures give 1.
int RunCompareCommand(const Arguments& args) {
  // The parser stops a third file but lets one or none through, so the minimum is held here; the
  // code below relies on positional[0] and positional[1].
  if (args.positional.size() != 2) {
    return UsageFail(QCoreApplication::translate("polvec-cli", "compare takes two data files, A and B"));
  }
  const std::string formatName = args.value("--format", "text");
  const std::optional<ReportFormat> format = ReportFormatNamed(formatName);
  // "pdf" is a known format name, so it needs its own test. The option --pdf is another matter: it
  // names a chart file.
  if (!format || *format == ReportFormat::Pdf) {
    return UsageFail(
        QCoreApplication::translate("polvec-cli", "unknown --format \"%1\" (text, marked, rtf, html or json)")
            .arg(QString::fromStdString(Cut(formatName))));
  }
  ChartRequest charts;
  if (!ChartRequestOfArguments(args, charts)) return 2;
  // Each of the two inputs is held against the whole of kOutputOptions, and the norm file below
  // likewise, as it is an input too. A new option that names an output belongs in that list, or
  // these checks pass over it.
  for (const std::string& input : args.positional) {
    if (!OutputsSpareTheInput(input, kOutputOptions, args)) return 2;
  }
  if (!OutputsAreDistinct(kOutputOptions, args)) return 2;
  if (args.has("--norms") && !OutputsSpareTheInput(args.value("--norms"), kOutputOptions, args)) return 2;
  return Guarded([&] {
    // One key serves both files.
    const std::string key = DataFileKey(args);
    const LoadedResult a = Load(args.positional[0], key);
    const LoadedResult b = Load(args.positional[1], key);
    // Computed once per subject and used twice: for the comparison, and for the scores that the
    // shift chart plots.
    const ResultFigures fa = ComputeResultFigures(a.ratings), fb = ComputeResultFigures(b.ratings);
    const ComparisonFigures figures = CompareResults(fa, fb);
    std::optional<ChosenNorms> norms;
    if (args.has("--norms")) {
      // The optional must hold an object before its fields can be filled. The norm file is read
      // ahead of any chart or report, so an unreadable one ends the command with nothing written.
      // The read also fills in the checksum that goes with the file name into the report.
      norms.emplace();
      norms->file.FileName = args.value("--norms");
      norms->set = ReadNormFile(norms->file.FileName, &norms->file.Checksum);
    }
    if (charts.pair > 0) {
      ShiftChart chart;
      chart.setSubjectLine(ShiftChartSubjectLine(a.subject, b.subject));
      chart.plot(charts.pair, fa.Results.NormalizedScores, fb.Results.NormalizedScores, figures.MostMoved);
      // The chart is handed over as a function that paints at whatever size it is given, so
      // nothing here depends on the file format.
      WriteRequestedCharts(charts,
                           [&](QPainter& painter, const QSize& size) { PaintShiftChart(painter, size, chart); });
    }
    if (charts.overview) {
      const OverviewPage page =
          BuildComparisonOverview(a.subject, a.ratings, b.subject, b.ratings, UserDecimalSeparator());
      WriteRequestedCharts(charts,
                           [&](QPainter& painter, const QSize& size) { PaintOverviewPage(painter, size, page); });
    }
    // The report comes after the charts, so an exception thrown while drawing leaves it unwritten.
    const int written = EmitText(args, ComparisonText(*format, a, b, figures, norms, args));
    // As analyze does: the comparison is written, and each file that does not
    // look like a subject's result is named with what was seen.
    if (written == 0) {
      WarnIfDoubtful(args.positional[0], a.subject, a.ratings);
      WarnIfDoubtful(args.positional[1], b.subject, b.ratings);
    }
    // The warnings above do not change the exit code: a doubtful file still gives 0 once the
    // report is out.
    return written;
  });
}

}  // namespace polvec::cli
