// The window's Print, Print Preview, Save > Analysis as PDF and Save > Chart in
// every format: the pages hold the report as displayed with the user's edits,
// on A4 landscape with the subject's header, the charts appended on request;
// the chart files show the points the GIF shows; an unedited report's PDF has
// the pages of polvec-cli's analyze and batch. Read back with poppler, librsvg
// and ImageMagick.

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QStatusBar>
#include <QTextCursor>
#include <QTextDocument>

#include "TestProcess.h"
#include "WindowFixture.h"
#include "app/window/ChartView.h"
#include "generated/ProgramInfo.h"
#include "print/ReportPages.h"

namespace {

// The limit is 60 s a run. Nothing is checked here: a caller that needs success compares exitCode,
// the others work on whatever the tool wrote to its standard output.
ProcessResult RunProgram(const QString& program, const QStringList& arguments) {
  return RunProcess(program, arguments, {.timeoutMs = 60000});
}

// The final "-" sends the text to standard output. -fixed 6 lays the page out in columns 6 points
// wide, so blanks between columns survive. pdftotext ends a page with a form feed, which
// printsTheChosenPages splits on.
QString PdfText(const QString& pdf) {
  return QString::fromUtf8(RunProgram(QStringLiteral("pdftotext"), {"-fixed", "6", "-enc", "UTF-8", pdf, "-"}).out);
}

// The value behind "field:" in pdfinfo's listing, which has one field a line; the multiline option
// lets ^ and $ match at each of them. A field that is not listed gives an empty string. The name
// goes into the pattern unescaped, so it has to be free of regular expression signs, as "Page
// size" is.
QString PdfInfo(const QString& pdf, const char* field) {
  const QString info = QString::fromUtf8(RunProgram(QStringLiteral("pdfinfo"), {"-enc", "UTF-8", pdf}).out);
  return QRegularExpression(QStringLiteral("^%1:\\s*(.*)$").arg(QLatin1String(field)),
                            QRegularExpression::MultilineOption)
      .match(info)
      .captured(1)
      .trimmed();
}

// 0 when pdfinfo gives no number, for example because the PDF was not written.
int Pages(const QString& pdf) { return PdfInfo(pdf, "Pages").toInt(); }

// Every page of a PDF as poppler draws it, at a resolution where a shifted line
// or a changed colour still changes pixels.
QList<QImage> PageImages(const QString& pdf) {
  // pdftoppm adds "-<page>.png" to this root, so the pictures of saved.pdf land beside it as
  // saved.pdf.page-1.png and so on.
  const QString root = pdf + QStringLiteral(".page");
  // The empty list makes a failed run visible: callers compare the number of pages before they
  // look at one.
  if (RunProgram(QStringLiteral("pdftoppm"), {"-png", "-r", "40", pdf, root}).exitCode != 0) return {};
  QList<QImage> images;
  const QFileInfo info(root);
  // pdftoppm pads page numbers with zeros to one width, so the order by name is the order of
  // pages, 02 before 10.
  for (const QString& name : QDir(info.path()).entryList({info.fileName() + "-*.png"}, QDir::Files, QDir::Name)) {
    // QImage's comparison looks at the format too, so all pages are brought to the same one.
    images << QImage(info.path() + "/" + name).convertToFormat(QImage::Format_RGB32);
  }
  return images;
}

// The pure green and red point pixels of a picture, decoded by ImageMagick.
QSet<quint64> PointPixels(const QString& picture, QSize* size = nullptr) {
  // The format prints "width height" and nothing else. Fewer than two words means identify could
  // not read the picture, and the set stays empty.
  const QStringList wh = QString::fromLatin1(RunProgram("identify", {"-format", "%w %h", picture}).out).split(' ');
  if (wh.size() < 2) return {};
  const QSize s(wh[0].toInt(), wh[1].toInt());
  if (size) *size = s;
  // Raw samples without a header: three bytes a pixel, row after row from the top.
  const QByteArray rgb = RunProgram("convert", {picture, "-depth", "8", "rgb:-"}).out;
  QSet<quint64> points;
  // The loop below walks the buffer by the size identify gave; a shorter buffer, as after a failed
  // convert, would be read past its end.
  if (rgb.size() != qsizetype(3) * s.width() * s.height()) return points;
  const auto* p = reinterpret_cast<const uchar*>(rgb.constData());
  for (int i = 0; i < s.width() * s.height(); ++i, p += 3) {
    // Exact values only: a pixel blended with its background by smoothing is not counted.
    const bool green = p[0] == 0 && p[1] == 128 && p[2] == 0;
    const bool red = p[0] == 255 && p[1] == 0 && p[2] == 0;
    // The key holds place and colour: pixel 5 is 11 when green and 10 when red. Keys of two
    // pictures can be compared only when both have the same width, since the index counts along
    // the rows.
    if (green || red) points.insert(quint64(i) * 2 + (green ? 1 : 0));
  }
  return points;
}

// Opens the report and adds a paragraph of its own after the last line. The tests find the user's
// edit by this text, and it marks where the report ends and the charts' pages begin.
void OpenWithNote(WindowFixture& f) {
  f.open(ConformanceFile("realistic_1.cry"));
  QTextCursor end(f.report()->document());
  end.movePosition(QTextCursor::End);
  end.insertBlock();
  end.insertText(QStringLiteral("Заметка note-42"));
}

}  // namespace

