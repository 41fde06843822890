// The chart in every format polvec-cli writes, read back by other programs
// than Qt: ImageMagick decodes GIF and PNG, librsvg renders the SVG, poppler the
// PDF. Each must show the same green and red point pixels as the GIF at the
// same size, PNG at 2x and 3x the same points scaled, and the vector forms keep
// their text as text.

#include <QDir>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include "TestProcess.h"

namespace {

const QString kCases = QStringLiteral(POLVEC_TEST_DATA "/conformance");

using Run = ProcessResult;

// No display for any output.
Run RunProgram(const QString& program, const QStringList& arguments) {
  return RunProcess(program, arguments, {.environment = EnvironmentWithoutDisplay()});
}

Run RunCli(const QStringList& arguments) { return RunProgram(PolvecCliProgram(), arguments); }

// One picture reduced to what the tests compare. Positions are kept as sets, so two pictures are
// equal when exactly the same pixels have the pure colours.
struct Points {
  QSize size;
  QSet<quint64> green, red;  // y * 65536 + x of the pure point colours
};

// Packs a position into one number: x = 5, y = 2 gives 131077. It is unique while x stays below
// 65536, and pngScalesThePoints takes it apart again with % and /.
quint64 Key(int x, int y) { return quint64(y) * 65536 + quint64(x); }

// ImageMagick decodes the picture into raw RGB bytes.
Points PointPixels(const QString& picture) {
  // A default Points has an invalid size. It is returned when the picture cannot be measured or
  // decoded, so a caller that compares sizes sees the failure.
  Points points;
  const Run size = RunProgram(QStringLiteral("identify"), {"-format", "%w %h", picture});
  const QStringList wh = QString::fromLatin1(size.out).split(' ');
  if (size.exitCode != 0 || wh.size() < 2) return points;
  points.size = QSize(wh[0].toInt(), wh[1].toInt());
  const QByteArray rgb = RunProgram(QStringLiteral("convert"), {picture, "-depth", "8", "rgb:-"}).out;
  // Three bytes a pixel, 1999872 for 1024 x 651. The exit code of convert is not looked at; a
  // failed or short decode is caught here, before the loop below could read past the end.
  if (rgb.size() != qsizetype(3) * points.size.width() * points.size.height()) return {};
  const auto* p = reinterpret_cast<const uchar*>(rgb.constData());
  for (int y = 0; y < points.size.height(); ++y) {
    for (int x = 0; x < points.size.width(); ++x, p += 3) {
      // Only the exact colours count. A pixel blended at an edge by antialiasing is neither green
      // nor red, so every renderer has to paint the points with hard edges.
      if (p[0] == 0 && p[1] == 128 && p[2] == 0) points.green.insert(Key(x, y));
      if (p[0] == 255 && p[1] == 0 && p[2] == 0) points.red.insert(Key(x, y));
    }
  }
  return points;
}

}  // namespace

// Qt Test runs initTestCase first and skips the other tests if it fails. It leaves chart.gif,
// chart.png, chart.svg and chart.pdf in dir_ and the GIF's points in gif_; the later tests read
// these as their reference and must not overwrite them.
class ChartFilesTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void everyFormatShowsTheGifsPoints_data();
  void everyFormatShowsTheGifsPoints();
  void pngScalesThePoints_data();
  void pngScalesThePoints();
  void vectorTextStaysText();
  void batchWritesTheChosenFormat();
  void batchNamesEachFormatBySuffix_data();
  void batchNamesEachFormatBySuffix();
  void badChartOptions_data();
  void badChartOptions();

 private:
  QTemporaryDir dir_;
  Points gif_;
};

void ChartFilesTest::initTestCase() {
  QVERIFY(dir_.isValid());
  const QString base = dir_.filePath("chart");
  // One run writes all four formats, so they come from the same analysis and the same chart
  // options.
  const Run run = RunCli({"analyze", kCases + "/realistic_1.cry", "--results", dir_.path(), "--chart", "12", "--gif",
                          base + ".gif", "--png", base + ".png", "--svg", base + ".svg", "--pdf", base + ".pdf"});
  QVERIFY2(run.exitCode == 0, run.err.constData());
  // Even a successful run must leave the error output empty.
  QCOMPARE(run.err, QByteArray());
  gif_ = PointPixels(base + ".gif");
  QCOMPARE(gif_.size, QSize(1024, 651));
  QVERIFY(gif_.green.size() >= 81);  // at least one extreme concept, a 9 x 9 square
  // The area of twenty separate 9 x 9 squares, 1620 pixels. The two lower bounds keep later
  // comparisons from passing on charts without points.
  QVERIFY(gif_.red.size() >= 81 * 20);
}

