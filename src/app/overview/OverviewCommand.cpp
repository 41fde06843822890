/*
 * Puts an overview page of the open subject, or of a comparison, in front in the analysis panel,
 * and saves or prints that page. toggle() builds the page, hands it to the view and remembers the
 * widget it covers; savePage() and printPage() draw the page the view holds and do not build it
 * anew. The panel's current widget decides whether the page counts as shown: the menu action's
 * check mark follows it, also when other code changes the panel.
 */
#include "app/overview/OverviewCommand.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QStackedWidget>

#include "app/compare/WindowComparison.h"
#include "app/dialogs/DialogProvider.h"
#include "app/dialogs/FailureWording.h"
#include "app/overview/OverviewView.h"
#include "app/window/MainWindow.h"
#include "chart/ChartFiles.h"
#include "chart/OverviewRenderer.h"
#include "generated/ProgramInfo.h"
#include "model/FileError.h"
#include "model/FsPath.h"
#include "model/OutputFileNames.h"
#include "model/UserLocale.h"
#include "print/DrawnOutputs.h"
#include "print/ReportPages.h"
#include "print/ReportPdf.h"

namespace {

// The text stays untranslated in the table and FilterText() translates it at each use, as a
// constant table is built before a translator can be installed.
struct PageFilter {
  const char* text;
  polvec::ChartFileFormat format;
  int scale;
};
// The filters of Save > Chart, in the user's language.
constexpr PageFilter kPageFilters[] = {
    {QT_TRANSLATE_NOOP("MainWindow", "PNG files (*.png)"), polvec::ChartFileFormat::Png, 1},
    {QT_TRANSLATE_NOOP("MainWindow", "PNG files, twice the size (*.png)"), polvec::ChartFileFormat::Png, 2},
    {QT_TRANSLATE_NOOP("MainWindow", "SVG files (*.svg)"), polvec::ChartFileFormat::Svg, 1},
    {QT_TRANSLATE_NOOP("MainWindow", "PDF files (*.pdf)"), polvec::ChartFileFormat::Pdf, 1},
};

QString FilterText(const PageFilter& filter) { return QCoreApplication::translate("MainWindow", filter.text); }

}  // namespace

OverviewCommand::OverviewCommand(MainWindow* window, QMenu* chartMenu, QStackedWidget* panel, DialogProvider* dialogs)
    : QObject(window), window_(window), panel_(panel), dialogs_(dialogs) {
  chartMenu->addSeparator();
  action_ = new QAction(tr("Overview"), window);
  action_->setObjectName(QStringLiteral("mmOverview"));
  action_->setCheckable(true);
  chartMenu->addAction(action_);
  view_ = new OverviewView(panel);
  view_->setObjectName(QStringLiteral("OverviewD"));
  panel->addWidget(view_);
  // Bound to triggered and not to toggled: the setChecked() calls in this class can emit toggled,
  // which would run the command again.
  connect(action_, &QAction::triggered, this, CommandSlot(dialogs_, window_, [this] { toggle(action_->isChecked()); }));
  connect(view_->saveButton(), &QPushButton::clicked, this,
          CommandSlot(dialogs_, window_, this, &OverviewCommand::savePage));
  connect(view_->printButton(), &QPushButton::clicked, this,
          CommandSlot(dialogs_, window_, this, &OverviewCommand::printPage));
  // Whatever brings something else to the front (Analysis, a factor plane, a new subject) ends the page.
  connect(panel, &QStackedWidget::currentChanged, this,
          [this] { action_->setChecked(panel_->currentWidget() == view_); });
}

