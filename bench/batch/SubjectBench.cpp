// What one subject costs the batch, step by step: the analysis with the markup
// pass, the distance file's bytes, the table rows, the RTF report and the
// atomic write of a file. Subjects are the reference cases: a typical one, one
// at random and the all-equal one whose cluster section runs to thousands of lines.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "AtomicFile.h"
#include "DataCommands.h"
#include "DistanceFile.h"
#include "ReportWriters.h"
#include "SummaryCsv.h"

namespace {

polvec::DataFileText Load(const char* name) {
  return polvec::LoadDataFile(std::string(POLVEC_CONFORMANCE_DIR) + "/" + name + ".cry",
                              polvec::kDefaultDataFileKey);
}

void BM_AnalyzeDataFile(benchmark::State& state, const char* name) {
  const polvec::DataFileText file = Load(name);
  const polvec::AnalysisSettings settings;
  polvec::SubjectAnalysis analysis;
  for (auto _ : state) {
    polvec::AnalyzeDataFile(file, settings, analysis);
    benchmark::DoNotOptimize(analysis.Formatted.paragraphs.data());
  }
  state.counters["lines"] = static_cast<double>(analysis.Report.lines().size());
}
BENCHMARK_CAPTURE(BM_AnalyzeDataFile, typical, "realistic_1")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_AnalyzeDataFile, random, "random_01")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_AnalyzeDataFile, all_equal, "all4")->Unit(benchmark::kMicrosecond);

// Everything the batch does for a subject except touching the disk.
void BM_BatchSubjectInMemory(benchmark::State& state, const char* name) {
  const polvec::DataFileText file = Load(name);
  const polvec::AnalysisSettings settings;
  polvec::SubjectAnalysis analysis;
  for (auto _ : state) {
    polvec::AnalyzeDataFile(file, settings, analysis);
    const std::string distances =
        polvec::BuildDistanceFileBytes(analysis);
    std::string rows;
    polvec::batch::AppendSummaryCsvRows(rows, "group0/subject0.cry", "S100000", analysis.Subject, analysis.Results, 0);
    benchmark::DoNotOptimize(distances.data());
    benchmark::DoNotOptimize(rows.data());
  }
}
BENCHMARK_CAPTURE(BM_BatchSubjectInMemory, typical, "realistic_1")->Unit(benchmark::kMicrosecond);

void BM_DistanceFileBytes(benchmark::State& state) {
  const polvec::DataFileText file = Load("realistic_1");
  polvec::SubjectAnalysis analysis;
  polvec::AnalyzeDataFile(file, polvec::AnalysisSettings(), analysis);
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        polvec::BuildDistanceFileBytes(analysis).data());
  }
}
BENCHMARK(BM_DistanceFileBytes)->Unit(benchmark::kMicrosecond);

void BM_SummaryCsvRows(benchmark::State& state) {
  const polvec::DataFileText file = Load("realistic_1");
  polvec::SubjectAnalysis analysis;
  polvec::AnalyzeDataFile(file, polvec::AnalysisSettings(), analysis);
  for (auto _ : state) {
    std::string rows;
    polvec::batch::AppendSummaryCsvRows(rows, "group0/subject0.cry", "S100000", analysis.Subject, analysis.Results, 0);
    benchmark::DoNotOptimize(rows.data());
  }
}
BENCHMARK(BM_SummaryCsvRows)->Unit(benchmark::kMicrosecond);

void BM_RtfReport(benchmark::State& state) {
  const polvec::DataFileText file = Load("realistic_1");
  polvec::SubjectAnalysis analysis;
  polvec::AnalyzeDataFile(file, polvec::AnalysisSettings(), analysis);
  for (auto _ : state) benchmark::DoNotOptimize(polvec::WriteRtfReport(analysis.Formatted).data());
}
BENCHMARK(BM_RtfReport)->Unit(benchmark::kMicrosecond);

// One distance-file-sized atomic write into the temporary folder: the cost the
// disk adds per output file (the write is flushed to the device before the rename).
void BM_WriteFileAtomically(benchmark::State& state) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "polvec-bench-write";
  std::filesystem::create_directories(folder);
  const std::string bytes(5080, 'x');
  for (auto _ : state) polvec::WriteFileAtomically(folder / "S100000.DNorm.Polvec.txt", bytes);
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_WriteFileAtomically)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
