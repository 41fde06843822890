#pragma once
// The factor-plane picture of each subject in a batch (--gif). The window draws
// the chart on screen; the batch needs it drawn without one.

#include <filesystem>

#include "ChartFileFormat.h"
#include "DataCommands.h"

namespace polvec::cli {

// False while this build cannot draw the chart without a window; the batch then
// refuses --gif and --pdf before it starts.
bool BatchChartAvailable();
// Writes the chart of factor pair `pair` (1: F1/F2, 2: F1/F3, 3: F2/F3) for the
// analysed subject as a picture file at `path`, atomically. Throws FileError.
void WriteBatchChart(const std::filesystem::path& path, int pair, ChartFileFormat format,
                     const SubjectAnalysis& analysis);
// The subject's report as PDF bytes, the three factor planes appended on request.
std::string BatchReportPdf(const SubjectAnalysis& analysis, bool withCharts);

}  // namespace polvec::cli
