/*
 * Converts between the report's own paragraphs and runs and Qt's blocks and fragments, in both
 * directions. RenderReport writes a report into a document, and ReadReport builds a new report
 * from whatever the document then holds. The ToQt and FromQt pairs, like DocumentText and
 * ReportText, mirror each other, so a property added to one side needs its counterpart on the
 * other or it is lost on reading back.
 */
#include "print/ReportDocument.h"

#include <QFontDatabase>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cmath>

using polvec::Alignment;
using polvec::CharFormat;
using polvec::FormattedReport;
using polvec::Paragraph;
using polvec::TextRun;

namespace {

Qt::Alignment ToQt(Alignment alignment) {
  switch (alignment) {
    case Alignment::Center: return Qt::AlignHCenter;
    case Alignment::Right: return Qt::AlignRight;
    case Alignment::Left: break;
  }
  return Qt::AlignLeft;
}

// Justified text has no counterpart in the report and reads as left.
Alignment FromQt(Qt::Alignment alignment) {
  const Qt::Alignment horizontal = alignment & Qt::AlignHorizontal_Mask;
  if (horizontal & Qt::AlignHCenter) return Alignment::Center;
  if (horizontal & Qt::AlignRight) return Alignment::Right;
  return Alignment::Left;
}

QTextCharFormat ToQt(const CharFormat& f) {
  QTextCharFormat format;
  format.setForeground(QColor(f.color.r, f.color.g, f.color.b));
  format.setFontPointSize(f.pointSize);
  format.setFontWeight(f.bold ? QFont::Bold : QFont::Normal);
  format.setFontItalic(f.italic);
  format.setFontUnderline(f.underline);
  format.setFontStrikeOut(f.strikeOut);
  return format;
}

CharFormat FromQt(const QTextCharFormat& format, int documentPointSize) {
  CharFormat f;
  if (format.foreground().style() != Qt::NoBrush) {
    const QColor c = format.foreground().color();
    f.color = {static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()), static_cast<uint8_t>(c.blue())};
  }
  const double size = format.fontPointSize();
  // An unset size reads as 0 and takes the document's size; others round to whole points, 10.5 to
  // 11, and never below 1.
  f.pointSize = size > 0 ? std::max(1, static_cast<int>(std::lround(size))) : documentPointSize;
  // Weights from DemiBold up count as bold, so a semi-bold paste becomes plain Bold when rendered
  // again.
  f.bold = format.fontWeight() >= QFont::DemiBold;
  f.italic = format.fontItalic();
  f.underline = format.fontUnderline();
  f.strikeOut = format.fontStrikeOut();
  return f;
}

QTextBlockFormat BlockFormat(Alignment alignment) {
  QTextBlockFormat format;
  format.setAlignment(ToQt(alignment));
  return format;
}

// Fragment text as the report holds it: a typed line break (Shift+Enter) is a
// line break, an embedded object (a pasted picture) has no text.
std::string ReportText(QString text) {
  // DocumentText maps both CR and LF to this separator, so a CR in the data comes back as LF.
  text.replace(QChar::LineSeparator, QLatin1Char('\n'));
  text.remove(QChar::ObjectReplacementCharacter);
  return text.toStdString();
}

// A data file's texts may hold a lone CR or LF; in the document that is a line
// break inside the paragraph, never the start of a new one.
QString DocumentText(const std::string& text) {
  QString out = QString::fromStdString(text);
  out.replace(QLatin1Char('\r'), QChar::LineSeparator);
  out.replace(QLatin1Char('\n'), QChar::LineSeparator);
  return out;
}

}  // namespace

QFont ReportFont() {
  QFont font;
  const QStringList families = QFontDatabase::families();
  if (families.contains(QStringLiteral("Courier New"))) {
    font = QFont(QStringLiteral("Courier New"));
  } else if (families.contains(QStringLiteral("Liberation Mono"))) {
    font = QFont(QStringLiteral("Liberation Mono"));
  } else {
    font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  }
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  font.setPointSize(polvec::kReportPointSize);
  return font;
}

void RenderReport(const FormattedReport& report, QTextDocument& document) {
  // Switching undo off also clears the steps recorded so far; only the setting is restored at the
  // end.
  const bool undo = document.isUndoRedoEnabled();
  document.setUndoRedoEnabled(false);
  QTextCursor cursor(&document);
  // Groups the insertions into one edit, so the layout is updated once at endEditBlock and not
  // after each run.
  cursor.beginEditBlock();
  const QTextCharFormat base = ToQt(polvec::BaseCharFormat());
  bool first = true;
  for (const Paragraph& p : report.paragraphs) {
    // A new document already holds one empty block. The first paragraph takes it over, since
    // inserting a block here too would leave a blank line on top.
    if (first) {
      cursor.setBlockFormat(BlockFormat(p.alignment));
      cursor.setBlockCharFormat(base);
      first = false;
    } else {
      // The base format gives a paragraph without runs its font size, and so the height of its
      // blank line.
      cursor.insertBlock(BlockFormat(p.alignment), base);
    }
    for (const TextRun& run : p.runs) {
      cursor.insertText(DocumentText(run.text), ToQt(run.format));
    }
  }
  cursor.endEditBlock();
  document.setUndoRedoEnabled(undo);
}

FormattedReport ReadReport(const QTextDocument& document) {
  FormattedReport report;
  const double defaultSize = document.defaultFont().pointSizeF();
  // A default font sized in pixels reports a point size of -1, and the report's own size stands
  // in.
  const int documentPointSize = defaultSize > 0 ? static_cast<int>(std::lround(defaultSize)) : polvec::kReportPointSize;
  report.paragraphs.reserve(static_cast<size_t>(document.blockCount()));
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    Paragraph paragraph;
    paragraph.alignment = FromQt(block.blockFormat().alignment());
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.isValid()) continue;
      std::string text = ReportText(fragment.text());
      // A fragment that held only embedded objects is empty by now and must not become a run.
      if (text.empty()) continue;
      const CharFormat format = FromQt(fragment.charFormat(), documentPointSize);
      // Neighbouring fragments may differ only in what the report does not keep.
      if (!paragraph.runs.empty() && paragraph.runs.back().format == format) {
        paragraph.runs.back().text += text;
      } else {
        paragraph.runs.push_back(TextRun{std::move(text), format});
      }
    }
    // Paragraphs without runs are kept too, so blank lines survive; a document with no text still
    // gives one empty paragraph.
    report.paragraphs.push_back(std::move(paragraph));
  }
  return report;
}
