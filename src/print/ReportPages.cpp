#include "print/ReportPages.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPageRanges>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <memory>

#include "print/ReportDocument.h"

namespace polvec {
namespace {

constexpr double kMarginMillimetres = 15;
const QColor kRunningTextColor(64, 64, 64);

constexpr int kLayoutResolution = 4800;

// Sized in the layout's dots: the painter draws it scaled onto the device.
QFont RunningFont() {
  QFont font = ReportFont();
  font.setPixelSize((kReportPointSize - 1) * kLayoutResolution / 72);
  return font;
}

struct PageFrame {
  double width = 0;
  double headerHeight = 0;  // the band above the body: header line, rule, gap
  double bodyHeight = 0;
  double footerTop = 0;
  double lineHeight = 0;
};

// Header first, footer last: text extractors then read a page from top to bottom.
void PaintHeader(QPainter& painter, const PageFrame& frame, const PrintedReport& printed) {
  painter.save();
  painter.setFont(RunningFont());
  painter.setPen(kRunningTextColor);
  const QFontMetricsF metrics(painter.font());
  const double rightWidth = metrics.horizontalAdvance(printed.headerRight);
  const double gap = metrics.averageCharWidth() * 2;
  const QString left = metrics.elidedText(printed.headerLeft, Qt::ElideRight, frame.width - rightWidth - gap);
  const QRectF line(0, 0, frame.width, frame.lineHeight);
  painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, left);
  painter.drawText(line, Qt::AlignRight | Qt::AlignVCenter, printed.headerRight);
  const double rule = frame.lineHeight * 1.25;
  painter.drawLine(QPointF(0, rule), QPointF(frame.width, rule));
  painter.restore();
}

void PaintFooter(QPainter& painter, const PageFrame& frame, int page, int pageCount) {
  painter.save();
  painter.setFont(RunningFont());
  painter.setPen(kRunningTextColor);
  painter.drawText(QRectF(0, frame.footerTop, frame.width, frame.lineHeight), Qt::AlignHCenter | Qt::AlignVCenter,
                   PageFooterText(page, pageCount));
  painter.restore();
}

struct PlacedLine {
  const QTextLayout* layout;
  int line;
  double top;  // the line's top on its page, below the header
};

double BlockHeight(const QTextBlock& block) {
  const QTextLayout* layout = block.isValid() ? block.layout() : nullptr;
  if (!layout || layout->lineCount() == 0) return 0;
  const QTextLine first = layout->lineAt(0);
  const QTextLine last = layout->lineAt(layout->lineCount() - 1);
  return last.y() + last.height() - first.y();
}

// The row that names a table's columns ("Ранг   D   Понятия ...", " N Ранг
// Mean   SD ... Понятия (объекты)"): the word "Понятия" and no figure. Its
// table goes on to the next empty line; the line above it, when there is one,
// holds the titles of the columns (the reference concepts, "F1 F2 F3").
bool IsColumnHeading(const QTextBlock& block) {
  if (!block.isValid()) return false;
  const QString text = block.text();
  return text.contains(QStringLiteral("Понятия")) &&
         std::none_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

bool IsEmpty(const QTextBlock& block) { return block.text().trimmed().isEmpty(); }

// The document's lines, page by page. A paragraph that does not fit in what is
// left of a page starts the next one, so a wrapped table row is never cut in
// two; only a paragraph longer than a whole page is split, between its lines.
// A table's heading starts a page rather than end one without a row under it,
// and a table continued on the next page has its heading there again. Each
// line is drawn once on a page, also for text extractors, which see through
// clipping.
std::vector<std::vector<PlacedLine>> LinesByPage(QTextDocument& document, double pageHeight) {
  std::vector<std::vector<PlacedLine>> pages(1);
  double used = 0;
  auto newPage = [&] {
    pages.emplace_back();
    used = 0;
  };
  auto place = [&](const QTextLayout* layout) {
    for (int i = 0; i < layout->lineCount(); ++i) {
      pages.back().push_back(PlacedLine{layout, i, used});
      used += layout->lineAt(i).height();
    }
  };
  std::vector<QTextBlock> heading;  // the heading of the table under way, empty outside one
  double headingHeight = 0;
  document.documentLayout()->documentSize();  // lays the whole document out
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    const QTextLayout* layout = block.layout();
    if (IsEmpty(block)) heading.clear();
    if (!layout || layout->lineCount() == 0) continue;
    const double height = BlockHeight(block);
    const bool whole = height <= pageHeight;
    // The titles, the column names and the first row go on one page.
    double together = height;
    if (IsColumnHeading(block.next()) && !IsEmpty(block)) {
      together += BlockHeight(block.next()) + BlockHeight(block.next().next());
    } else if (IsColumnHeading(block) && heading.empty()) {
      together += BlockHeight(block.next());
    }
    if (IsColumnHeading(block)) {
      heading.clear();
      if (block.previous().isValid() && !IsEmpty(block.previous())) heading.push_back(block.previous());
      heading.push_back(block);
      headingHeight = 0;
      for (const QTextBlock& line : heading) headingHeight += BlockHeight(line);
    }
    const bool row = !heading.empty() && block != heading.back() && block != heading.front();
    if (together <= pageHeight && used > 0 && used + together > pageHeight) {
      newPage();
      if (row && headingHeight + height <= pageHeight) {
        for (const QTextBlock& line : heading) place(line.layout());
      }
    } else if (whole && used > 0 && used + height > pageHeight) {
      newPage();
    }
    for (int i = 0; i < layout->lineCount(); ++i) {
      const QTextLine line = layout->lineAt(i);
      if (!whole && used > 0 && used + line.height() > pageHeight) newPage();
      pages.back().push_back(PlacedLine{layout, i, used});
      used += line.height();
    }
  }
  return pages;
}

}  // namespace

