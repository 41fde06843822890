#pragma once
// The report as a PDF file: real text in the embedded report font, the pages
// of PaintReportPages, the title and creator in the document's information.
// Needs a GUI application (the off-screen platform will do), no display.

#include <QByteArray>
#include <filesystem>

#include "analysis/AnalysisResults.h"
#include "chart/OverviewPage.h"
#include "model/AtomicFile.h"
#include "print/ReportPages.h"
#include "report/FormattedReport.h"

class QTextDocument;

namespace polvec {

// The PDF bytes of the document on the default report pages.
QByteArray RenderReportPdf(const QTextDocument& document, const PrintedReport& printed);
// The PDF bytes of the report laid out as the window shows it.
QByteArray RenderReportPdf(const FormattedReport& report, const PrintedReport& printed);
// The same, written as a file (`options` as for WriteFileAtomically). Throws FileError.
void WriteReportPdf(const std::filesystem::path& path, const FormattedReport& report, const PrintedReport& printed,
                    const WriteOptions& options = {});

// The three factor planes as the chart first shows them (extreme concepts
// labelled), one page each, for PrintedReport::appendedPages.
std::vector<PagePainter> FactorPlanePages(const std::string& chartSubjectLine,
                                          const ConceptFactorTable& normalizedScores);

// The overview page scaled to fill a page's area, for PrintedReport::leadingPages.
PagePainter OverviewPagePainter(const OverviewPage& page);

}  // namespace polvec
