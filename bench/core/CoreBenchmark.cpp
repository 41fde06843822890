// One Open command without the window: the analysis of a loaded data file and
// the markup pass, for a typical subject and for the subject whose 576 ratings
// are all 4 (every pair close, thousands of cluster lines). Once without a
// Results folder (the computation alone) and once writing the distance file
// into a temporary folder, as the window does.

#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <string>

#include "analysis/DataCommands.h"
#include "analysis/DistanceFile.h"
#include "model/DataFile.h"
#include "report/ReportMarkup.h"

using namespace polvec;

namespace {

void OpenCommand(benchmark::State& state, const std::string& name, bool writeDistanceFile) {
  const DataFileText file = LoadDataFile(std::string(POLVEC_CASES) + "/" + name + ".cry", kDefaultDataFileKey);
  QTemporaryDir results;
  const AnalysisSettings settings;
  size_t lines = 0;
  for (auto _ : state) {
    SubjectAnalysis analysis;
    AnalyzeDataFile(file, settings, analysis);
    if (writeDistanceFile) WriteDistanceFileInto(results.path().toStdString(), analysis);
    lines = analysis.Formatted.paragraphs.size();
    benchmark::DoNotOptimize(analysis.Formatted.paragraphs.data());
  }
  state.counters["report_lines"] = static_cast<double>(lines);
}

// The markup pass alone over the report the analysis left.
void MarkupPass(benchmark::State& state, const std::string& name) {
  const DataFileText file = LoadDataFile(std::string(POLVEC_CASES) + "/" + name + ".cry", kDefaultDataFileKey);
  SubjectAnalysis analysis;
  AnalyzeDataFile(file, AnalysisSettings{}, analysis);
  for (auto _ : state) {
    FormattedReport formatted = ApplyReportMarkup(analysis.Report);
    benchmark::DoNotOptimize(formatted.paragraphs.data());
  }
}

}  // namespace

BENCHMARK_CAPTURE(OpenCommand, realistic_1/no_results_folder, std::string("realistic_1"), false) ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(OpenCommand, realistic_1/temp_results_folder, std::string("realistic_1"), true) ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(OpenCommand, all4/no_results_folder, std::string("all4"), false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(OpenCommand, all4/temp_results_folder, std::string("all4"), true)->Unit(benchmark::kMicrosecond);

BENCHMARK_CAPTURE(MarkupPass, realistic_1, std::string("realistic_1"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(MarkupPass, all4, std::string("all4"))->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
