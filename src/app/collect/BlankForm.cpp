/*
 * Draws the questionnaire for paper as a PDF in memory: a page of instructions, then a page for
 * each concept with its scales, circles and the digits to type in later. BlankFormPdf sets up the
 * writer and one painter and hands the same page rectangle to the drawing routines. Positions and
 * sizes of the boxes are fractions of that rectangle, so they follow a change of paper or margins,
 * while the fonts are set in points.
 */
#include "app/collect/BlankForm.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>

#include "generated/ProgramInfo.h"
#include "model/QuestionnaireTables.h"

namespace {

// The paper goes to the subject: its texts are Russian in the source, like the
// test on screen.

constexpr int kPositions = polvec::kScalePoints;

void DrawHeaderLine(QPainter& painter, const QRectF& area) {
  // Only the size is changed here; the weight is whatever the drawing before left, so a routine
  // that ends with a bold font would make the next header bold.
  QFont f = painter.font();
  f.setPointSizeF(10);
  painter.setFont(f);
  painter.drawText(
      area, Qt::AlignLeft | Qt::AlignVCenter,
      QCoreApplication::translate("BlankForm",
                                  "Код: ____________    ФИО: ________________________________    Дата: ____________"));
}

void DrawInstructionPage(QPainter& painter, const QRectF& page) {
  DrawHeaderLine(painter, QRectF(page.left(), page.top(), page.width(), page.height() * 0.04));
  QTextDocument text;
  QFont f = painter.font();
  f.setPointSizeF(12);
  text.setDefaultFont(f);
  text.setTextWidth(page.width());
  text.setHtml(QCoreApplication::translate(
      "BlankForm",
      "<h2 align=center>Инструкция</h2>"
      "<p>На следующих страницах 32 понятия, по одному на странице. Каждое понятие нужно оценить "
      "по 18 шкалам. У каждой шкалы два противоположных слова и семь кружков между ними.</p>"
      "<p>Обведите на каждой шкале один кружок, который лучше всего передаёт ваше впечатление "
      "от понятия: чем ближе к слову, тем сильнее оно подходит. Средний кружок выбирайте, только "
      "если не подходит ни одно из двух слов.</p>"
      "<p>Правильных и неправильных ответов нет. Отвечайте быстро, не задумываясь: важно первое "
      "впечатление. Не пропускайте ни одной шкалы.</p>"
      "<p style='color:#555'>Цифры под кружками нужны психологу для ввода ответов в программу.</p>"));
  // drawContents paints from the painter's origin, so the origin is moved below the header line
  // and put back for whatever is drawn next.
  painter.save();
  painter.translate(page.left(), page.top() + page.height() * 0.08);
  text.drawContents(&painter);
  painter.restore();
}

void DrawConceptPage(QPainter& painter, const QRectF& page, int conceptNo) {
  DrawHeaderLine(painter, QRectF(page.left(), page.top(), page.width(), page.height() * 0.04));
  QFont f = painter.font();
  f.setPointSizeF(9);
  painter.setFont(f);
  // Shares the strip of the header line, aligned to its right end: "1 / 32" on the first concept
  // page.
  painter.drawText(QRectF(page.left(), page.top(), page.width(), page.height() * 0.04),
                   Qt::AlignRight | Qt::AlignVCenter,
                   QCoreApplication::translate("BlankForm", "%1 / %2").arg(conceptNo).arg(polvec::kConceptCount));
  f.setPointSizeF(20);
  f.setBold(true);
  painter.setFont(f);
  // In parts of the page height, the header takes 0 to 0.04, the title 0.05 to 0.12, and the
  // scales start at 0.14 and share the remaining 0.86 equally.
  const double titleTop = page.top() + page.height() * 0.05;
  painter.drawText(QRectF(page.left(), titleTop, page.width(), page.height() * 0.07), Qt::AlignCenter,
                   QString::fromUtf8(polvec::ConceptNames[polvec::ConceptIndex(conceptNo)]));

  const double top = titleTop + page.height() * 0.09;
  const double rowHeight = (page.bottom() - top) / polvec::kScaleCount;
  // The two poles take 22% of the width each, which leaves 56% for seven cells of 8%.
  const double poleWidth = page.width() * 0.22;
  const double cellWidth = (page.width() - 2 * poleWidth) / kPositions;
  // Taking the smaller side keeps neighbouring circles apart both ways: the diameter is 0.4 of it.
  const double radius = std::min(cellWidth, rowHeight) * 0.2;
  // Copied from the bold title font, so both size and weight have to be set back.
  QFont poleFont = painter.font();
  poleFont.setPointSizeF(12);
  poleFont.setBold(false);
  QFont numberFont = poleFont;
  numberFont.setPointSizeF(9);
  for (int k = 1; k <= polvec::kScaleCount; ++k) {
    const double y = top + (k - 1) * rowHeight;
    // 0.38 is half of the 0.76 given to the pole texts, so the words are centred on the circles.
    // The digits use the space below.
    const double circleY = y + rowHeight * 0.38;
    painter.setFont(poleFont);
    painter.setPen(Qt::black);
    const QRectF left(page.left(), y, poleWidth - radius, rowHeight * 0.76);
    const QRectF right(page.right() - poleWidth + radius, y, poleWidth - radius, rowHeight * 0.76);
    // The poles are stored in pairs: scale 1 has entries 0 and 1, scale 18 has 34 and 35.
    painter.drawText(left, Qt::AlignRight | Qt::AlignVCenter,
                     QString::fromUtf8(polvec::ScalePoles[static_cast<size_t>(2 * k - 2)]));
    painter.drawText(right, Qt::AlignLeft | Qt::AlignVCenter,
                     QString::fromUtf8(polvec::ScalePoles[static_cast<size_t>(2 * k - 1)]));
    painter.setPen(QPen(Qt::gray, radius * 0.08));
    const double x0 = page.left() + poleWidth + cellWidth / 2;
    // Drawn before the circles, whose white filling then covers the line inside them.
    painter.drawLine(QPointF(x0, circleY), QPointF(x0 + (kPositions - 1) * cellWidth, circleY));
    for (int p = 1; p <= kPositions; ++p) {
      const QPointF centre(x0 + (p - 1) * cellWidth, circleY);
      painter.setPen(QPen(Qt::black, radius * 0.1));
      painter.setBrush(Qt::white);
      painter.drawEllipse(centre, radius, radius);
      painter.setFont(numberFont);
      painter.setPen(QColor(90, 90, 90));
      // The digit is the rating for this scale and position, not the position itself, so it can be
      // typed in as printed.
      painter.drawText(QRectF(centre.x() - cellWidth / 2, circleY + radius, cellWidth, rowHeight * 0.3),
                       Qt::AlignHCenter | Qt::AlignTop, QString::number(polvec::RatingOfPosition(k, p)));
    }
    // Lines only separate rows, so the last row has none.
    if (k < polvec::kScaleCount) {
      painter.setPen(QPen(QColor(220, 220, 220), radius * 0.05));
      painter.drawLine(QPointF(page.left(), y + rowHeight), QPointF(page.right(), y + rowHeight));
    }
  }
}

}  // namespace

QByteArray BlankFormPdf() {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter writer(&buffer);
  writer.setTitle(QCoreApplication::translate("BlankForm", "Семантический дифференциал: бланк"));
  writer.setCreator(QString::fromLatin1(polvec::kProgramName));
  writer.setResolution(300);
  // Has to come before the painter starts and before the size is read: width() and height() give
  // the area inside the margins, here 180 by 273 mm, about 2126 by 3224 dots at 300 per inch.
  writer.setPageLayout(
      QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 12, 15, 12), QPageLayout::Millimeter));
  QPainter painter(&writer);
  painter.setRenderHint(QPainter::Antialiasing);
  // The origin is the corner inside the margins, so they must not be added again.
  const QRectF page(QPointF(0, 0), QSizeF(writer.width(), writer.height()));
  DrawInstructionPage(painter, page);
  for (int conceptNo = 1; conceptNo <= polvec::kConceptCount; ++conceptNo) {
    // The writer begins with a page of its own, used by the instructions, so a new page is needed
    // before each concept and none after the last.
    writer.newPage();
    DrawConceptPage(painter, page, conceptNo);
  }
  // Ending the painter completes the PDF in the buffer; bytes must not be returned before that.
  painter.end();
  return bytes;
}
