/*
 * Turns the chart options of the command line into picture files of an analysed subject. Whether
 * Qt gets its drawing application is decided first, from the raw arguments, because the
 * environment it reads must be set before it is constructed. Later the parsed options are checked
 * as a set into a ChartRequest, and the export step paints either a factor chart or the overview
 * page into each file that request names.
 */
#include "cli/ChartExport.h"

#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <QGuiApplication>
#include <string_view>

#include "chart/ChartRenderer.h"
#include "chart/OverviewRenderer.h"
#include "model/FactorPairs.h"
#include "model/MessageText.h"
#include "model/UserLocale.h"
#include "print/DrawnOutputs.h"

namespace polvec::cli {

namespace {

// Cron jobs and services run without a session's runtime folder; Qt then warns
// on standard error, which scripts read as a failure line. Give it a private one.
void ProvideRuntimeFolder() {
  // A value already set is kept. Otherwise the folder carries the user id, as in runtime-1000, so
  // that users sharing one temporary folder get separate ones.
  if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) return;
  const QString folder = QDir::tempPath() + QStringLiteral("/runtime-") + QString::number(::getuid());
  if (!QDir().mkpath(folder)) return;
  // mkpath also succeeds when the folder already exists, so its owner has to be checked before it
  // is used.
  const QFileInfo info(folder);
  if (info.ownerId() != ::getuid()) return;  // someone else's: leave the choice, and the warning, to Qt
  QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder));
}

// The options whose output is drawn: chart pictures and PDF reports. Read from
// the raw command line, before the application that Qt's own options go to exists.
bool DrawsOnPaper(int argc, char** argv) {
  // --json needs no entry: it is accepted only together with --chart overview, and --chart is
  // listed.
  static const char* const kDrawing[] = {"--chart", "--gif", "--png", "--svg", "--pdf", "--chart-format"};
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const std::string_view name = arg.substr(0, arg.find('='));  // --name=value is --name value
    for (const char* option : kDrawing) {
      if (name == option) return true;
    }
    // "--format pdf" looks at the next argument, if there is one; "--format=pdf" takes the text
    // after the equals sign, which must be there when name matches but arg does not.
    const bool pdf = arg == "--format"    ? i + 1 < argc && ReportFormatNamed(argv[i + 1]) == ReportFormat::Pdf
                     : name == "--format" ? ReportFormatNamed(arg.substr(name.size() + 1)) == ReportFormat::Pdf
                                          : false;
    if (pdf) return true;
  }
  return false;
}

}  // namespace

// Qt keeps the reference to argc, so argc and argv must stay valid for as long as the returned
// application lives.
std::unique_ptr<QCoreApplication> CreateApplication(int& argc, char** argv) {
  if (!DrawsOnPaper(argc, argv)) return std::make_unique<QCoreApplication>(argc, argv);
  // Pictures and pages only: no display is needed or wanted, whatever the session offers.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  ProvideRuntimeFolder();
  return std::make_unique<QGuiApplication>(argc, argv);
}

// On false the request may be partly filled, and the callers stop there with exit code 2.
bool ChartRequestOfArguments(const Arguments& args, ChartRequest& request) {
  request.gif = args.value("--gif");
  request.png = args.value("--png");
  request.svg = args.value("--svg");
  request.pdf = args.value("--pdf");
  request.json = args.value("--json");
  request.overview = args.value("--chart") == "overview";
  // Tested before the pairing rule below, which counts --json as a file and would let "--chart 12
  // --json FILE" through.
  if (args.has("--json") && !request.overview) {
    UsageFail(QCoreApplication::translate("polvec-cli", "--json FILE goes with --chart overview"));
    return false;
  }
  const bool anyFile =
      args.has("--gif") || args.has("--png") || args.has("--svg") || args.has("--pdf") || args.has("--json");
  // With no chart option at all the pair stays 0, which the export functions take as nothing to
  // draw.
  if (!args.has("--chart") && !anyFile) {
    if (args.has("--scale")) {
      UsageFail(QCoreApplication::translate("polvec-cli", "--scale belongs to --png"));
      return false;
    }
    return true;
  }
  if (!args.has("--chart") || !anyFile) {
    UsageFail(
        QCoreApplication::translate("polvec-cli", "--chart 12|13|23 goes with --gif, --png, --svg or --pdf FILE"));
    return false;
  }
  const std::string value = args.value("--chart");
  // 0 marks a value that names no factor pair; "overview" gets past the test by its own flag.
  request.pair = FactorPairOfDigits(value);
  if (request.pair == 0 && !request.overview) {
    UsageFail(QCoreApplication::translate("polvec-cli", "--chart takes 12, 13, 23 or overview, not \"%1\"")
                  .arg(QString::fromStdString(Cut(value))));
    return false;
  }
  if (args.has("--scale")) {
    const std::string scale = args.value("--scale");
    // The text is compared exactly, so "02" or "2.0" becomes 0 and is refused. Without --scale the
    // request keeps its default of 1.
    request.scale = scale == "1" ? 1 : scale == "2" ? 2 : scale == "3" ? 3 : 0;
    if (request.scale == 0 || !args.has("--png")) {
      UsageFail(QCoreApplication::translate("polvec-cli", "--scale takes 1, 2 or 3 and goes with --png"));
      return false;
    }
  }
  return true;
}

OverviewPage OverviewOf(const SubjectAnalysis& analysis) {
  return BuildOverviewPage(analysis.Subject, analysis.Ratings, analysis.Results, UserDecimalSeparator());
}

// Files are written in the order GIF, PNG, SVG, PDF. An exception from one ends the loop, leaving
// the earlier ones written and the later ones untouched.
void WriteRequestedCharts(const ChartRequest& request, const ChartPainter& paint) {
  if (request.pair == 0 && !request.overview) return;
  const QSize size = request.overview ? kOverviewPageSize : kDefaultChartSize;
  const struct {
    const std::string& path;
    ChartFileFormat format;
  } files[] = {{request.gif, ChartFileFormat::Gif},
               {request.png, ChartFileFormat::Png},
               {request.svg, ChartFileFormat::Svg},
               {request.pdf, ChartFileFormat::Pdf}};
  for (const auto& file : files) {
    if (!file.path.empty()) {
      WriteChartFile(file.path, file.format, size, paint, request.scale, kUserNamedOutput);
    }
  }
}

void ExportCharts(const ChartRequest& request, const SubjectAnalysis& analysis) {
  if (request.overview) {
    // Built once, so that the pictures and the JSON file show the same figures.
    const OverviewPage page = OverviewOf(analysis);
    WriteRequestedCharts(request,
                         [&](QPainter& painter, const QSize& size) { PaintOverviewPage(painter, size, page); });
    // Comes after the pictures, so a failure there leaves no JSON written. With --json as the only
    // file the call above writes nothing and this is the sole output.
    if (!request.json.empty()) WriteFileAtomically(request.json, OverviewJson(page), kUserNamedOutput);
    return;
  }
  // Both commands call this whether or not a chart was asked for; pair 0 without the overview ends
  // here with no file written.
  if (request.pair != 0) WriteRequestedCharts(request, FactorChartPainter(request.pair, analysis));
}

}  // namespace polvec::cli