PrintedReport PrintedReportOf(const SubjectInfo& subject) {
  PrintedReport printed;
  const QString code = QString::fromStdString(subject.Code).simplified();
  const QString name = QString::fromStdString(subject.FullName).simplified();
  printed.headerLeft = code.isEmpty() ? name : name.isEmpty() ? code : code + QStringLiteral("  ") + name;
  printed.title = code.isEmpty() || name.isEmpty() ? code + name : code + QLatin1Char(' ') + name;
  printed.headerRight = QString::fromStdString(subject.TestDate).simplified();
  return printed;
}

QPageLayout DefaultReportPageLayout() {
  return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                     QMarginsF(kMarginMillimetres, kMarginMillimetres, kMarginMillimetres, kMarginMillimetres),
                     QPageLayout::Millimeter);
}

// The report is Russian whatever the interface speaks, and so is its footer.
QString PageFooterText(int page, int pageCount) { return QStringLiteral("страница %1 из %2").arg(page).arg(pageCount); }

int PaintReportPages(QPagedPaintDevice& device, const QTextDocument& source, const PrintedReport& printed) {
  // The pages are laid out at a fine resolution of their own and drawn scaled
  // onto the device: a font's size in whole device pixels would otherwise
  // change the line widths from printer to printer. At 4,800 dots per inch a
  // full 126-character line of 10-point characters fits the 267 mm line.
  QBuffer discarded;
  discarded.open(QIODevice::WriteOnly);
  QPdfWriter metrics(&discarded);
  metrics.setResolution(kLayoutResolution);
  metrics.setPageLayout(device.pageLayout());

  // A copy measured on those pages, so that the lines break where they will be
  // printed, not where the screen would break them.
  std::unique_ptr<QTextDocument> document(source.clone());
  document->documentLayout()->setPaintDevice(&metrics);
  document->setDocumentMargin(0);
  // Nothing may run past the right margin, not even a word wider than the page.
  QTextOption wrapping = document->defaultTextOption();
  wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  wrapping.setUseDesignMetrics(true);
  document->setDefaultTextOption(wrapping);

  const QPageLayout layout = device.pageLayout();
  const QRectF paper = layout.fullRect(QPageLayout::Millimeter);
  const QMarginsF margins = layout.margins(QPageLayout::Millimeter);
  const double dotsPerMillimetre = kLayoutResolution / 25.4;
  PageFrame frame;
  frame.width = (paper.width() - margins.left() - margins.right()) * dotsPerMillimetre;
  const double height = (paper.height() - margins.top() - margins.bottom()) * dotsPerMillimetre;
  frame.lineHeight = QFontMetricsF(RunningFont(), &metrics).height();
  frame.headerHeight = frame.lineHeight * 2;
  frame.bodyHeight = height - frame.headerHeight - frame.lineHeight * 1.75;
  frame.footerTop = height - frame.lineHeight;
  document->setTextWidth(frame.width);
  const std::vector<std::vector<PlacedLine>> lines = LinesByPage(*document, frame.bodyHeight);

  QPainter painter;
  if (!painter.begin(&device)) return 0;
  painter.scale(device.logicalDpiX() / double(kLayoutResolution), device.logicalDpiY() / double(kLayoutResolution));
  const int reportPages = static_cast<int>(lines.size());
  const int pageCount = reportPages + static_cast<int>(printed.appendedPages.size());
  // The pages the user chose in the print dialog, all when none.
  const QPageRanges chosen = device.pageRanges();
  bool first = true;
  for (const PagePainter& paint : printed.leadingPages) {
    if (!first) device.newPage();
    first = false;
    painter.save();
    const QRectF area(0, 0, frame.width, height);
    painter.setClipRect(area);
    paint(painter, area);
    painter.restore();
  }
  for (int page = 0; page < pageCount; ++page) {
    if (!chosen.isEmpty() && !chosen.contains(page + 1)) continue;
    if (!first) device.newPage();
    first = false;
    PaintHeader(painter, frame, printed);
    painter.save();
    if (page < reportPages) {
      painter.translate(0, frame.headerHeight);
      painter.setPen(Qt::black);  // text without a colour of its own
      for (const PlacedLine& placed : lines[static_cast<size_t>(page)]) {
        const QTextLine line = placed.layout->lineAt(placed.line);
        line.draw(&painter, QPointF(placed.layout->position().x(), placed.top - line.y()));
      }
    } else {
      const QRectF area(0, frame.headerHeight, frame.width, frame.bodyHeight);
      painter.setClipRect(area);
      printed.appendedPages[static_cast<size_t>(page - reportPages)](painter, area);
    }
    painter.restore();
    PaintFooter(painter, frame, page + 1, pageCount);
  }
  painter.end();
  return pageCount;
}

}  // namespace polvec
