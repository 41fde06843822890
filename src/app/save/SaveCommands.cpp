// Paper and other formats: Print and Print Preview of the report as displayed,
// the report saved as RTF or PDF, the chart saved as GIF, PNG, SVG or PDF.

#include "app/save/SaveCommands.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPrinter>
#include <QTextDocument>

#include "app/compare/WindowComparison.h"
#include "app/dialogs/DialogProvider.h"
#include "app/dialogs/FailureWording.h"
#include "app/window/ChartView.h"
#include "app/window/MainWindow.h"
#include "app/window/ReportView.h"
#include "chart/ChartFiles.h"
#include "chart/GifWriter.h"
#include "generated/ProgramInfo.h"
#include "model/AtomicFile.h"
#include "model/FileError.h"
#include "model/FsPath.h"
#include "model/OutputFileNames.h"
#include "print/DrawnOutputs.h"
#include "print/ReportDocument.h"
#include "print/ReportPdf.h"
#include "report/ReportWriters.h"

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

// The chosen filter's format and scale; a typed suffix other than the filter's
// says the format, at the screen's size.
ChartFilter ChosenChartFilter(const QString& path, const QString& filterText) {
  ChartFilter chosen = kChartFilters[0];
  for (const ChartFilter& filter : kChartFilters) {
    if (ChartFilterText(filter) == filterText) {
      chosen = filter;
      break;
    }
  }
  const std::optional<polvec::ChartFileFormat> typed =
      polvec::ChartFileFormatNamed(QFileInfo(path).suffix().toLower().toStdString());
  if (typed && *typed != chosen.format) chosen = ChartFilter{"", *typed, 1};
  return chosen;
}

QString ChartFormatName(polvec::ChartFileFormat format) {
  const std::string_view name = polvec::ChartFileFormatName(format);
  return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

}  // namespace

QString SaveCommands::ChartFilters() {
  QStringList filters;
  for (const ChartFilter& filter : kChartFilters) filters << ChartFilterText(filter);
  return filters.join(QStringLiteral(";;"));
}

QString SaveCommands::ReportFilters() { return QStringLiteral("RTF files (*.rtf);;") + tr("PDF files (*.pdf)"); }

// The dialogs' titles name the format: RTF and GIF, the first ones offered, as
// they always were, and the others in the same words.
QString SaveCommands::ReportSaveTitle(const QString& code, const QString& suffix) {
  return QStringLiteral("Запись анализа данных в ") + code + QLatin1Char('.') + suffix + QStringLiteral(" файл");
}

QString SaveCommands::ChartSaveTitle(const QString& suffix) {
  return QStringLiteral("Запись графика результатов анализа в ") + suffix + QStringLiteral(".файл");
}

SaveCommands::SaveCommands(MainWindow* window, QMenu* saveMenu, DialogProvider* dialogs)
    : QObject(window), window_(window), dialogs_(dialogs) {
  saveMenu->addSeparator();
  mmPrint = new QAction(tr("Print..."), window_);
  mmPrint->setObjectName(QStringLiteral("mmPrint"));
  mmPrint->setShortcut(QKeySequence::Print);
  connect(mmPrint, &QAction::triggered, this, CommandSlot(dialogs_, window_, this, &SaveCommands::printReport));
  saveMenu->addAction(mmPrint);
  mmPrintPreview = new QAction(tr("Print Preview..."), window_);
  mmPrintPreview->setObjectName(QStringLiteral("mmPrintPreview"));
  connect(mmPrintPreview, &QAction::triggered, this,
          CommandSlot(dialogs_, window_, this, &SaveCommands::previewReport));
  saveMenu->addAction(mmPrintPreview);
}