// Qt Test runs the private slots in their order here; one ending in _data fills the rows for the
// slot of the same name. Each test builds its own WindowFixture and queues the answers in
// f.dialogs before it triggers a command, because the dialogs take them from there.
class ReportPrintingTest : public QObject {
  Q_OBJECT

 private slots:
  void everyFrontPrintsTheSamePages_data();
  void everyFrontPrintsTheSamePages();
  void printGivesTheDisplayedReport_data();
  void printGivesTheDisplayedReport();
  void previewAndSavedPdfHaveThePrintedPages();
  void printsTheChosenPages();
  void cancelledPrintWritesNothing();
  void chartInEveryFormat_data();
  void chartInEveryFormat();
  void vectorChartShowsTheVisibleConceptList();
};

void ReportPrintingTest::everyFrontPrintsTheSamePages_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<bool>("withCharts");
  QTest::newRow("report") << "realistic_1" << false;
  QTest::newRow("report and charts") << "realistic_1" << true;
  QTest::newRow("all equal, charts") << "all4" << true;
}

// Save > Analysis as PDF, analyze --format pdf and batch --pdf: the pages of an
// unedited report are the same, header, factor planes and all.
void ReportPrintingTest::everyFrontPrintsTheSamePages() {
  QFETCH(QString, name);
  QFETCH(bool, withCharts);
  // The joined name is a temporary that lives until the end of this statement, long enough for the
  // pointer qPrintable takes from it.
  const QString data = ConformanceFile(qPrintable(name + ".cry"));
  WindowFixture f;
  f.open(data);
  const QString saved = f.folder.filePath("Results/saved.pdf");
  // One save dialog uses up one entry of each of these three queues: the path, the chosen filter
  // and the state of the check box.
  f.dialogs.answers << saved;
  f.dialogs.filterAnswers << "PDF files (*.pdf)";
  f.dialogs.checkBoxAnswers << withCharts;
  f.trigger("Analys1");
  QVERIFY2(f.dialogs.errors.isEmpty(), qPrintable(f.dialogs.errors.join('\n')));

  const QString cli = f.folder.filePath("cli.pdf");
  QStringList analyze{"analyze", data, "--results", f.folder.path(), "--format", "pdf", "--output", cli};
  QStringList batch{"batch", data, "--out", f.folder.filePath("batch"), "--pdf"};
  if (withCharts) {
    analyze << "--with-charts";
    batch << "--with-charts";
  }
  for (const QStringList& arguments : {analyze, batch}) {
    const ProcessResult run = RunPolvecCli(arguments);
    QVERIFY2(run.exitCode == 0, run.err.constData());
  }
  // batch is given a folder and names the PDF itself, so the file is found by listing; one data
  // file must give exactly one PDF.
  const QStringList batchPdfs = QDir(f.folder.filePath("batch")).entryList({"*.pdf"}, QDir::Files);
  QCOMPARE(batchPdfs.size(), 1);
  const QString batched = f.folder.filePath("batch/" + batchPdfs.first());

  const QList<QImage> savedPages = PageImages(saved);
  // At least one page without charts and at least four with them, so the comparisons below cannot
  // pass on empty lists.
  QVERIFY(savedPages.size() > (withCharts ? 3 : 0));
  QCOMPARE(PdfText(saved).contains(QStringLiteral("Фактор силы")), withCharts);
  for (const QString& other : {cli, batched}) {
    QCOMPARE(PdfInfo(other, "Title"), PdfInfo(saved, "Title"));
    QCOMPARE(PdfText(other), PdfText(saved));
    const QList<QImage> pages = PageImages(other);
    // Has to come before the loop, which uses the same index in both lists.
    QCOMPARE(pages.size(), savedPages.size());
    // On a mismatch the message is the page's number, counted from 1.
    for (qsizetype p = 0; p < pages.size(); ++p)
      QVERIFY2(pages[p] == savedPages[p], qPrintable(QString::number(p + 1)));
  }
}

