// The report as PDF, read back by poppler: the text of every page without its
// header and footer is the text format's lines column for column, the fonts are
// embedded, the pages are A4 landscape, paragraphs stay whole on one page, the
// colours survive, and polvec-cli writes it all without a display.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "TestProcess.h"
#include "generated/ProgramInfo.h"
#include "print/ReportPdf.h"
#include "report/FormattedReport.h"

using namespace polvec;

namespace {

const QString kCases = QStringLiteral(POLVEC_TEST_DATA "/conformance");

// Liberation Mono and Courier New at 10 points advance 6 points a character;
// the 15 mm margin is 7 such columns.
constexpr int kLeftColumns = 7;

using Run = ProcessResult;

// Runs a program with no display at all: no DISPLAY, no platform chosen.
Run RunProgram(const QString& program, const QStringList& arguments) {
  return RunProcess(program, arguments, {.environment = EnvironmentWithoutDisplay()});
}

Run RunCli(const QStringList& arguments) { return RunProgram(PolvecCliProgram(), arguments); }

QStringList CaseArguments(const QString& name, const QString& results) {
  if (name.startsWith(QLatin1String("seed "))) return {"random", "--seed", name.mid(5), "--results", results};
  return {"analyze", kCases + "/" + name + ".cry", "--results", results};
}

struct PdfPage {
  QString header;
  QStringList body;  // the lines between header and footer, without the left margin
  QString footer;
};

// pdftotext's fixed-pitch mode puts every character in its column.
QList<PdfPage> ReadPages(const QString& pdf) {
  const Run run = RunProgram(QStringLiteral("pdftotext"), {"-fixed", "6", "-enc", "UTF-8", pdf, "-"});
  if (run.exitCode != 0) qFatal("pdftotext failed on %s: %s", qPrintable(pdf), run.err.constData());
  QStringList texts = QString::fromUtf8(run.out).split(QLatin1Char('\f'));
  if (!texts.isEmpty() && texts.last().trimmed().isEmpty()) texts.removeLast();
  QList<PdfPage> pages;
  for (const QString& text : texts) {
    QStringList lines = text.split(QLatin1Char('\n'));
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty()) lines.removeLast();
    PdfPage page;
    if (lines.size() >= 2) {
      page.header = lines.takeFirst().simplified();
      page.footer = lines.takeLast().simplified();
    }
    for (QString& line : lines) {
      while (line.endsWith(QLatin1Char(' '))) line.chop(1);
      if (line.trimmed().isEmpty()) continue;  // poppler guesses blank lines from the gaps
      page.body << (line.left(kLeftColumns).trimmed().isEmpty() ? line.mid(kLeftColumns) : line);
    }
    pages << page;
  }
  return pages;
}

QString Info(const QString& pdf, const QString& field) {
  const Run run = RunProgram(QStringLiteral("pdfinfo"), {"-enc", "UTF-8", pdf});
  const QRegularExpression line(QStringLiteral("^%1:\\s*(.*)$").arg(field), QRegularExpression::MultilineOption);
  return line.match(QString::fromUtf8(run.out)).captured(1).trimmed();
}

int PageCount(const QString& pdf) { return Info(pdf, QStringLiteral("Pages")).toInt(); }

}  // namespace

class ReportPdfTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void textIsTheTextFormat_data();
  void textIsTheTextFormat();
  void documentInformationAndFonts();
  void pageCountGrowsWithTheReport();
  void paragraphsStayWholeAndColoursSurvive();
  void chartsFollowTheReport();
  void badRequestsWriteNothing_data();
  void badRequestsWriteNothing();
  void batchWritesEachSubjectsPdf();

 private:
  QTemporaryDir dir_;
};

void ReportPdfTest::initTestCase() {
  QVERIFY(dir_.isValid());
  QVERIFY2(RunProgram(QStringLiteral("pdftotext"), {"-v"}).exitCode == 0, "poppler-utils (pdftotext) is needed");
}

void ReportPdfTest::textIsTheTextFormat_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("header");
  QTest::addColumn<bool>("tablesContinue");  // some table is continued on a page of its own
  QTest::newRow("all equal, 11,076 lines") << "all4"
                                           << "ALL4 Испытуемый Тестовый 15.04.2008" << true;
  QTest::newRow("realistic") << "realistic_1"
                             << "" << true;
  QTest::newRow("field conversions") << "field_conversions"
                                     << "" << true;
  QTest::newRow("random") << "seed 7"
                          << "" << true;
}

