// Paper and other formats: Print and Print Preview of the report as displayed,
// the report saved as PDF, the chart saved as PNG, SVG or PDF besides GIF.

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPrinter>
#include <QTextDocument>

#include "AtomicFile.h"
#include "ChartFiles.h"
#include "ChartView.h"
#include "DialogProvider.h"
#include "FileError.h"
#include "FsPath.h"
#include "GifWriter.h"
#include "MainWindow.h"
#include "ProgramInfo.h"
#include "ReportDocument.h"
#include "ReportPdf.h"
#include "ReportWriters.h"
#include "ReportView.h"

namespace {


// Save > Chart: the formats, the GIF first as before; the PNG at one to three
// times the screen's size for print.
struct ChartFilter {
  const char* text;
  polvec::ChartFileFormat format;
  int scale;
};
constexpr ChartFilter kChartFilters[] = {
    {"GIF files (*.gif)", polvec::ChartFileFormat::Gif, 1},
    {QT_TRANSLATE_NOOP("MainWindow", "PNG files (*.png)"), polvec::ChartFileFormat::Png, 1},
    {QT_TRANSLATE_NOOP("MainWindow", "PNG files, twice the size (*.png)"), polvec::ChartFileFormat::Png, 2},
    {QT_TRANSLATE_NOOP("MainWindow", "PNG files, three times the size (*.png)"), polvec::ChartFileFormat::Png, 3},
    {QT_TRANSLATE_NOOP("MainWindow", "SVG files (*.svg)"), polvec::ChartFileFormat::Svg, 1},
    {QT_TRANSLATE_NOOP("MainWindow", "PDF files (*.pdf)"), polvec::ChartFileFormat::Pdf, 1},
};

// The GIF filter reads as it always did; the others speak the user's language.
QString ChartFilterText(const ChartFilter& filter) {
  return filter.format == polvec::ChartFileFormat::Gif ? QString::fromLatin1(filter.text)
                                                       : QCoreApplication::translate("MainWindow", filter.text);
}

}  // namespace

QString MainWindow::ChartFilters() {
  QStringList filters;
  for (const ChartFilter& filter : kChartFilters) filters << ChartFilterText(filter);
  return filters.join(QStringLiteral(";;"));
}

QString MainWindow::ReportFilters() {
  return QStringLiteral("RTF files (*.rtf);;") + tr("PDF files (*.pdf)");
}

// The dialogs' titles name the format: RTF and GIF, the first ones offered, as
// they always were, and the others in the same words.
QString MainWindow::ReportSaveTitle(const QString& code, const QString& suffix) {
  return QStringLiteral("Запись анализа данных в ") + code + QLatin1Char('.') + suffix + QStringLiteral(" файл");
}

QString MainWindow::ChartSaveTitle(const QString& suffix) {
  return QStringLiteral("Запись графика результатов анализа в ") + suffix + QStringLiteral(".файл");
}

void MainWindow::createPrintActions() {
  mmSaveData->addSeparator();
  mmPrint = new QAction(tr("Print..."), this);
  mmPrint->setObjectName(QStringLiteral("mmPrint"));
  mmPrint->setShortcut(QKeySequence::Print);
  connect(mmPrint, &QAction::triggered, this, &MainWindow::printReport);
  mmSaveData->addAction(mmPrint);
  mmPrintPreview = new QAction(tr("Print Preview..."), this);
  mmPrintPreview->setObjectName(QStringLiteral("mmPrintPreview"));
  connect(mmPrintPreview, &QAction::triggered, this, &MainWindow::previewReport);
  mmSaveData->addAction(mmPrintPreview);
}

polvec::PrintedReport MainWindow::printedReport(bool withCharts) const {
  polvec::PrintedReport printed = polvec::PrintedReportOf(analysis_->Subject);
  if (withCharts) {
    printed.appendedPages =
        polvec::FactorPlanePages(polvec::ChartSubjectLine(analysis_->Subject), analysis_->Results.NormalizedScores);
  }
  return printed;
}

void MainWindow::SaveReportAsRtf(const QString& path) {
  requireNotTheDataFile(path);
  polvec::WriteFileAtomically(polvec::FsPath(path), polvec::WriteRtfReport(ReadReport(*reAnalysis->document())),
                              polvec::kUserNamedOutput);
}

void MainWindow::SaveReportAsPdf(const QString& path, bool withCharts) {
  const QByteArray pdf = polvec::RenderReportPdf(*reAnalysis->document(), printedReport(withCharts));
  if (pdf.isEmpty()) throw polvec::FileError(path.toStdString(), tr("the pages could not be drawn").toStdString());
  polvec::WriteFileAtomically(polvec::FsPath(path), std::string_view(pdf.constData(), static_cast<size_t>(pdf.size())),
                              polvec::kUserNamedOutput);
}

namespace {

// The printer as the report wants it unless the user changes it: A4 landscape, 15 mm margins.
void SetUpReportPrinter(QPrinter& printer, const polvec::PrintedReport& printed) {
  printer.setPageLayout(polvec::DefaultReportPageLayout());
  printer.setDocName(printed.title);
  printer.setCreator(QString::fromLatin1(polvec::kProgramName));
}

}  // namespace

void MainWindow::printReport() {
  if (!analysis_) return;
  QPrinter printer(QPrinter::HighResolution);
  SetUpReportPrinter(printer, printedReport(false));
  bool withCharts = false;
  if (!dialogs_->setUpPrinter(this, printer, withCharts)) return;
  runCommandBody([&] {
    if (polvec::PaintReportPages(printer, *reAnalysis->document(), printedReport(withCharts)) == 0) {
      const QString target = printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
      throw polvec::FileError(target.toStdString(), tr("the printer could not be started").toStdString());
    }
  });
}

void MainWindow::previewReport() {
  if (!analysis_) return;
  QPrinter printer(QPrinter::HighResolution);
  SetUpReportPrinter(printer, printedReport(false));
  dialogs_->showPrintPreview(this, printer, false, [this](QPrinter& target, bool withCharts) {
    polvec::PaintReportPages(target, *reAnalysis->document(), printedReport(withCharts));
  });
}

void MainWindow::saveChartFile(const QString& path, const QString& filter) {
  ChartFilter chosen = kChartFilters[0];
  bool matched = false;
  for (const ChartFilter& f : kChartFilters) {
    if (!matched && ChartFilterText(f) == filter) {
      chosen = f;
      matched = true;
    }
  }
  // A typed suffix other than the filter's says the format, at the screen's size.
  const std::optional<polvec::ChartFileFormat> typed =
      polvec::ChartFileFormatNamed(QFileInfo(path).suffix().toLower().toStdString());
  if (typed && *typed != chosen.format) chosen = ChartFilter{"", *typed, 1};
  if (chosen.format == polvec::ChartFileFormat::Gif) {
    polvec::WriteGifFile(polvec::FsPath(path), ChartD->grabPicture(), polvec::kUserNamedOutput);
    return;
  }
  polvec::WriteChartFile(polvec::FsPath(path), chosen.format, ChartD->size(),
                         [this](QPainter& painter, const QSize&) { ChartD->paintPicture(painter); }, chosen.scale,
                         polvec::kUserNamedOutput);
}