void ReportPrintingTest::printGivesTheDisplayedReport_data() {
  QTest::addColumn<bool>("withCharts");
  QTest::newRow("report") << false;
  QTest::newRow("report and charts") << true;
}

// Prints the edited report to a PDF and checks the pages for the note, the header, the paper size,
// the page count and, when asked for, the charts.
void ReportPrintingTest::printGivesTheDisplayedReport() {
  QFETCH(bool, withCharts);
  WindowFixture f;
  OpenWithNote(f);
  const QString pdf = f.folder.filePath("printed.pdf");
  f.dialogs.printAnswers << pdf;
  f.dialogs.printWithCharts = withCharts;
  f.trigger("mmPrint");
  QVERIFY2(f.dialogs.errors.isEmpty(), qPrintable(f.dialogs.errors.join('\n')));
  QCOMPARE(f.find("mmPrint")->shortcut(), QKeySequence(QKeySequence::Print));
  const QString text = PdfText(pdf);
  QVERIFY(text.contains(QStringLiteral("Заметка note-42")));
  // The first line of the first page is the header; simplified() shrinks the runs of blanks
  // between its parts to one.
  QCOMPARE(text.section('\n', 0, 0).simplified(), QStringLiteral("REALISTIC_1 Петров Петр Петрович 01.11.2007"));
  // A4 landscape in points: 297 mm / 25.4 * 72 is about 842, and 210 mm gives about 595. pdfinfo
  // may add the paper's name after the numbers.
  QVERIFY(PdfInfo(pdf, "Page size").startsWith(QLatin1String("842 x 595")));
  const int pages = Pages(pdf);
  // Both %1 take the same number, so in a report of 5 pages this looks for "5 из 5", the numbering
  // of the last page.
  QVERIFY(text.contains(QStringLiteral("страница %1 из %1").arg(pages)));
  // The charts' pages carry their titles as text after the report's last line.
  const qsizetype note = text.indexOf(QStringLiteral("note-42"));
  // The search starts at the note, so a title before it does not count; indexOf gives -1 when
  // there is none.
  QCOMPARE(text.indexOf(QStringLiteral("Фактор силы"), note) > 0, withCharts);
}

void ReportPrintingTest::previewAndSavedPdfHaveThePrintedPages() {
  WindowFixture f;
  OpenWithNote(f);
  const QString printed = f.folder.filePath("printed.pdf");
  const QString previewed = f.folder.filePath("previewed.pdf");
  const QString saved = f.folder.filePath("Results/saved.pdf");
  // The order matters: Print takes the first name, the preview the second.
  f.dialogs.printAnswers << printed << previewed;
  f.dialogs.printWithCharts = true;
  f.trigger("mmPrint");
  f.trigger("mmPrintPreview");
  QCOMPARE(f.dialogs.previews, 1);
  f.dialogs.answers << saved;
  f.dialogs.filterAnswers << "PDF files (*.pdf)";
  f.dialogs.checkBoxAnswers << true;
  f.trigger("Analys1");
  QVERIFY2(f.dialogs.errors.isEmpty(), qPrintable(f.dialogs.errors.join('\n')));
  // The last request is the one from Save > Analysis, which must have offered the check box for
  // the charts.
  QVERIFY(!f.dialogs.requests.last().checkBoxText.isEmpty());
  QCOMPARE(PdfText(previewed), PdfText(printed));
  QCOMPARE(PdfText(saved), PdfText(printed));
  QCOMPARE(PdfInfo(saved, "Title"), QStringLiteral("REALISTIC_1 Петров Петр Петрович"));
  QCOMPARE(PdfInfo(saved, "Creator"), QString::fromLatin1(polvec::kProgramName));
  // The status bar names the file written.
  QVERIFY(f.window->statusBar()->currentMessage().endsWith(QDir::toNativeSeparators(saved)));

  // An RTF name keeps the RTF, the check box has no say.
  f.dialogs.answers << f.folder.filePath("Results/saved.rtf");
  // Ticked on purpose: the file must still come out as RTF.
  f.dialogs.checkBoxAnswers << true;
  f.trigger("Analys1");
  QFile rtf(f.folder.filePath("Results/saved.rtf"));
  QVERIFY(rtf.open(QIODevice::ReadOnly));
  QVERIFY(rtf.readAll().startsWith("{\\rtf1"));
  QVERIFY(f.window->statusBar()->currentMessage().endsWith(QDir::toNativeSeparators(rtf.fileName())));
}

