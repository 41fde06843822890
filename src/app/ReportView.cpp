/*
 * Adds RTF to what the report editor copies: the base class makes the usual data, and the
 * selection goes through a scratch document into the RTF writer.
 */
#include "ReportView.h"

#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include "ReportDocument.h"
#include "ReportWriters.h"

ReportView::ReportView(QWidget* parent) : QTextEdit(parent) {}

QMimeData* ReportView::createMimeDataFromSelection() const {
  QMimeData* data = QTextEdit::createMimeDataFromSelection();
  const QTextCursor selection = textCursor();
  if (!data || !selection.hasSelection()) return data;
  QTextDocument copied;
  // Text without a font of its own takes the document's default, which a new document would not
  // share.
  copied.setDefaultFont(document()->defaultFont());
  QTextCursor(&copied).insertFragment(selection.selection());
  const std::string rtf = polvec::WriteRtfReport(ReadReport(copied));
  data->setData(QStringLiteral("text/rtf"), QByteArray(rtf.data(), static_cast<qsizetype>(rtf.size())));
  return data;
}
