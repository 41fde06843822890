// compare without the command line: two loaded data files to the comparison's
// figures, and on to its formatted report, for a retest-like pair and for a
// flat subject against a typical one (every correlation undefined).

#include <benchmark/benchmark.h>

#include <string>

#include "analysis/ComparisonReport.h"
#include "analysis/DataCommands.h"
#include "analysis/GroupReport.h"
#include "model/DataFile.h"
#include "report/ReportMarkup.h"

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

// What --group-report adds to the batch for each subject: adding it to the group.
void GroupAdd(benchmark::State& state) {
  SubjectAnalysis analysis;
  AnalyzeDataFile(LoadDataFile(std::string(POLVEC_CASES) + "/realistic_1.cry", kDefaultDataFileKey), AnalysisSettings{},
                  analysis);
  GroupAccumulator group;
  size_t n = 0;
  for (auto _ : state) group.add(n++, analysis.Subject, analysis.Ratings, analysis.Results);
  benchmark::DoNotOptimize(group.describe().Subjects);
}

// And once at the end: the description, its report and JSON for 10,000 subjects.
void GroupReportOnce(benchmark::State& state) {
  SubjectAnalysis analysis;
  AnalyzeDataFile(LoadDataFile(std::string(POLVEC_CASES) + "/random_01.cry", kDefaultDataFileKey), AnalysisSettings{},
                  analysis);
  GroupAccumulator group;
  for (size_t n = 0; n < 10000; ++n) group.add(n, analysis.Subject, analysis.Ratings, analysis.Results);
  for (auto _ : state) {
    const GroupDescription d = group.describe();
    ReportLines report;
    AppendGroupReport(GroupRun{{"group"}, "date"}, d, ",", report);
    FormattedReport formatted = ApplyReportMarkup(report);
    std::string json = GroupJson(d);
    benchmark::DoNotOptimize(formatted.paragraphs.data());
    benchmark::DoNotOptimize(json.data());
  }
}

}  // namespace

BENCHMARK(GroupAdd)->Unit(benchmark::kMicrosecond);
BENCHMARK(GroupReportOnce)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CompareFigures, realistic_1/random_01, std::string("realistic_1"), std::string("random_01")) ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(CompareFigures, all4/realistic_1, std::string("all4"), std::string("realistic_1")) ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(CompareReport, realistic_1/random_01, std::string("realistic_1"), std::string("random_01")) ->Unit(benchmark::kMicrosecond);