// Prints the whole report through the window and pages 2 and 3 through PaintReportPages directly,
// then compares the text of these pages.
void ReportPrintingTest::printsTheChosenPages() {
  WindowFixture f;
  OpenWithNote(f);
  const QString all = f.folder.filePath("all.pdf");
  f.dialogs.printAnswers << all;
  f.trigger("mmPrint");
  // Pages 2 and 3 as a print dialog sets them.
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  const QString some = f.folder.filePath("some.pdf");
  printer.setOutputFileName(some);
  printer.setPageLayout(polvec::DefaultReportPageLayout());
  printer.setPageRanges(QPageRanges::fromString(QStringLiteral("2-3")));
  // The result is the number of pages of the whole report, not of the range: it equals Pages(all)
  // while the file written holds two. The call also does the painting, so it has to precede the
  // reads of some.pdf.
  QCOMPARE(polvec::PaintReportPages(printer, *f.report()->document(),
                                    polvec::PrintedReportOf(f.window->analysis()->Subject)),
           Pages(all));
  QCOMPARE(Pages(some), 2);
  const QStringList allPages = PdfText(all).split('\f');
  // Page 1 is at index 0, so mid(1, 2) takes pages 2 and 3. The shorter file is cut to two pieces
  // because splitting leaves one more after its last form feed. Equal text means that a chosen
  // page reads just as it does in the full printout.
  QCOMPARE(PdfText(some).split('\f').mid(0, 2), allPages.mid(1, 2));
}

void ReportPrintingTest::cancelledPrintWritesNothing() {
  WindowFixture f;
  OpenWithNote(f);
  f.trigger("mmPrint");  // no answer: the dialog is cancelled
  f.trigger("mmPrintPreview");
  // The preview was opened and counted although nothing was printed from it.
  QCOMPARE(f.dialogs.previews, 1);
  QVERIFY(f.dialogs.errors.isEmpty());
  QCOMPARE(QDir(f.folder.path()).entryList(QStringList{"*.pdf"}), QStringList{});
}

void ReportPrintingTest::chartInEveryFormat_data() {
  QTest::addColumn<QString>("filter");
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("render");  // how a program other than Qt turns it into pixels
  QTest::addColumn<int>("scale");
  QTest::newRow("PNG") << "PNG files (*.png)"
                       << "c.png"
                       << "" << 1;
  QTest::newRow("PNG, 3x") << "PNG files, three times the size (*.png)"
                           << "c.png"
                           << "" << 3;
  QTest::newRow("SVG") << "SVG files (*.svg)"
                       << "c.svg"
                       << "rsvg" << 1;
  QTest::newRow("PDF") << "PDF files (*.pdf)"
                       << "c.pdf"
                       << "poppler" << 1;
  QTest::newRow("typed .svg under the GIF filter") << "GIF files (*.gif)"
                                                   << "c.svg"
                                                   << "rsvg" << 1;
}