void ReportPdfTest::textIsTheTextFormat() {
  QFETCH(QString, name);
  QFETCH(QString, header);
  const QString pdf = dir_.filePath(name + ".pdf");
  QStringList args = CaseArguments(name, dir_.path());
  const Run text = RunCli(args);
  QCOMPARE(text.exitCode, 0);
  const Run written = RunCli(args << "--format"
                                  << "pdf"
                                  << "--output" << pdf);
  QVERIFY2(written.exitCode == 0, written.err.constData());
  // Only the warning about a doubtful data file (field_conversions has ratings of 0), as for text.
  QCOMPARE(written.err, text.err);

  // The text's lines, each row of a table with the table's heading: the line
  // naming the columns ("Ранг   D   Понятия") and the titles above it.
  struct Line {
    QString text;
    QStringList heading;
  };
  QList<Line> lines;
  QStringList heading;
  QString previous;
  for (QString line : QString::fromUtf8(text.out).split(QLatin1Char('\n'))) {
    while (line.endsWith(QLatin1Char(' '))) line.chop(1);
    if (line.trimmed().isEmpty()) {
      heading.clear();
      previous.clear();
      continue;
    }
    const bool columns =
        line.contains(QStringLiteral("Понятия")) && !line.contains(QRegularExpression(QStringLiteral("\\d")));
    lines << Line{line, columns ? QStringList() : heading};
    if (columns) heading = previous.isEmpty() ? QStringList{line} : QStringList{previous, line};
    previous = line;
  }
  QStringList expected;
  for (const Line& line : lines) expected << line.text;
  const auto same = [](const QString& a, const QString& b) { return a == b || a.trimmed() == b.trimmed(); };

  const QList<PdfPage> pages = ReadPages(pdf);
  QCOMPARE(pages.size(), PageCount(pdf));
  QStringList body;
  int continued = 0;
  for (int p = 0; p < pages.size(); ++p) {
    QCOMPARE(pages[p].footer, QStringLiteral("страница %1 из %2").arg(p + 1).arg(pages.size()));
    QCOMPARE(pages[p].header, pages[0].header);
    QStringList pageLines = pages[p].body;
    // A table continued from the page before starts with its heading again.
    const qsizetype next = body.size();
    if (p > 0 && next < lines.size() && !lines[next].heading.isEmpty()) {
      const QStringList& repeated = lines[next].heading;
      QVERIFY2(pageLines.size() > repeated.size(), qPrintable(QStringLiteral("page %1").arg(p + 1)));
      for (qsizetype i = 0; i < repeated.size(); ++i) {
        QVERIFY2(
            same(pageLines[i], repeated[i]),
            qPrintable(
                QStringLiteral("page %1 starts with \"%2\", not \"%3\"").arg(p + 1).arg(pageLines[i], repeated[i])));
      }
      pageLines = pageLines.mid(repeated.size());
      ++continued;
    }
    body += pageLines;
  }
  if (!header.isEmpty()) QCOMPARE(pages[0].header, header);
  QFETCH(bool, tablesContinue);
  QCOMPARE(continued > 0, tablesContinue);

  QCOMPARE(body.size(), expected.size());
  // Random stamps its header with the clock's time, and the two runs may fall in
  // different seconds: the time is the one thing they need not share.
  const QRegularExpression clock(QStringLiteral("(\\d\\d?):\\d\\d:\\d\\d"));
  for (int i = 0; i < body.size(); ++i) {
    if (name.startsWith(QLatin1String("seed ")) && i == 0) {
      body[i].replace(clock, QStringLiteral("hh:mm:ss"));
      expected[i].replace(clock, QStringLiteral("hh:mm:ss"));
    }
    if (body[i] != expected[i] && body[i].trimmed() != expected[i].trimmed()) {
      QFAIL(qPrintable(QStringLiteral("line %1:\n pdf:  \"%2\"\n text: \"%3\"").arg(i + 1).arg(body[i], expected[i])));
    }
  }
}

