// The headless chart renderer is not part of this build yet: when it lands,
// these two functions draw the chart of `analysis.results.NormalizedScores` with
// the subject line of ChartSubjectLine(analysis.subject) and hand it to WriteGifFile.
#include "BatchChart.h"

#include "FileError.h"

namespace polvec::cli {

bool BatchChartAvailable() { return false; }

void WriteBatchChart(const std::filesystem::path& path, int, const SubjectAnalysis&) {
  throw FileError(path.string(), "chart pictures are not available in this build");
}

}  // namespace polvec::cli
