// What one subject costs the batch, step by step: the analysis with the markup
// pass, the distance file's bytes, the table rows, the RTF report and the
// atomic write of a file. Subjects are the reference cases: a typical one, one
// at random and the all-equal one whose cluster section runs to thousands of lines.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "analysis/DataCommands.h"
#include "analysis/DistanceFile.h"
#include "batch/BatchFiles.h"
#include "batch/SubjectRow.h"
#include "batch/SummaryCsv.h"
#include "batch/SummaryXlsx.h"
#include "model/AtomicFile.h"
#include "model/RandomRatings.h"
#include "report/ReportWriters.h"

namespace {

polvec::DataFileText Load(const char* name) {
  return polvec::LoadDataFile(std::string(POLVEC_CONFORMANCE_DIR) + "/" + name + ".cry", polvec::kDefaultDataFileKey);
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
    const std::string distances = polvec::BuildDistanceFileBytes(analysis);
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
    benchmark::DoNotOptimize(polvec::BuildDistanceFileBytes(analysis).data());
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

// A subject's distance file as the batch writes it on the subject's own thread:
// the bytes of the 32 x 32 matrix, then the atomic write (a new temporary file
// beside the target, renamed over it, not flushed one by one). The names go
// round 10,000 files, as many as a batch of 10,000 leaves in its folder.
void BM_DistanceFile(benchmark::State& state) {
  const polvec::DataFileText file = Load("realistic_1");
  polvec::SubjectAnalysis analysis;
  polvec::AnalyzeDataFile(file, polvec::AnalysisSettings(), analysis);
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "polvec-bench-distances";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  unsigned n = 0;
  for (auto _ : state) {
    const std::string bytes = polvec::BuildDistanceFileBytes(analysis);
    polvec::batch::WriteBatchFile(folder / ("S" + std::to_string(n++ % 10000) + ".DNorm.Polvec.txt"), bytes);
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_DistanceFile)->Unit(benchmark::kMicrosecond);

// summary.xlsx of a group of 1,000 typical subjects, per subject: the rows as the
// batch hands them on (the Subjects row and 32 Concepts rows, 533 cells), and
// the close, which packs the sheets into the zip file. Each iteration is a
// whole workbook in the temporary folder.
constexpr int kWorkbookSubjects = 1000;

void BM_SummaryXlsx(benchmark::State& state, bool rowsOnly) {
  const polvec::DataFileText file = Load("realistic_1");
  polvec::SubjectAnalysis analysis;
  polvec::AnalyzeDataFile(file, polvec::AnalysisSettings(), analysis);
  std::vector<polvec::batch::SubjectRow> rows;
  for (int i = 0; i < kWorkbookSubjects; ++i) {
    rows.push_back(polvec::batch::MakeSubjectRow(
        "group" + std::to_string(i / 1000) + "/subject" + std::to_string(i) + ".cry", "S" + std::to_string(100000 + i),
        analysis.Subject, analysis.Ratings, analysis.Results));
  }
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "polvec-bench-xlsx";
  std::filesystem::create_directories(folder);
  for (auto _ : state) {
    if (rowsOnly) state.PauseTiming();
    std::optional<polvec::batch::SummaryXlsx> book(std::in_place, folder / "summary.xlsx", true);
    if (rowsOnly) state.ResumeTiming();
    for (const polvec::batch::SubjectRow& row : rows) {
      book->addSubject(row);
      book->addConcepts(row, analysis.Results);
    }
    if (rowsOnly) state.PauseTiming();
    book->commit();
    book.reset();
    if (rowsOnly) state.ResumeTiming();
  }
  // Seconds a subject ("u": microseconds).
  state.counters["per_subject"] = benchmark::Counter(static_cast<double>(state.iterations()) * kWorkbookSubjects,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["bytes_per_subject"] =
      static_cast<double>(std::filesystem::file_size(folder / "summary.xlsx")) / kWorkbookSubjects;
  std::filesystem::remove_all(folder);
}
BENCHMARK_CAPTURE(BM_SummaryXlsx, rows, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_SummaryXlsx, rows_and_close, false)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole workbook of a 10,000-subject batch, rows and close: what the
// batch's workbook threads have to do at that size (the library's calls on one,
// the rows' deflating on another). The numbers in the cells vary as a real
// group's do, unlike the one subject repeated above: 1,000 subjects with
// ratings of their own (seeded, so every run writes the same cells) are
// analysed before the timing, as their workers do in the batch, and each of
// the 10,000 rows takes one of them with its own file name and code. Nothing
// is paused while the workbook is written, so the CPU time is all of the
// workbook's, on every thread.
void BM_SummaryXlsxVaried(benchmark::State& state) {
  constexpr int kDistinct = 1000;
  const int subjects = static_cast<int>(state.range(0));
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "polvec-bench-xlsx-varied";
  std::filesystem::create_directories(folder);
  std::vector<polvec::AnalysisResults> results;
  std::vector<polvec::batch::SubjectRow> rows;
  {
    std::vector<polvec::SubjectAnalysis> analysed(kDistinct);
    for (int i = 0; i < kDistinct; ++i) {
      polvec::RatingMatrix ratings;
      polvec::GenerateRandomRatings(ratings, static_cast<uint64_t>(i) + 1);
      polvec::AnalyzeRandomRatings(ratings, "25.12.2026", "12:00:00", polvec::AnalysisSettings(),
                                   analysed[static_cast<size_t>(i)]);
      results.push_back(analysed[static_cast<size_t>(i)].Results);
    }
    for (int i = 0; i < subjects; ++i) {
      const polvec::SubjectAnalysis& from = analysed[static_cast<size_t>(i % kDistinct)];
      rows.push_back(
          polvec::batch::MakeSubjectRow("group" + std::to_string(i / 1000) + "/subject" + std::to_string(i) + ".cry",
                                        "S" + std::to_string(100000 + i), from.Subject, from.Ratings, from.Results));
    }
  }
  for (auto _ : state) {
    std::optional<polvec::batch::SummaryXlsx> book(std::in_place, folder / "summary.xlsx", true);
    for (int i = 0; i < subjects; ++i) {
      const polvec::batch::SubjectRow& row = rows[static_cast<size_t>(i)];
      book->addSubject(row);
      book->addConcepts(row, results[static_cast<size_t>(i % kDistinct)]);
    }
    book->commit();
    book.reset();
  }
  state.counters["per_subject"] = benchmark::Counter(static_cast<double>(state.iterations()) * subjects,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SummaryXlsxVaried)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
