#include "app/window/ReportView.h"

#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include "print/ReportDocument.h"
#include "report/ReportWriters.h"

const QString ReportView::kOwnFormat = QStringLiteral("application/x-polvec-report-html");

ReportView::ReportView(QWidget* parent) : QTextEdit(parent) {}

// QTextEdit's own clipboard data lists only the formats it makes itself
// (plain text, HTML, ODF, Markdown): a format added to it with setData is held
// but never offered, so the X11 clipboard never showed RTF. The copy is made
// here whole instead, every format from the report's writers.
QMimeData* ReportView::createMimeDataFromSelection() const {
  const QTextCursor selection = textCursor();
  if (!selection.hasSelection()) return QTextEdit::createMimeDataFromSelection();
  const QTextDocumentFragment fragment = selection.selection();
  QTextDocument copied;
  copied.setDefaultFont(document()->defaultFont());
  QTextCursor(&copied).insertFragment(fragment);
  const polvec::FormattedReport report = ReadReport(copied);

  auto* mime = new QMimeData;
  const std::string rtf = polvec::WriteRtfReport(report);
  const QByteArray rtfBytes(rtf.data(), static_cast<qsizetype>(rtf.size()));
  // The names word processors look for: LibreOffice and others on X11, Word on Windows and macOS.
  for (const char* name : {"text/rtf", "text/richtext", "application/rtf"})
    mime->setData(QString::fromLatin1(name), rtfBytes);
  polvec::HtmlOptions html;
  html.fontFamily = document()->defaultFont().family().toStdString();
  html.inlineStyles = true;
  mime->setHtml(QString::fromStdString(polvec::WriteHtmlReport(report, html)));
  mime->setText(fragment.toPlainText());
  // Pasting back into the report takes Qt's own form of the piece, which keeps
  // real blanks where the word processors' HTML has no-break ones.
  mime->setData(kOwnFormat, fragment.toHtml().toUtf8());
  return mime;
}

bool ReportView::canInsertFromMimeData(const QMimeData* source) const {
  return source->hasFormat(kOwnFormat) || QTextEdit::canInsertFromMimeData(source);
}

void ReportView::insertFromMimeData(const QMimeData* source) {
  if (!source->hasFormat(kOwnFormat)) {
    QTextEdit::insertFromMimeData(source);
    return;
  }
  textCursor().insertFragment(QTextDocumentFragment::fromHtml(QString::fromUtf8(source->data(kOwnFormat)), document()));
  ensureCursorVisible();
}