bool SaveCommands::saveAnalysis(QWidget* asker) {
  const polvec::SubjectAnalysis* analysis = window_->analysis();
  if (!analysis) return false;
  const std::string& code = analysis->Subject.Code;
  FileDialogRequest request;
  request.title = ReportSaveTitle(QString::fromStdString(code), QStringLiteral("rtf"));
  request.titleForSuffix = [c = QString::fromStdString(code)](const QString& suffix) {
    return ReportSaveTitle(c, suffix);
  };
  request.folder = window_->dialogFolder(true);
  request.proposedName = QString::fromStdString(polvec::ReportFileName(polvec::SafeFileStem(code)));
  // A comparison shown is saved under both codes.
  if (const WindowComparison* comparison = window_->comparison()) {
    request.proposedName = QString::fromStdString(
        polvec::ReportFileName(polvec::SafeFileStem(code) + " - " + polvec::SafeFileStem(comparison->b.Code)));
  }
  request.filter = ReportFilters();
  request.defaultSuffix = QStringLiteral("rtf");
  // The factor charts are one subject's; a comparison has its shift charts under Chart.
  if (!window_->comparison()) request.checkBoxText = tr("PDF: append the three factor charts");
  const SaveFileChoice choice = dialogs_->getSaveFile(asker ? asker : window_, request);
  if (choice.path.isEmpty()) return false;
  // The file's suffix says the format: the dialog brings the chosen filter's suffix to the name.
  const bool pdf = choice.path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive);
  bool saved = false;
  window_->runCommandBody([&] {
    window_->requireNotTheDataFile(choice.path);
    if (pdf) {
      SaveReportAsPdf(choice.path, choice.checkBoxChecked);
    } else {
      SaveReportAsRtf(choice.path);
    }
    window_->showFileWritten(choice.path);
    saved = true;
  });
  if (saved) window_->reportView()->document()->setModified(false);
  return saved;
}

void SaveCommands::mmSaveChartClick() {
  const polvec::SubjectAnalysis* analysis = window_->analysis();
  if (!analysis) return;
  const int pair = window_->checkedFactorPair();
  FileDialogRequest request;
  const polvec::ChartFileFormat proposed = kChartFilters[0].format;
  request.title = ChartSaveTitle(ChartFormatName(proposed));
  request.titleForSuffix = &SaveCommands::ChartSaveTitle;
  request.folder = window_->dialogFolder(true);
  request.proposedName = QString::fromStdString(
      polvec::ChartFileName(polvec::SafeFileStem(analysis->Subject.Code), pair, polvec::ChartFileSuffix(proposed)));
  request.filter = ChartFilters();
  const SaveFileChoice choice = dialogs_->getSaveFile(window_, request);
  if (choice.path.isEmpty()) return;
  // Let the chart repaint where the dialog covered it before it is pictured.
  QCoreApplication::processEvents();
  window_->runCommandBody([&] {
    window_->requireNotTheDataFile(choice.path);
    const ChartFilter chosen = ChosenChartFilter(choice.path, choice.filter);
    saveChartFile(choice.path, chosen.format, chosen.scale);
    window_->showFileWritten(choice.path);
  });
}

polvec::PrintedReport SaveCommands::printedReport(bool withCharts) const {
  return polvec::PrintedSubjectReport(*window_->analysis(), withCharts);
}

void SaveCommands::SaveReportAsRtf(const QString& path) {
  window_->requireNotTheDataFile(path);
  polvec::WriteFileAtomically(polvec::FsPath(path),
                              polvec::WriteRtfReport(ReadReport(*window_->reportView()->document())),
                              polvec::kUserNamedOutput);
}

void SaveCommands::SaveReportAsPdf(const QString& path, bool withCharts) {
  const QByteArray pdf = polvec::RenderReportPdf(*window_->reportView()->document(), printedReport(withCharts));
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

void SaveCommands::printReport() {
  if (!window_->analysis()) return;
  QPrinter printer(QPrinter::HighResolution);
  SetUpReportPrinter(printer, printedReport(false));
  bool withCharts = false;
  if (!dialogs_->setUpPrinter(window_, printer, withCharts)) return;
  window_->runCommandBody([&] {
    if (polvec::PaintReportPages(printer, *window_->reportView()->document(), printedReport(withCharts)) == 0) {
      const QString target = printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
      throw polvec::FileError(target.toStdString(), tr("the printer could not be started").toStdString());
    }
  });
}

void SaveCommands::previewReport() {
  if (!window_->analysis()) return;
  QPrinter printer(QPrinter::HighResolution);
  SetUpReportPrinter(printer, printedReport(false));
  // The preview paints from a slot of its own: a failure is said, never thrown into it.
  dialogs_->showPrintPreview(window_, printer, false, [this](QPrinter& target, bool withCharts) {
    RunShowingFailure(dialogs_, window_, [&] {
      polvec::PaintReportPages(target, *window_->reportView()->document(), printedReport(withCharts));
    });
  });
}

void SaveCommands::saveChartFile(const QString& path, polvec::ChartFileFormat format, int scale) {
  if (format == polvec::ChartFileFormat::Gif) {
    polvec::WriteGifFile(polvec::FsPath(path), window_->chartView()->grabPicture(), polvec::kUserNamedOutput);
    return;
  }
  polvec::WriteChartFile(
      polvec::FsPath(path), format, window_->chartView()->size(),
      [this](QPainter& painter, const QSize&) { window_->chartView()->paintPicture(painter); }, scale,
      polvec::kUserNamedOutput);
}
