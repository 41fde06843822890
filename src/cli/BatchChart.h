#pragma once
// The factor-plane picture and the PDF report of each subject in a batch, drawn
// off-screen by the same renderers as polvec-cli's --chart.

#include <filesystem>

#include "ChartFileFormat.h"
#include "DataCommands.h"
#include "GroupSummary.h"

namespace polvec::cli {

// True when the process runs a GUI application (CreateApplication makes one for
// --gif, --chart and --pdf), which the chart's text needs; without one the batch
// refuses them before it starts.
bool BatchChartAvailable();
// Writes the chart of factor pair `pair` (1: F1/F2, 2: F1/F3, 3: F2/F3) for the
// analysed subject as a picture file at `path`, atomically. Throws FileError.
void WriteBatchChart(const std::filesystem::path& path, int pair, ChartFileFormat format,
                     const SubjectAnalysis& analysis);
// Writes the overview page of the analysed subject as a picture file at `path`, atomically. Throws FileError.
void WriteBatchOverview(const std::filesystem::path& path, ChartFileFormat format, const std::string& separator,
                        const SubjectAnalysis& analysis);
// The subject's report as PDF bytes, the three factor planes appended on request.
std::string BatchReportPdf(const SubjectAnalysis& analysis, bool withCharts);
// The group description as PDF bytes; the pages' header names the group and the run.
// The group's overview page comes first.
std::string GroupReportPdf(const FormattedReport& report, const GroupDescription& group, const std::string& groupTitle,
                           const std::string& date, const std::string& separator);

}  // namespace polvec::cli
