#pragma once
// What every front draws of a subject or a group, off-screen or on paper: the
// printed report with its planes (report pages, the factor planes after them,
// the overview page before them), the report as PDF, the factor chart and the
// overview page as picture files, and the group description as PDF. The window,
// polvec-cli and the group engine's hooks call these, so that they give the
// same pages and pictures.

#include <filesystem>
#include <string>

#include "analysis/DataCommands.h"
#include "analysis/GroupSummary.h"
#include "chart/ChartFiles.h"
#include "chart/OverviewPage.h"
#include "model/AtomicFile.h"
#include "print/ReportPages.h"

namespace polvec {

// True when the process runs a GUI application (the off-screen platform will
// do), which text on a picture or a page needs.
bool DrawingAvailable();

// A subject's printed report: the title and running header of its data file,
// the three factor planes after the report when asked for, and `overview`,
// when given, as a page before it.
PrintedReport PrintedSubjectReport(const SubjectAnalysis& analysis, bool factorPlanes,
                                   const OverviewPage* overview = nullptr);

// The subject's report as PDF bytes on those pages. Throws InputError when the
// pages could not be drawn.
std::string SubjectReportPdf(const SubjectAnalysis& analysis, bool factorPlanes,
                             const OverviewPage* overview = nullptr);

// The chart of factor pair `pair` (1: F1/F2, 2: F1/F3, 3: F2/F3) as the chart
// first shows it (extreme concepts labelled, no concept list), for WriteChartFile
// at kDefaultChartSize.
ChartPainter FactorChartPainter(int pair, const SubjectAnalysis& analysis);

// Writes that chart at its design size as a picture file (PNG at `scale` device
// pixels per pixel). `options` as for WriteFileAtomically. Throws FileError.
void WriteFactorChartFile(const std::filesystem::path& path, ChartFileFormat format, int pair,
                          const SubjectAnalysis& analysis, int scale, const WriteOptions& options);

// Writes the overview page as a picture file at its design size. Throws FileError.
void WriteOverviewFile(const std::filesystem::path& path, ChartFileFormat format, const OverviewPage& page, int scale,
                       const WriteOptions& options);

// The group description as PDF bytes; the pages' header names the group and
// the run, the group's overview page comes first. Throws InputError when the
// pages could not be drawn.
std::string GroupReportPdf(const FormattedReport& report, const GroupDescription& group, const std::string& groupTitle,
                           const std::string& date, const std::string& separator);

}  // namespace polvec