void ChartFilesTest::everyFormatShowsTheGifsPoints_data() {
  QTest::addColumn<QString>("program");
  QTest::addColumn<QStringList>("arguments");  // %1 the input, %2 the output stem
  // With no program named, chart.png itself is compared, without a rendering step.
  QTest::newRow("PNG decoded by ImageMagick") << QString() << QStringList{};
  QTest::newRow("SVG rendered by librsvg")
      << "rsvg-convert" << QStringList{"-w", "1024", "-h", "651", "%1.svg", "-o", "%2.png"};
  // At 96 dots per inch the page of 768 x 488 points comes out as 1024 x 651 pixels. Antialiasing
  // is off to keep the colours pure, and -singlefile keeps a page number out of the output name,
  // so the result is "%2.png".
  QTest::newRow("PDF rendered by poppler")
      << "pdftoppm" << QStringList{"-r", "96", "-aa", "no", "-aaVector", "no", "-singlefile", "-png", "%1.pdf", "%2"};
}

void ChartFilesTest::everyFormatShowsTheGifsPoints() {
  QFETCH(QString, program);
  QFETCH(QStringList, arguments);
  QString picture = dir_.filePath("chart.png");
  if (!program.isEmpty()) {
    // The tag's first three letters name the output, SVG.png or PDF.png, which keeps it apart from
    // chart.png.
    const QString out = dir_.filePath(QString(QTest::currentDataTag()).left(3));
    // The arguments are changed in place; QFETCH made a copy for this row, so the table keeps its
    // placeholders.
    for (QString& a : arguments) a = a.replace("%1", dir_.filePath("chart")).replace("%2", out);
    const Run run = RunProgram(program, arguments);
    QVERIFY2(run.exitCode == 0, run.err.constData());
    picture = out + ".png";
  }
  const Points points = PointPixels(picture);
  QCOMPARE(points.size, gif_.size);
  QCOMPARE(points.green, gif_.green);
  QCOMPARE(points.red, gif_.red);
}

void ChartFilesTest::pngScalesThePoints_data() {
  QTest::addColumn<int>("scale");
  QTest::newRow("2x") << 2;
  QTest::newRow("3x") << 3;
}

// Each GIF pixel must become a block of scale x scale pixels. The total counts show that no pixel
// is missing or extra, and the loop checks the position of each green block.
void ChartFilesTest::pngScalesThePoints() {
  QFETCH(int, scale);
  const QString png = dir_.filePath(QStringLiteral("chart%1x.png").arg(scale));
  const Run run = RunCli({"analyze", kCases + "/realistic_1.cry", "--results", dir_.path(), "--chart", "12", "--png",
                          png, "--scale", QString::number(scale)});
  QVERIFY2(run.exitCode == 0, run.err.constData());
  const Points points = PointPixels(png);
  QCOMPARE(points.size, gif_.size * scale);
  QCOMPARE(points.green.size(), gif_.green.size() * scale * scale);
  QCOMPARE(points.red.size(), gif_.red.size() * scale * scale);
  for (quint64 key : gif_.green) {
    const int x = int(key % 65536), y = int(key / 65536);
    // The far corner of the block: at scale 3, x = 10 covers columns 30 to 32 and column 32 is
    // checked.
    QVERIFY(points.green.contains(Key(x * scale + scale - 1, y * scale + scale - 1)));
  }
  // The print size rides along: scale times 96 dots per inch.
  const Run density = RunProgram(QStringLiteral("identify"), {"-units", "PixelsPerInch", "-format", "%x", png});
  // PNG stores density in whole pixels per metre, so 192 per inch reads back as about 191.9986.
  // Rounding absorbs that.
  QCOMPARE(qRound(QString::fromLatin1(density.out).toDouble()), 96 * scale);
}

// Works on the SVG and PDF from initTestCase. Text drawn as outlines would leave no <text>
// elements in the SVG and nothing for pdftotext to extract.
void ChartFilesTest::vectorTextStaysText() {
  QFile svg(dir_.filePath("chart.svg"));
  QVERIFY(svg.open(QIODevice::ReadOnly));
  const QString markup = QString::fromUtf8(svg.readAll());
  // The quotes of the title are expected in their escaped form, as they stand in the markup.
  QVERIFY(markup.contains(QStringLiteral(">[1] Фактор оценки (ценности): &quot;Плохой - Хороший&quot;</text>")));
  QVERIFY(markup.count(QStringLiteral("<text")) > 30);  // titles, tick values, labels
  const Run pdf = RunProgram(QStringLiteral("pdftotext"), {"-enc", "UTF-8", dir_.filePath("chart.pdf"), "-"});
  QCOMPARE(pdf.exitCode, 0);
  QVERIFY2(QString::fromUtf8(pdf.out).contains(QStringLiteral("График нормированных оценок")), pdf.out.constData());
  const Run info = RunProgram(QStringLiteral("pdfinfo"), {dir_.filePath("chart.pdf")});
  QVERIFY2(info.out.contains("768 x 488 pts"), info.out.constData());  // 1024 x 651 at 96 per inch
}

