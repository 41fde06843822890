#pragma once
// The report on paper: pages of a printer or a PDF file with a running header
// (the subject's code, full name and test date) and a footer "страница N из M".
// The window prints what it displays; the command-line tool lays out the same
// document from the report, so both give the same pages.

#include <QPageLayout>
#include <QString>
#include <functional>
#include <vector>

#include "model/Subject.h"

class QPagedPaintDevice;
class QPainter;
class QRectF;
class QTextDocument;

namespace polvec {

// Paints one appended page (a chart) into the page's area below the header.
using PagePainter = std::function<void(QPainter& painter, const QRectF& area)>;

struct PrintedReport {
  QString title;                           // the PDF's title: the code and the full name
  QString headerLeft;                      // the code and the full name
  QString headerRight;                     // the test date
  std::vector<PagePainter> appendedPages;  // after the report, one page each
  // Before the report, one page each over the whole area inside the margins, with
  // no running header or footer: the report's pages keep their numbers.
  std::vector<PagePainter> leadingPages;
};

// The title and header of a subject's report, no appended pages.
PrintedReport PrintedReportOf(const SubjectInfo& subject);

// A4 landscape with 15 mm margins: the report's three-column tables keep one
// line each, as in the RTF file.
QPageLayout DefaultReportPageLayout();

// Lays the document out on the device's pages (its page layout as set) and
// paints them, then the appended pages. A paragraph is never split across
// pages; colours and weights are kept. Of the device's page ranges, when set,
// only those pages are painted. The device must not be painted on yet.
// Returns the number of pages, 0 when the device could not be opened.
int PaintReportPages(QPagedPaintDevice& device, const QTextDocument& document, const PrintedReport& printed);

// The footer "страница N из M": in the report's language, Russian, in every
// interface language.
QString PageFooterText(int page, int pageCount);

}  // namespace polvec
