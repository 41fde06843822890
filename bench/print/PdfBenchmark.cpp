// The report as a PDF file: the document built from the formatted report, laid
// out on A4 landscape pages and written with embedded fonts, for a typical
// subject and for the subject whose ratings are all 4 (11,076 report lines).

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTemporaryDir>
#include <string>

#include "analysis/DataCommands.h"
#include "chart/ChartFiles.h"
#include "chart/OverviewRenderer.h"
#include "model/DataFile.h"
#include "print/DrawnOutputs.h"
#include "print/ReportPdf.h"

using namespace polvec;

namespace {

void ReportPdf(benchmark::State& state, const std::string& name, bool withCharts) {
  const DataFileText file = LoadDataFile(std::string(POLVEC_CASES) + "/" + name + ".cry", kDefaultDataFileKey);
  SubjectAnalysis analysis;
  AnalyzeDataFile(file, AnalysisSettings{}, analysis);
  const PrintedReport printed = PrintedSubjectReport(analysis, withCharts);
  qsizetype bytes = 0;
  for (auto _ : state) {
    const QByteArray pdf = RenderReportPdf(analysis.Formatted, printed);
    bytes = pdf.size();
    benchmark::DoNotOptimize(pdf.constData());
  }
  state.counters["report_lines"] = static_cast<double>(analysis.Formatted.paragraphs.size());
  state.counters["pdf_bytes"] = static_cast<double>(bytes);
}

// The overview page from the analysed subject: its figures, the clustering and
// the painting, as a picture at its size and as a one-page PDF.
void OverviewPageDrawn(benchmark::State& state, const std::string& name, ChartFileFormat format) {
  const DataFileText file = LoadDataFile(std::string(POLVEC_CASES) + "/" + name + ".cry", kDefaultDataFileKey);
  SubjectAnalysis analysis;
  AnalyzeDataFile(file, AnalysisSettings{}, analysis);
  QTemporaryDir dir;
  const std::filesystem::path path = dir.filePath(QStringLiteral("o")).toStdString();
  for (auto _ : state) {
    const OverviewPage page = BuildOverviewPage(analysis.Subject, analysis.Ratings, analysis.Results, ".");
    WriteOverviewFile(path, format, page, 1, {.flush = false});
  }
}

}  // namespace

BENCHMARK_CAPTURE(OverviewPageDrawn, realistic_1/png, std::string("realistic_1"), ChartFileFormat::Png) ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OverviewPageDrawn, realistic_1/pdf, std::string("realistic_1"), ChartFileFormat::Pdf) ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReportPdf, realistic_1, std::string("realistic_1"), false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReportPdf, realistic_1/with_charts, std::string("realistic_1"), true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReportPdf, all4, std::string("all4"), false)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