void ChartFilesTest::batchWritesTheChosenFormat() {
  QTemporaryDir out;
  const Run run =
      RunCli({"batch", kCases + "/realistic_1.cry", "--out", out.path(), "--chart", "12", "--chart-format", "svg"});
  QVERIFY2(run.exitCode == 0, run.err.constData());
  // The whole list is compared, so a second SVG in the folder fails too.
  QCOMPARE(QDir(out.path()).entryList({"*.svg"}), QStringList{"REALISTIC_1 F12.svg"});
  const Run render =
      RunProgram(QStringLiteral("rsvg-convert"),
                 {"-w", "1024", "-h", "651", out.filePath("REALISTIC_1 F12.svg"), "-o", out.filePath("b.png")});
  QCOMPARE(render.exitCode, 0);
  // Ties the batch picture to the one from analyze: the same case and factor pair must put the
  // green points on the same pixels.
  QCOMPARE(PointPixels(out.filePath("b.png")).green, gif_.green);
}

// The rows vary the pair, the format and the overview chart. An empty format means that the option
// is left out, which must give a GIF.
void ChartFilesTest::batchNamesEachFormatBySuffix_data() {
  QTest::addColumn<QString>("chart");
  QTest::addColumn<QString>("format");
  QTest::addColumn<QString>("fileName");
  QTest::addColumn<QByteArray>("start");  // the format's own first bytes
  QTest::newRow("GIF, the default") << "13"
                                    << ""
                                    << "REALISTIC_1 F13.gif" << QByteArray("GIF8");
  QTest::newRow("GIF") << "12"
                       << "gif"
                       << "REALISTIC_1 F12.gif" << QByteArray("GIF8");
  QTest::newRow("PNG") << "13"
                       << "png"
                       << "REALISTIC_1 F13.png" << QByteArray("\x89PNG\r\n");
  QTest::newRow("SVG") << "23"
                       << "svg"
                       << "REALISTIC_1 F23.svg" << QByteArray("<?xml");
  QTest::newRow("PDF") << "12"
                       << "pdf"
                       << "REALISTIC_1 F12.pdf" << QByteArray("%PDF-");
  QTest::newRow("overview, SVG") << "overview"
                                 << "svg"
                                 << "REALISTIC_1 Overview.svg" << QByteArray("<?xml");
  QTest::newRow("overview, PDF") << "overview"
                                 << "pdf"
                                 << "REALISTIC_1 Overview.pdf" << QByteArray("%PDF-");
}

// The picture the batch writes is in the format named and carries its suffix.
void ChartFilesTest::batchNamesEachFormatBySuffix() {
  QFETCH(QString, chart);
  QFETCH(QString, format);
  QFETCH(QString, fileName);
  QFETCH(QByteArray, start);
  QTemporaryDir out;
  QStringList arguments{"batch", kCases + "/realistic_1.cry", "--out", out.path(), "--chart", chart};
  if (!format.isEmpty()) arguments << "--chart-format" << format;
  const Run run = RunCli(arguments);
  QVERIFY2(run.exitCode == 0, run.err.constData());
  // All four suffixes are listed whatever format was asked for, so a picture in a wrong format or
  // an additional one breaks the comparison.
  const QStringList pictures =
      QDir(out.path()).entryList({"*.gif", "*.png", "*.svg", "*.pdf"}, QDir::Files, QDir::Name);
  QCOMPARE(pictures, QStringList{fileName});
  QFile picture(out.filePath(fileName));
  QVERIFY(picture.open(QIODevice::ReadOnly));
  // The suffix alone proves little; the first bytes show that the content really is in that
  // format.
  QVERIFY(picture.read(start.size()) == start);
}

// Each row breaks one rule of the options. The relative names, x.svg, x.png and o, resolve inside
// the working folder that the test inspects afterwards.
void ChartFilesTest::badChartOptions_data() {
  QTest::addColumn<QStringList>("arguments");
  const QString cry = kCases + "/realistic_1.cry";
  QTest::newRow("a file without --chart") << QStringList{"analyze", cry, "--svg", "x.svg"};
  QTest::newRow("--chart without a file") << QStringList{"analyze", cry, "--chart", "12"};
  QTest::newRow("scale 4") << QStringList{"analyze", cry, "--chart", "12", "--png", "x.png", "--scale", "4"};
  QTest::newRow("scale without png") << QStringList{"analyze", cry, "--chart", "12", "--svg", "x.svg", "--scale", "2"};
  QTest::newRow("batch: unknown chart format")
      << QStringList{"batch", cry, "--out", "o", "--chart", "12", "--chart-format", "bmp"};
  QTest::newRow("batch: format without pair") << QStringList{"batch", cry, "--out", "o", "--chart-format", "png"};
}

// A refused command line must end with exit code 2, say something on the error output and leave no
// trace.
void ChartFilesTest::badChartOptions() {
  QFETCH(QStringList, arguments);
  QTemporaryDir work;
  // The program is started in the temporary folder, which is also its results folder, so any file
  // or directory made before the refusal shows up in the listing below.
  const Run run =
      RunPolvecCli(arguments << "--results" << work.path(), {.workingDirectory = work.path(), .timeoutMs = 60000});
  QCOMPARE(run.exitCode, 2);
  QVERIFY(!run.err.isEmpty());
  QCOMPARE(QDir(work.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot), QStringList{});
}

// No GUI application is needed here: the pictures are drawn and decoded in child processes, and
// this one only compares bytes.
QTEST_GUILESS_MAIN(ChartFilesTest)
#include "ChartFilesTest.moc"
