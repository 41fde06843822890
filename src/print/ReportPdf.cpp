/*
 * Draws a report as PDF pages in memory and stores them as a file, and makes the painters for the
 * chart and overview pages that can go with it. A formatted report is first laid out in a
 * QTextDocument, and both overloads then meet in the one that paints through PaintReportPages.
 * Empty bytes are the sign of failure that passes between the steps until WriteReportPdf turns it
 * into an exception.
 */
#include "print/ReportPdf.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>

#include "chart/ChartRenderer.h"
#include "chart/FactorChart.h"
#include "chart/OverviewRenderer.h"
#include "generated/ProgramInfo.h"
#include "model/AtomicFile.h"
#include "model/FileError.h"
#include "print/ReportDocument.h"

namespace polvec {

QByteArray RenderReportPdf(const QTextDocument& document, const PrintedReport& printed) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  {
    // The writer has its own scope, so it is destroyed before the bytes it wrote through the
    // buffer are returned.
    QPdfWriter writer(&buffer);
    writer.setPageLayout(DefaultReportPageLayout());
    writer.setTitle(printed.title);
    writer.setCreator(QString::fromLatin1(polvec::kProgramName));
    if (PaintReportPages(writer, document, printed) == 0) bytes.clear();
  }
  return bytes;
}

QByteArray RenderReportPdf(const FormattedReport& report, const PrintedReport& printed) {
  QTextDocument document;
  document.setDefaultFont(ReportFont());
  RenderReport(report, document);
  return RenderReportPdf(document, printed);
}

void WriteReportPdf(const std::filesystem::path& path, const FormattedReport& report, const PrintedReport& printed,
                    const WriteOptions& options) {
  // All pages are drawn before the path is touched, so a failed drawing leaves an earlier file as
  // it was.
  const QByteArray bytes = RenderReportPdf(report, printed);
  if (bytes.isEmpty()) {
    throw FileError(path.string(),
                    QCoreApplication::translate("ReportPdf", "the PDF pages could not be drawn").toStdString());
  }
  WriteFileAtomically(path, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())), options);
}

std::vector<PagePainter> FactorPlanePages(const std::string& chartSubjectLine,
                                          const ConceptFactorTable& normalizedScores) {
  std::vector<PagePainter> pages;
  for (int pair = 1; pair <= 3; ++pair) {
    // Copies of a std::function copy its captures; through the shared pointer they all paint this
    // one chart, which lives as long as the last copy.
    auto chart = std::make_shared<FactorChart>();
    chart->setSubjectLine(QString::fromStdString(chartSubjectLine));
    chart->plot(pair, normalizedScores);
    pages.push_back([chart](QPainter& painter, const QRectF& area) {
      // The chart at its design size, scaled to fill the page and centred.
      const QSizeF size(kDefaultChartSize);
      // The smaller ratio keeps the whole chart inside the area. A 200 by 100 chart in a 300 by
      // 120 area gets min(1.5, 1.2) = 1.2 and starts 30 from the left edge; vertically it starts
      // at the top.
      const double scale = std::min(area.width() / size.width(), area.height() / size.height());
      painter.translate(area.center().x() - size.width() * scale / 2, area.top());
      painter.scale(scale, scale);
      PaintFactorChart(painter, kDefaultChartSize, *chart);
    });
  }
  return pages;
}

PagePainter OverviewPagePainter(const OverviewPage& page) {
  // The painter runs after this call has returned, so it holds its own copy of the page, not the
  // caller's reference.
  auto shared = std::make_shared<OverviewPage>(page);
  return [shared](QPainter& painter, const QRectF& area) {
    painter.translate(area.topLeft());
    PaintOverviewPage(painter, area.size().toSize(), *shared);
  };
}

}  // namespace polvec
