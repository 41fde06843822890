// Copy and Cut in the report: the clipboard carries RTF under the names word
// processors read, HTML in the report's fixed-width face with its sizes,
// colours, weights, alignment and blanks, and plain text; pasting back into the
// report keeps real blanks.

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "WindowFixture.h"
#include "print/ReportDocument.h"
#include "report/ReportWriters.h"

namespace {

// The text of the HTML's paragraphs, entities decoded, tags dropped.
QStringList HtmlParagraphs(const QString& html) {
  QStringList paragraphs;
  const QRegularExpression p(QStringLiteral("<p[^>]*>(.*?)</p>"), QRegularExpression::DotMatchesEverythingOption);
  for (auto it = p.globalMatch(html); it.hasNext();) {
    QString text = it.next().captured(1);
    text.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    text.replace(QStringLiteral("&nbsp;"), QStringLiteral(" ")).replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">")).replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    paragraphs << text;
  }
  return paragraphs;
}

// Selects the first block that starts with `start`.
QTextCursor SelectLine(QTextDocument* document, const QString& start) {
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
    if (!block.text().startsWith(start)) continue;
    QTextCursor cursor(block);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    return cursor;
  }
  return {};
}

}  // namespace

class ReportClipboardTest : public QObject {
  Q_OBJECT

 private slots:
  void copyOffersEveryFormat_data();
  void copyOffersEveryFormat();
  void aTableRowKeepsItsColumns();
  void pasteBackKeepsRealBlanks();
};

void ReportClipboardTest::copyOffersEveryFormat_data() {
  QTest::addColumn<QString>("command");
  QTest::newRow("copy") << "Copy1";
  QTest::newRow("cut") << "CutItem";
}

void ReportClipboardTest::copyOffersEveryFormat() {
  QFETCH(QString, command);
  WindowFixture f;
  f.open(ConformanceFile("realistic_1.cry"));
  const polvec::FormattedReport shown = ReadReport(*f.report()->document());
  const QString plain = f.report()->toPlainText();
  f.trigger("SelectAll1");
  f.trigger(qPrintable(command));
  const QMimeData* data = QApplication::clipboard()->mimeData();
  for (const char* format : {"text/rtf", "text/richtext", "application/rtf", "text/html", "text/plain"}) {
    QVERIFY2(data->formats().contains(QLatin1String(format)), format);
  }
  const std::string rtf = polvec::WriteRtfReport(shown);
  QCOMPARE(data->data("text/rtf"), QByteArray::fromStdString(rtf));
  QCOMPARE(data->data("text/richtext"), QByteArray::fromStdString(rtf));
  QCOMPARE(data->text(), plain);

  const QString html = data->html();
  const QStringList lines = plain.split(QLatin1Char('\n'));
  const QString family = f.report()->document()->defaultFont().family();
  QVERIFY2(html.contains(QStringLiteral("font-family:'%1'").arg(family)) ||
               html.contains(QStringLiteral("font-family:'Courier New','Liberation Mono',monospace")),
           qPrintable(family));
  QVERIFY(html.contains(QStringLiteral("monospace;font-size:10pt")));
  QVERIFY(html.contains(QStringLiteral("white-space:pre-wrap")));
  // The RTF file's page and solid lines, so that a word processor gives the same pages.
  QVERIFY(html.contains(QStringLiteral("@page{size:A4 landscape;margin:1cm}")));
  QCOMPARE(html.count(QStringLiteral("<p style=\"margin-top:0cm;margin-bottom:0cm;line-height:100%;")), lines.size());
  QVERIFY(html.contains(QStringLiteral(";text-align:center\">")));
  QVERIFY(html.contains(QStringLiteral(";text-align:right\">")));
  QVERIFY(html.contains(QStringLiteral("font-weight:bold")));
  QVERIFY(QRegularExpression(QStringLiteral("color:#(?!000000)[0-9a-f]{6}")).match(html).hasMatch());
  QCOMPARE(HtmlParagraphs(html), lines);
}

void ReportClipboardTest::aTableRowKeepsItsColumns() {
  WindowFixture f;
  f.open(ConformanceFile("realistic_1.cry"));
  // The ranking table's first row: runs of blanks between its columns.
  const QTextCursor row = SelectLine(f.report()->document(), QStringLiteral(" 1    1 "));
  QVERIFY(row.hasSelection());
  const QString text = row.selectedText();
  QVERIFY(text.contains(QStringLiteral("   ")));
  f.report()->setTextCursor(row);
  f.trigger("Copy1");
  const QMimeData* data = QApplication::clipboard()->mimeData();
  QCOMPARE(HtmlParagraphs(data->html()), QStringList{text});
  // A reader that collapses ordinary blanks keeps no-break ones: no two ordinary blanks in a row.
  QVERIFY(!QRegularExpression(QStringLiteral("<p[^>]*>[^<]*  ")).match(data->html()).hasMatch());
  QCOMPARE(data->text(), text);
}

void ReportClipboardTest::pasteBackKeepsRealBlanks() {
  WindowFixture f;
  f.open(ConformanceFile("realistic_1.cry"));
  const QTextCursor row = SelectLine(f.report()->document(), QStringLiteral(" 1    1 "));
  const QString text = row.selectedText();
  f.report()->setTextCursor(row);
  f.trigger("Copy1");
  f.report()->moveCursor(QTextCursor::End);
  f.trigger("PasteItem");
  QVERIFY(f.report()->document()->lastBlock().text().endsWith(text));
  QVERIFY(!f.report()->document()->lastBlock().text().contains(QChar::Nbsp));
}

QTEST_MAIN(ReportClipboardTest)
#include "ReportClipboardTest.moc"
