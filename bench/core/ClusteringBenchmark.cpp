// The average-linkage clustering of the 32 concepts that the overview page draws
// as its dendrogram: for a typical subject and for all-4s, where every distance
// is 0 and every step is decided by the tie rule.

#include <benchmark/benchmark.h>

#include <string>

#include "analysis/AverageLinkage.h"
#include "analysis/DataCommands.h"
#include "model/DataFile.h"

using namespace polvec;

namespace {

void ClusterConceptsOf(benchmark::State& state, const std::string& name) {
  const DataFileText file = LoadDataFile(std::string(POLVEC_CASES) + "/" + name + ".cry", kDefaultDataFileKey);
  SubjectAnalysis analysis;
  AnalyzeDataFile(file, AnalysisSettings{}, analysis);
  for (auto _ : state) {
    Dendrogram d = ClusterConcepts(analysis.Results.Distances);
    benchmark::DoNotOptimize(d.LeafOrder.data());
  }
}

}  // namespace

BENCHMARK_CAPTURE(ClusterConceptsOf, realistic_1, std::string("realistic_1"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ClusterConceptsOf, all4, std::string("all4"))->Unit(benchmark::kMicrosecond);
