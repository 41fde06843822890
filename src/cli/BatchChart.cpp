/*
 * Produces the pictures and PDF reports of a batch by handing analysed data to the shared chart,
 * overview and report renderers. Pictures go straight to a path, while the PDF functions return
 * bytes and leave the writing to the caller. The text drawing needs a running GUI application, so
 * BatchChartAvailable is the question to ask before the others are called.
 */
#include "BatchChart.h"

#include <QGuiApplication>

#include "ChartExport.h"
#include "InputError.h"
#include "OverviewRenderer.h"
#include "ReportPdf.h"

namespace polvec::cli {

// Text on the chart needs a GUI application; CreateApplication makes one (on the
// off-screen platform) whenever --gif or --pdf is on the command line.
bool BatchChartAvailable() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

void WriteBatchChart(const std::filesystem::path& path, int pair, ChartFileFormat format,
                     const SubjectAnalysis& analysis) {
  ExportChart(pair, analysis, path.string(), format);
}

void WriteBatchOverview(const std::filesystem::path& path, ChartFileFormat format, const std::string& separator,
                        const SubjectAnalysis& analysis) {
  const OverviewPage page = BuildOverviewPage(analysis.Subject, analysis.Ratings, analysis.Results, separator);
  // The page is built once above, and the lambda merely paints it at the size it is handed, so the
  // picture format has no influence on the content.
  WriteChartFile(path, format, kOverviewPageSize,
                 [&](QPainter& painter, const QSize& size) { PaintOverviewPage(painter, size, page); }, 1,
                 {.flush = false});
}

std::string BatchReportPdf(const SubjectAnalysis& analysis, bool withCharts) {
  PrintedReport printed = PrintedReportOf(analysis.Subject);
  if (withCharts) {
    // The factor planes use the normalised scores and go after the report's own pages; without the
    // request the list is left as PrintedReportOf made it.
    printed.appendedPages = FactorPlanePages(ChartSubjectLine(analysis.Subject), analysis.Results.NormalizedScores);
  }
  const QByteArray pdf = RenderReportPdf(analysis.Formatted, printed);
  // An empty result is the sign of failed drawing. It becomes an exception here so that a caller
  // cannot write a zero-byte file as a report.
  if (pdf.isEmpty()) throw InputError(QCoreApplication::translate("polvec-cli", "the PDF pages could not be drawn").toStdString());
  // The length is passed explicitly because PDF data may contain zero bytes, at which a plain C
  // string would end.
  return std::string(pdf.constData(), static_cast<size_t>(pdf.size()));
}

std::string GroupReportPdf(const FormattedReport& report, const GroupDescription& group, const std::string& groupTitle,
                           const std::string& date, const std::string& separator) {
  PrintedReport printed;
  // As a leading page the overview is put before the report's text, unlike the factor planes of a
  // subject's report, which are appended.
  printed.leadingPages.push_back(OverviewPagePainter(BuildGroupOverview(group, groupTitle, date, separator)));
  printed.title = QString::fromStdString(groupTitle);
  printed.headerLeft = printed.title;
  printed.headerRight = QString::fromStdString(date);
  const QByteArray pdf = RenderReportPdf(report, printed);
  if (pdf.isEmpty()) {
    throw InputError(QCoreApplication::translate("polvec-cli", "the PDF pages could not be drawn").toStdString());
  }
  return std::string(pdf.constData(), static_cast<size_t>(pdf.size()));
}

}  // namespace polvec::cli
