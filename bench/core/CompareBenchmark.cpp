// compare without the command line: two loaded data files to the comparison's
// figures, and on to its formatted report, for a retest-like pair and for a
// flat subject against a typical one (every correlation undefined).

#include <benchmark/benchmark.h>

#include <string>

#include "ComparisonReport.h"
#include "DataFile.h"
#include "ReportMarkup.h"

using namespace polvec;

namespace {

RatingMatrix Ratings(const std::string& name) {
  SubjectInfo subject;
  RatingMatrix ratings;
  ApplyDataFile(LoadDataFile(std::string(POLVEC_CASES) + "/" + name + ".cry", kDefaultDataFileKey), subject, ratings);
  return ratings;
}

void CompareFigures(benchmark::State& state, const std::string& a, const std::string& b) {
  const RatingMatrix ra = Ratings(a), rb = Ratings(b);
  for (auto _ : state) {
    ComparisonFigures figures = CompareResults(ra, rb);
    benchmark::DoNotOptimize(figures.Concepts.data());
  }
}

void CompareReport(benchmark::State& state, const std::string& a, const std::string& b) {
  const RatingMatrix ra = Ratings(a), rb = Ratings(b);
  const SubjectInfo subject;
  for (auto _ : state) {
    ReportLines report;
    AppendComparisonReport(subject, subject, CompareResults(ra, rb), ",", report);
    FormattedReport formatted = ApplyReportMarkup(report);
    benchmark::DoNotOptimize(formatted.paragraphs.data());
  }
}

}  // namespace

BENCHMARK_CAPTURE(CompareFigures, realistic_1/random_01, std::string("realistic_1"), std::string("random_01"))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(CompareFigures, all4/realistic_1, std::string("all4"), std::string("realistic_1"))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(CompareReport, realistic_1/random_01, std::string("realistic_1"), std::string("random_01"))
    ->Unit(benchmark::kMicrosecond);
