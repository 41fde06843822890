// The report as a PDF file: the document built from the formatted report, laid
// out on A4 landscape pages and written with embedded fonts, for a typical
// subject and for the subject whose ratings are all 4 (11,076 report lines).

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <string>

#include "DataCommands.h"
#include "DataFile.h"
#include "ReportPdf.h"

using namespace polvec;

namespace {

void ReportPdf(benchmark::State& state, const std::string& name, bool withCharts) {
  const DataFileText file = LoadDataFile(std::string(POLVEC_CASES) + "/" + name + ".cry", kDefaultDataFileKey);
  SubjectAnalysis analysis;
  AnalyzeDataFile(file, AnalysisSettings{}, analysis);
  PrintedReport printed = PrintedReportOf(analysis.Subject);
  if (withCharts) {
    printed.appendedPages = FactorPlanePages(ChartSubjectLine(analysis.Subject), analysis.Results.NormalizedScores);
  }
  qsizetype bytes = 0;
  for (auto _ : state) {
    const QByteArray pdf = RenderReportPdf(analysis.Formatted, printed);
    bytes = pdf.size();
    benchmark::DoNotOptimize(pdf.constData());
  }
  state.counters["report_lines"] = static_cast<double>(analysis.Formatted.paragraphs.size());
  state.counters["pdf_bytes"] = static_cast<double>(bytes);
}

}  // namespace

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