void OverviewCommand::toggle(bool shown) {
  const polvec::SubjectAnalysis* analysis = window_->analysis();
  if (!shown || !analysis) {
    // `before_` is null until the command has first shown the page; the panel's first widget then
    // takes its place.
    if (panel_->currentWidget() == view_) panel_->setCurrentWidget(before_ ? before_ : panel_->widget(0));
    action_->setChecked(false);
    return;
  }
  window_->runCommandBody([&] {
    // After Compare with..., the page of the comparison: B's, with A beside it.
    const WindowComparison* comparison = window_->comparison();
    view_->setPage(comparison ? polvec::BuildComparisonOverview(analysis->Subject, analysis->Ratings, comparison->b,
                                                                comparison->ratingsB, polvec::UserDecimalSeparator())
                              : polvec::BuildOverviewPage(analysis->Subject, analysis->Ratings, analysis->Results,
                                                          polvec::UserDecimalSeparator()));
    // Showing the page again while it is in front only renews its content. Without this test the
    // page would be recorded as its own predecessor and could not be taken away.
    if (panel_->currentWidget() != view_) before_ = panel_->currentWidget();
    panel_->setCurrentWidget(view_);
  });
  // Read from the panel and not from `shown`, as a click has already checked the action: if no
  // page came to the front, the mark goes.
  action_->setChecked(panel_->currentWidget() == view_);
}

QString OverviewCommand::Filters() {
  QStringList filters;
  for (const PageFilter& filter : kPageFilters) filters << FilterText(filter);
  return filters.join(QStringLiteral(";;"));
}

void OverviewCommand::writePage(const QString& path, const QString& filter) const {
  // A filter that matches no entry leaves the first, PNG at single size.
  PageFilter chosen = kPageFilters[0];
  for (const PageFilter& f : kPageFilters) {
    if (FilterText(f) == filter) chosen = f;
  }
  // A typed suffix other than the filter's says the format.
  const auto typed = polvec::ChartFileFormatNamed(QFileInfo(path).suffix().toLower().toStdString());
  // "page.svg" under the double-size PNG filter is written as SVG at scale 1; "page.png" keeps
  // scale 2, since the formats agree.
  if (typed && *typed != chosen.format) chosen = PageFilter{"", *typed, 1};
  polvec::WriteOverviewFile(polvec::FsPath(path), chosen.format, view_->page(), chosen.scale, polvec::kUserNamedOutput);
}

void OverviewCommand::savePage() {
  const polvec::SubjectAnalysis* analysis = window_->analysis();
  if (!analysis) return;
  FileDialogRequest request;
  request.title = tr("Save the overview page");
  request.folder = window_->dialogFolder(true);
  request.proposedName = QString::fromStdString(polvec::OverviewFileName(
      polvec::SafeFileStem(analysis->Subject.Code), polvec::ChartFileSuffix(kPageFilters[0].format)));
  request.filter = Filters();
  const SaveFileChoice choice = dialogs_->getSaveFile(window_, request);
  if (choice.path.isEmpty()) return;
  window_->runCommandBody([&] {
    // Stands before the write, as a check afterwards would come too late for a file already
    // replaced.
    window_->requireNotTheDataFile(choice.path);
    writePage(choice.path, choice.filter);
  });
}

void OverviewCommand::printPage() {
  const polvec::SubjectAnalysis* analysis = window_->analysis();
  if (!analysis) return;
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageLayout(polvec::DefaultReportPageLayout());
  printer.setDocName(polvec::PrintedReportOf(analysis->Subject).title);
  printer.setCreator(QString::fromLatin1(polvec::kProgramName));
  bool withCharts = false;
  if (!dialogs_->setUpPrinter(window_, printer, withCharts)) return;
  window_->runCommandBody([&] {
    QPainter painter;
    if (!painter.begin(&printer)) {
      const QString target = printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
      throw polvec::FileError(target.toStdString(), tr("the printer could not be started").toStdString());
    }
    // Taken after the dialog, where paper and margins may have changed. The painter's origin is
    // the corner of the printable area, so only its size counts: A4 landscape with 15 mm margins
    // leaves 267 by 180 mm, about 6300 by 4250 pixels at 600 dpi.
    const QRectF area(QPointF(0, 0), printer.pageLayout().paintRectPixels(printer.resolution()).size());
    polvec::PaintOverviewPage(painter, area.size().toSize(), view_->page());
    // With the factor planes asked for, one page each after the overview.
    if (withCharts) {
      for (const polvec::PagePainter& plane :
           polvec::FactorPlanePages(polvec::ChartSubjectLine(analysis->Subject), analysis->Results.NormalizedScores)) {
        // Before each plane and not after it, so that no empty page ends the job.
        printer.newPage();
        // Keeps one page's pen, font or transform from reaching the next.
        painter.save();
        plane(painter, area);
        painter.restore();
      }
    }
    painter.end();
  });
}