// Saves the same chart twice, as GIF for reference and in the row's format, turns the second into
// pixels at the GIF's size where it is a vector file, and compares the coloured points.
void ReportPrintingTest::chartInEveryFormat() {
  QFETCH(QString, filter);
  QFETCH(QString, name);
  QFETCH(QString, render);
  QFETCH(int, scale);
  WindowFixture f;
  f.open(ConformanceFile("realistic_1.cry"));
  f.trigger("mmFactors12");
  const QString gif = f.folder.filePath("Results/c.gif");
  const QString path = f.folder.filePath("Results/" + name);
  f.dialogs.answers << gif << path;
  f.dialogs.filterAnswers << "GIF files (*.gif)" << filter;
  f.trigger("mmSaveChart");
  f.trigger("mmSaveChart");
  QVERIFY2(f.dialogs.errors.isEmpty(), qPrintable(f.dialogs.errors.join('\n')));
  // Read from the second save's dialog: the GIF filter leads its list.
  QCOMPARE(f.dialogs.requests.last().filter.section(";;", 0, 0), QStringLiteral("GIF files (*.gif)"));
  QVERIFY(f.window->statusBar()->currentMessage().endsWith(QDir::toNativeSeparators(path)));

  QSize gifSize;
  const QSet<quint64> gifPoints = PointPixels(gif, &gifSize);
  // More than 1620 point pixels, so two pictures without points cannot pass as equal.
  QVERIFY(gifPoints.size() > 81 * 20);
  QString pixels = path;
  if (render == "rsvg") {
    pixels = path + ".png";
    // Rendered at exactly the GIF's width and height, so that the pixel indexes in the two sets
    // mean the same places.
    QCOMPARE(RunProgram("rsvg-convert", {"-w", QString::number(gifSize.width()), "-h",
                                         QString::number(gifSize.height()), path, "-o", pixels})
                 .exitCode,
             0);
  } else if (render == "poppler") {
    // Smoothing is off because blended edges would drop out of the exact colour test. -singlefile
    // leaves out the page number, so c.pdf becomes c.pdf.png.
    QCOMPARE(RunProgram("pdftoppm", {"-scale-to-x", QString::number(gifSize.width()), "-scale-to-y",
                                     QString::number(gifSize.height()), "-aa", "no", "-aaVector", "no", "-singlefile",
                                     "-png", path, path})
                 .exitCode,
             0);
    pixels = path + ".png";
  }
  QSize size;
  const QSet<quint64> points = PointPixels(pixels, &size);
  QCOMPARE(size, gifSize * scale);
  if (scale == 1) {
    // At the same size each point has to sit on the same pixel in the same colour.
    QCOMPARE(points, gifPoints);
  } else {
    // At three times the size the indexes no longer match, so only the number is compared: each
    // pixel becomes a 3 x 3 block, and 2000 point pixels must become 18000.
    QCOMPARE(points.size(), gifPoints.size() * scale * scale);
  }
}

void ReportPrintingTest::vectorChartShowsTheVisibleConceptList() {
  WindowFixture f;
  f.open(ConformanceFile("realistic_1.cry"));
  f.trigger("mmFactors12");
  const QString hidden = f.folder.filePath("Results/hidden.svg");
  const QString shown = f.folder.filePath("Results/shown.svg");
  // The first save takes the hidden name; mmSelObjects, triggered between the two saves, brings up
  // the concept list for the second.
  f.dialogs.answers << hidden << shown;
  f.dialogs.filterAnswers << "SVG files (*.svg)"
                          << "SVG files (*.svg)";
  f.trigger("mmSaveChart");
  f.trigger("mmSelObjects");
  f.trigger("mmSaveChart");
  QVERIFY(f.dialogs.errors.isEmpty());
  // Counts SVG text elements that end in a number, a dot, a blank and a name, such as ">12.
  // Name</text>". A file that cannot be opened gives -1, which fails the checks below.
  auto labels = [](const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return -1;
    return int(
        QString::fromUtf8(file.readAll()).count(QRegularExpression(QStringLiteral(">\\s*\\d+\\. [^<]+</text>"))));
  };
  // Hidden: the labels of the extreme concepts only; shown: the list's 32 concepts too.
  const int chartLabels = labels(hidden);
  // Fewer than 32 labels shows that the full list is not in the first file.
  QVERIFY(chartLabels >= 1 && chartLabels < 32);
  // Asks for 20 labels more, not for all 32: with 6 in the first file, 26 are enough.
  QVERIFY2(labels(shown) >= chartLabels + 20, qPrintable(QString::number(labels(shown))));
}

// Supplies main() with a QApplication, which the windows need. The moc file has to be included
// below because the Q_OBJECT class is declared in this source file, not in a header.
QTEST_MAIN(ReportPrintingTest)
#include "ReportPrintingTest.moc"
