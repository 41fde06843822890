/*
 * Gathers a subject's or a group's pages, charts and titles and hands them to the PDF and picture
 * writers. Both PDF functions first fill a PrintedReport, render it and pass the bytes through
 * PdfBytes, which turns an empty result into an exception. The picture functions go through
 * WriteChartFile with a painter that draws at whatever size it is given.
 */
#include "print/DrawnOutputs.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <memory>

#include "chart/ChartRenderer.h"
#include "chart/FactorChart.h"
#include "chart/OverviewRenderer.h"
#include "model/InputError.h"
#include "print/ReportPdf.h"

namespace polvec {
namespace {

std::string PdfBytes(const QByteArray& pdf) {
  if (pdf.isEmpty())
    throw InputError(QCoreApplication::translate("ReportPdf", "the PDF pages could not be drawn").toStdString());
  return std::string(pdf.constData(), static_cast<size_t>(pdf.size()));
}

}  // namespace

// The cast gives null both for a plain QCoreApplication and when no application object exists yet,
// so either case reads as false.
bool DrawingAvailable() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

PrintedReport PrintedSubjectReport(const SubjectAnalysis& analysis, bool factorPlanes, const OverviewPage* overview) {
  PrintedReport printed = PrintedReportOf(analysis.Subject);
  if (factorPlanes) {
    printed.appendedPages = FactorPlanePages(ChartSubjectLine(analysis.Subject), analysis.Results.NormalizedScores);
  }
  // PaintReportPages draws leading pages without the running header and footer and leaves them out
  // of the page count, so the report itself still starts at page 1.
  if (overview) printed.leadingPages.push_back(OverviewPagePainter(*overview));
  return printed;
}

std::string SubjectReportPdf(const SubjectAnalysis& analysis, bool factorPlanes, const OverviewPage* overview) {
  return PdfBytes(RenderReportPdf(analysis.Formatted, PrintedSubjectReport(analysis, factorPlanes, overview)));
}

ChartPainter FactorChartPainter(int pair, const SubjectAnalysis& analysis) {
  auto chart = std::make_shared<FactorChart>();
  chart->setSubjectLine(QString::fromStdString(ChartSubjectLine(analysis.Subject)));
  chart->plot(pair, analysis.Results.NormalizedScores);
  // The lambda shares ownership of the chart, which therefore outlives this function for as long
  // as the painter or a copy of it exists.
  return [chart](QPainter& painter, const QSize& size) { PaintFactorChart(painter, size, *chart); };
}

void WriteFactorChartFile(const std::filesystem::path& path, ChartFileFormat format, int pair,
                          const SubjectAnalysis& analysis, int scale, const WriteOptions& options) {
  WriteChartFile(path, format, kDefaultChartSize, FactorChartPainter(pair, analysis), scale, options);
}

void WriteOverviewFile(const std::filesystem::path& path, ChartFileFormat format, const OverviewPage& page, int scale,
                       const WriteOptions& options) {
  // Unlike the painter from FactorChartPainter, this one refers to the caller's page and owns
  // nothing, so it must not be used after that page is gone.
  WriteChartFile(
      path, format, kOverviewPageSize,
      [&](QPainter& painter, const QSize& size) { PaintOverviewPage(painter, size, page); }, scale, options);
}

std::string GroupReportPdf(const FormattedReport& report, const GroupDescription& group, const std::string& groupTitle,
                           const std::string& date, const std::string& separator) {
  PrintedReport printed;
  printed.leadingPages.push_back(OverviewPagePainter(BuildGroupOverview(group, groupTitle, date, separator)));
  printed.title = QString::fromStdString(groupTitle);
  // PaintHeader sets aside the width of the date on the right first and elides a title too long
  // for the rest.
  printed.headerLeft = printed.title;
  printed.headerRight = QString::fromStdString(date);
  return PdfBytes(RenderReportPdf(report, printed));
}

}  // namespace polvec