void ReportPdfTest::documentInformationAndFonts() {
  const QString pdf = dir_.filePath("info.pdf");
  QCOMPARE(RunCli(CaseArguments("all4", dir_.path()) << "--format"
                                                     << "pdf"
                                                     << "--output" << pdf)
               .exitCode,
           0);
  QCOMPARE(Info(pdf, "Title"), QStringLiteral("ALL4 Испытуемый Тестовый"));
  QCOMPARE(Info(pdf, "Creator"), QString::fromLatin1(polvec::kProgramName));
  QVERIFY2(Info(pdf, "Page size").startsWith(QLatin1String("842 x 595 pts (A4)")), qPrintable(Info(pdf, "Page size")));
  const Run fonts = RunProgram(QStringLiteral("pdffonts"), {pdf});
  QStringList rows = QString::fromUtf8(fonts.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
  QVERIFY(!rows.isEmpty());
  for (const QString& row : rows) {
    // name type encoding emb sub uni: every font is embedded and maps back to Unicode
    const QStringList cells = row.simplified().split(QLatin1Char(' '));
    QVERIFY2(cells.size() >= 7 && cells[cells.size() - 5] == "yes" && cells[cells.size() - 3] == "yes",
             qPrintable(row));
  }
}

void ReportPdfTest::pageCountGrowsWithTheReport() {
  // Pages per line is the same for a short and a long report, within one page each.
  const QString small = dir_.filePath("small.pdf");
  const QString large = dir_.filePath("large.pdf");
  QCOMPARE(RunCli(CaseArguments("realistic_1", dir_.path()) << "--format"
                                                            << "pdf"
                                                            << "--output" << small)
               .exitCode,
           0);
  QCOMPARE(RunCli(CaseArguments("all4", dir_.path()) << "--format"
                                                     << "pdf"
                                                     << "--output" << large)
               .exitCode,
           0);
  const double smallLines = 544, largeLines = 11076;
  const double perLine = PageCount(large) / largeLines;
  QVERIFY2(std::abs(PageCount(small) - smallLines * perLine) <= 1.5, qPrintable(QString::number(PageCount(small))));
  QVERIFY(PageCount(large) > 200);
}

void ReportPdfTest::paragraphsStayWholeAndColoursSurvive() {
  // Paragraphs three lines long, numbered at both ends, words or one long
  // word (nothing may run past the margin), one run red and bold.
  FormattedReport report;
  for (int n = 0; n < 90; ++n) {
    Paragraph p;
    const std::string mark = "<" + std::to_string(n) + ">";
    std::string words;
    for (int w = 0; w < 60; ++w) words += n % 2 ? "xxxxx" : "word ";
    p.runs.push_back(TextRun{mark + words + mark, BaseCharFormat()});
    report.paragraphs.push_back(p);
  }
  CharFormat red = BaseCharFormat();
  red.color = {255, 0, 0};
  red.bold = true;
  report.paragraphs[0].runs.push_back(TextRun{std::string(40, '#'), red});
  PrintedReport printed;
  printed.title = "T";
  printed.headerLeft = "K-1  Иванов";
  printed.headerRight = "01.02.2008";
  const QString pdf = dir_.filePath("whole.pdf");
  WriteReportPdf(pdf.toStdString(), report, printed);

  const QList<PdfPage> pages = ReadPages(pdf);
  QVERIFY(pages.size() >= 3);
  for (const PdfPage& page : pages) {
    QCOMPARE(page.header, QStringLiteral("K-1 Иванов 01.02.2008"));
    const QString text = page.body.join(QString());
    const QRegularExpression marks(QStringLiteral("<(\\d+)>"));
    QMap<QString, int> seen;
    for (auto it = marks.globalMatch(text); it.hasNext();) ++seen[it.next().captured(1)];
    for (auto it = seen.cbegin(); it != seen.cend(); ++it) {
      QVERIFY2(it.value() == 2, qPrintable("paragraph " + it.key() + " split across pages: " + text.left(600)));
    }
  }
  const Run fonts = RunProgram(QStringLiteral("pdffonts"), {pdf});
  QVERIFY(fonts.out.contains("Bold"));
  const QString png = dir_.filePath("whole-1");
  QCOMPARE(RunProgram(QStringLiteral("pdftoppm"), {"-png", "-r", "50", "-f", "1", "-l", "1", "-singlefile", pdf, png})
               .exitCode,
           0);
  const QImage page(png + ".png");
  QVERIFY(!page.isNull());
  int reddish = 0;
  for (int y = 0; y < page.height(); ++y) {
    for (int x = 0; x < page.width(); ++x) {
      const QColor c = page.pixelColor(x, y);
      reddish += c.red() > 180 && c.green() < 100 && c.blue() < 100 ? 1 : 0;
    }
  }
  QVERIFY2(reddish > 20, qPrintable(QString::number(reddish)));
}

void ReportPdfTest::chartsFollowTheReport() {
  const QString plain = dir_.filePath("plain.pdf");
  const QString charts = dir_.filePath("charts.pdf");
  const QStringList args = CaseArguments("realistic_1", dir_.path()) << "--format"
                                                                     << "pdf"
                                                                     << "--output";
  QCOMPARE(RunCli(QStringList(args) << plain).exitCode, 0);
  QCOMPARE(RunCli(QStringList(args) << charts << "--with-charts").exitCode, 0);
  const int reportPages = PageCount(plain);
  QCOMPARE(PageCount(charts), reportPages + 3);
  const QList<PdfPage> pages = ReadPages(charts);
  for (int p = reportPages; p < pages.size(); ++p) {
    QCOMPARE(pages[p].footer, QStringLiteral("страница %1 из %2").arg(p + 1).arg(reportPages + 3));
    // Text stays text: the axis titles of the three factor pairs.
    QVERIFY2(pages[p].body.join('\n').contains(QStringLiteral("Фактор")), qPrintable(pages[p].body.join('\n')));
  }
  // The last page is the plane of F2 and F3 with its green and red points.
  const QString png = dir_.filePath("chart-page");
  QCOMPARE(RunProgram(QStringLiteral("pdftoppm"),
                      {"-png", "-r", "60", "-f", QString::number(reportPages + 3), "-singlefile", charts, png})
               .exitCode,
           0);
  const QImage page(png + ".png");
  int green = 0, red = 0;
  for (int y = 0; y < page.height(); ++y) {
    for (int x = 0; x < page.width(); ++x) {
      const QRgb c = page.pixel(x, y);
      green += qRed(c) < 40 && qGreen(c) > 100 && qBlue(c) < 40 ? 1 : 0;
      red += qRed(c) > 200 && qGreen(c) < 40 && qBlue(c) < 40 ? 1 : 0;
    }
  }
  QVERIFY2(red > 50, qPrintable(QString::number(red)));
  QVERIFY2(green > 0, qPrintable(QString::number(green)));
}

void ReportPdfTest::badRequestsWriteNothing_data() {
  QTest::addColumn<QStringList>("extra");
  QTest::addColumn<int>("exitCode");
  QTest::newRow("charts without pdf") << QStringList{"--format", "rtf", "--with-charts"} << 2;
  QTest::newRow("unknown format") << QStringList{"--format", "docx"} << 2;
  QTest::newRow("missing folder") << QStringList{"--format", "pdf", "--output", "/nonexistent/x/r.pdf"} << 1;
}

void ReportPdfTest::badRequestsWriteNothing() {
  QFETCH(QStringList, extra);
  QFETCH(int, exitCode);
  QTemporaryDir out;
  const Run run = RunCli(QStringList{"random", "--seed", "3", "--results", out.path()} << extra);
  QCOMPARE(run.exitCode, exitCode);
  QVERIFY(!run.err.isEmpty());
  QCOMPARE(QDir(out.path()).entryList(QStringList{"*.pdf"}), QStringList{});
}

void ReportPdfTest::batchWritesEachSubjectsPdf() {
  QTemporaryDir out;
  const Run run = RunCli({"batch", kCases + "/realistic_1.cry", kCases + "/grid_exact.cry", "--out", out.path(),
                          "--jobs", "2", "--pdf", "--with-charts"});
  QVERIFY2(run.exitCode == 0, run.err.constData());
  // Two sound subjects on two threads: nothing to say, no warning from laying out pages off the main thread.
  QCOMPARE(run.err, QByteArray());
  const QStringList pdfs = QDir(out.path()).entryList(QStringList{"*.pdf"}, QDir::Files, QDir::Name);
  QCOMPARE(pdfs.size(), 2);
  for (const QString& name : pdfs) {
    const QString path = out.filePath(name);
    const QList<PdfPage> pages = ReadPages(path);
    QVERIFY2(pages.size() > 3, qPrintable(name));
    QVERIFY(pages.last().footer.startsWith(QStringLiteral("страница")));
    QVERIFY(!Info(path, "Title").isEmpty());
  }
}

QTEST_MAIN(ReportPdfTest)
#include "ReportPdfTest.moc"
