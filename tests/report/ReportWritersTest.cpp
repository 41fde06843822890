// The report as it leaves the program: marked lines, RTF that word processors
// read with the Cyrillic intact, and well-formed HTML.

#include <QRegularExpression>
#include <QTest>
#include <algorithm>
#include <regex>

#include "report/ReportMarkup.h"
#include "report/ReportWriters.h"

using namespace polvec;

namespace {

// A small report with every kind of paragraph and run the writers meet.
ReportLines SampleReport() {
  ReportLines report;
  report.SetReportAlignment(Alignment::Center);
  report.AppendReportLine(LineBuilder().markup("#051Код:$ ").verbatim("{a}\\b#1$").take());
  report.SetReportAlignment(Alignment::Left);
  report.AppendReportLine("");
  report.AppendReportLine("  0.85 #351Я$ <&> \"x\"");
  report.SetReportAlignment(Alignment::Right);
  report.AppendReportLine("#052курсив$");
  return report;
}

// Braces outside escapes must balance, and never close more than they opened.
bool RtfBracesBalance(const std::string& rtf) {
  int depth = 0;
  for (size_t i = 0; i < rtf.size(); ++i) {
    if (rtf[i] == '\\') {
      ++i;  // the escaped character, or the first letter of a control word
    } else if (rtf[i] == '{') {
      ++depth;
    } else if (rtf[i] == '}' && --depth < 0) {
      return false;
    }
  }
  return depth == 0;
}

// Every element opened is closed in order; void elements stand alone.
bool HtmlTagsNest(const QString& html, QString& problem) {
  static const QStringList kVoid = {"meta", "br", "!doctype"};
  QStringList open;
  static const QRegularExpression kTag(QStringLiteral("<(/?)([!a-zA-Z]+)[^>]*>"));
  for (auto it = kTag.globalMatch(html); it.hasNext();) {
    const auto m = it.next();
    const QString name = m.captured(2).toLower();
    if (kVoid.contains(name)) continue;
    if (m.captured(1).isEmpty()) {
      open.push_back(name);
    } else if (open.isEmpty() || open.takeLast() != name) {
      problem = "unexpected </" + name + ">";
      return false;
    }
  }
  problem = open.join(',');
  return open.isEmpty();
}

}  // namespace

class ReportWritersTest : public QObject {
  Q_OBJECT

 private slots:
  void markedLinesAsAppended() {
    ReportLines report = SampleReport();
    report.SetReportAlignment(Alignment::Left);
    report.AppendReportLine(LineBuilder().markup("#051ФИО:$ ").verbatim("Иван\r\nов\\n").take());
    QCOMPARE(WriteMarkedReport(report), std::string("C\t#051Код:$ {a}\\b#1$\n"
                                                    "L\t\n"
                                                    "L\t  0.85 #351Я$ <&> \"x\"\n"
                                                    "R\t#052курсив$\n"
                                                    "L\t#051ФИО:$ Иван\\r\\nов\\n\n"));
  }

  void plainTextHasNoMarks() {
    QCOMPARE(WritePlainReport(ApplyReportMarkup(SampleReport())),
             std::string("Код: {a}\\b#1$\n\n  0.85 Я <&> \"x\"\nкурсив\n"));
  }

  void rtf() {
    const std::string rtf = WriteRtfReport(ApplyReportMarkup(SampleReport()));
    QVERIFY(rtf.rfind("{\\rtf1", 0) == 0);
    for (const char* control : {"\\ansicpg1251", "\\uc1", "\\fcharset204", "Courier New"}) {
      QVERIFY2(rtf.find(control) != std::string::npos, control);
    }
    // Russian letters as \uN and their Windows-1251 byte, which every reader understands.
    QVERIFY(rtf.find("\\u1050\\'ca\\u1086\\'ee\\u1076\\'e4:") != std::string::npos);  // "Код:"
    QVERIFY(rtf.find("\\u1071\\'df") != std::string::npos);                           // "Я"
    // No raw byte above ASCII: the file reads the same in any code page.
    QVERIFY(std::none_of(rtf.begin(), rtf.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }));
    // A subject's braces and backslashes are text, not RTF groups.
    QVERIFY(rtf.find("\\{a\\}\\\\b#1$") != std::string::npos);
    QVERIFY(RtfBracesBalance(rtf));
    // Paragraph alignment, and per run: bold, italic, colour from the colour table.
    QVERIFY(rtf.find("\\pard\\qc") != std::string::npos);
    QVERIFY(rtf.find("\\pard\\qr") != std::string::npos);
    QVERIFY(rtf.find("\\pard\\ql") != std::string::npos);
    const std::smatch red = [&] {
      std::smatch m;
      std::regex_search(rtf, m, std::regex("\\{\\\\cf(\\d+)\\\\fs20\\\\b \\\\u1071"));
      return m;
    }();
    QVERIFY2(!red.empty(), "the red Я is no bold run");
    const std::string table = rtf.substr(rtf.find("{\\colortbl;"));
    const int index = std::stoi(red[1]);
    size_t entry = table.find(';');
    for (int n = 1; n < index; ++n) entry = table.find(';', entry + 1);
    QCOMPARE(table.substr(entry + 1, std::string("\\red255\\green0\\blue0;").size()),
             std::string("\\red255\\green0\\blue0;"));
    QVERIFY(std::regex_search(rtf, std::regex("\\\\fs20\\\\i \\\\u1082")));  // "курсив" italic
    QVERIFY(rtf.find("<&> \"x\"") != std::string::npos);                     // nothing to escape for RTF there
    // One \par per report line.
    size_t pars = 0;
    for (size_t at = rtf.find("\\par\n"); at != std::string::npos; at = rtf.find("\\par\n", at + 1)) ++pars;
    QCOMPARE(pars, size_t(4));
  }

  void html() {
    const QString html = QString::fromStdString(WriteHtmlReport(ApplyReportMarkup(SampleReport())));
    QString problem;
    QVERIFY2(HtmlTagsNest(html, problem), qPrintable(problem));
    QVERIFY(html.contains("<meta charset=\"utf-8\">"));
    QVERIFY(html.contains("&lt;&amp;&gt; &quot;x&quot;"));
    QVERIFY(!html.contains("<&>"));
    QVERIFY(
        html.contains("<p style=\"text-align:center\"><span style=\"color:#000000;font-size:10pt;font-weight:bold\">"
                      "Код:</span> {a}\\b#1$</p>"));
    QVERIFY(html.contains("<span style=\"color:#ff0000;font-size:10pt;font-weight:bold\">Я</span>"));
    QVERIFY(
        html.contains("<p style=\"text-align:right\"><span style=\"color:#000000;font-size:10pt;font-style:italic\">"
                      "курсив</span></p>"));
    QVERIFY(html.contains("<p><br></p>"));
    QVERIFY(html.contains("<title>Polvec</title>"));
    QVERIFY(html.contains("body{font-family:'Courier New','Liberation Mono',monospace;font-size:10pt"));
  }

  // The page's title and face as the command line and the clipboard ask for them.
  void htmlOptions() {
    HtmlOptions options;
    options.title = "K<1> Иванов & Co";
    options.fontFamily = "DejaVu Sans Mono";
    options.inlineStyles = true;
    FormattedReport report;
    report.paragraphs.push_back(Paragraph{Alignment::Right, {TextRun{"  a   b ", BaseCharFormat()}}});
    const QString html = QString::fromStdString(WriteHtmlReport(report, options));
    QString problem;
    QVERIFY2(HtmlTagsNest(html, problem), qPrintable(problem));
    QVERIFY(html.contains("<title>K&lt;1&gt; Иванов &amp; Co</title>"));
    // The page and line spacing of the RTF file, also in a word processor.
    QVERIFY(html.contains("@page{size:A4 landscape;margin:1cm}"));
    QVERIFY(html.contains(
        "<p style=\"margin-top:0cm;margin-bottom:0cm;line-height:100%;white-space:pre-wrap;font-family:'DejaVu Sans "
        "Mono','Courier New',"
        "'Liberation Mono',monospace;font-size:10pt;text-align:right\">"
        "&nbsp;&nbsp;a &nbsp;&nbsp;b </p>"));
    QCOMPARE(ReportCssFontFamilies("Liberation Mono"), std::string("'Courier New','Liberation Mono',monospace"));
    QCOMPARE(ReportCssFontFamilies("A'B\"C"), std::string("'ABC','Courier New','Liberation Mono',monospace"));
  }
};

QTEST_GUILESS_MAIN(ReportWritersTest)
#include "ReportWritersTest.moc"
