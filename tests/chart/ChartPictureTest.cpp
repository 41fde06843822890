// The painted chart and its GIF picture, read back by decoders other than the writer.

#include <gif_lib.h>
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

#include "TestProcess.h"
#include "analysis/DataCommands.h"
#include "chart/ChartRenderer.h"
#include "chart/GifWriter.h"
#include "model/DataFile.h"
#include "model/FileError.h"

using namespace polvec;

namespace {

const QString kRealistic = QStringLiteral(POLVEC_TEST_DATA "/conformance/realistic_1.cry");
// Spelled out here instead of taken from the chart code, so a change of the drawn colours fails
// the test. Ordinary points are expected in red, extreme ones in green and the title text in
// maroon.
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kGreen = qRgb(0, 128, 0);
const QRgb kMaroon = qRgb(128, 0, 0);

// Repeats in this process what the command line does with the same file, so the tests have the
// points and the layout that belong to a picture.
FactorChart RealisticChart(int pair) {
  SubjectAnalysis analysis;
  AnalyzeDataFile(LoadDataFile(kRealistic.toStdString(), kDefaultDataFileKey), AnalysisSettings{}, analysis);
  FactorChart chart;
  chart.setSubjectLine(QString::fromStdString(ChartSubjectLine(analysis.Subject)));
  chart.plot(pair, analysis.Results.NormalizedScores);
  return chart;
}

// The GIF as giflib's own decoder sees it, in RGB.
QImage DecodeWithGiflib(const QString& path) {
  int error = 0;
  GifFileType* gif = DGifOpenFileName(QFile::encodeName(path).constData(), &error);
  if (!gif) return {};
  QImage image;
  if (DGifSlurp(gif) == GIF_OK && gif->ImageCount == 1) {
    const SavedImage& frame = gif->SavedImages[0];
    // A frame's own colour map takes precedence over the file's global one, as the GIF format has
    // it.
    const ColorMapObject* map = frame.ImageDesc.ColorMap ? frame.ImageDesc.ColorMap : gif->SColorMap;
    image = QImage(gif->SWidth, gif->SHeight, QImage::Format_RGB32);
    for (int y = 0; y < frame.ImageDesc.Height; ++y) {
      for (int x = 0; x < frame.ImageDesc.Width; ++x) {
        // RasterBits holds one palette index per pixel, row after row, so the colour has to be
        // looked up in the map.
        const GifColorType c = map->Colors[frame.RasterBits[y * frame.ImageDesc.Width + x]];
        image.setPixel(x, y, qRgb(c.Red, c.Green, c.Blue));
      }
    }
  }
  // Reached after a failed decode as well. It also frees the frame and the maps, so the pixels
  // must have been copied by now.
  DGifCloseFile(gif, &error);
  return image;
}

QPoint Centre(const QRectF& r) { return r.center().toPoint(); }

// How many pixels of the box are text: dark on the label's light background.
int DarkPixels(const QImage& image, const QRect& box) {
  int dark = 0;
  for (int y = box.top() + 2; y < box.bottom() - 1; ++y) {
    for (int x = box.left() + 2; x < box.right() - 1; ++x) dark += qGray(image.pixel(x, y)) < 96;
  }
  return dark;
}

// What a person sees: points in their colours, the checked labels, the titles.
void VerifyShowsTheChart(const QImage& image, const FactorChart& chart, const ChartGeometry& drawn) {
  QCOMPARE(image.size(), kDefaultChartSize);
  int labelled = 0;
  for (size_t p = 0; p < chart.points().size(); ++p) {
    const ChartPoint& point = chart.points()[p];
    // The colour must match exactly, so a label or line drawn over a point's centre fails here,
    // and so does a palette that shifts the colour.
    QCOMPARE(image.pixel(Centre(drawn.PointRects[p])), point.Color == kExtremePointColor ? kGreen : kRed);
    if (point.Checked) {
      QVERIFY2(DarkPixels(image, drawn.MarkRects[p]) > 40, qPrintable(point.Label));
      ++labelled;
    }
  }
  // Without a checked point the label test above would never run, and the function would pass
  // without having looked at any label.
  QVERIFY(labelled > 0);
  int maroon = 0;
  // Only the area above the wall is searched. Blended pixels at the edges of letters do not match,
  // so the count covers solid maroon alone.
  for (int x = 0; x < image.width(); ++x) {
    for (int y = 0; y < drawn.Wall.top(); ++y) maroon += image.pixel(x, y) == kMaroon;
  }
  QVERIFY(maroon > 200);
}

}  // namespace

// Layout is tested first on rectangles alone, then the painted pixels, then the same pixels after
// a trip through a GIF file, and last the whole program. The geometry from layout or painting
// tells the pixel checks where to look.
class ChartPictureTest : public QObject {
  Q_OBJECT
 private slots:
  void labelsSitAtTheirPointsInsideTheChart();
  void gifReadsBackAsDrawn();
  void failedWriteLeavesEarlierFile();
  void commandLineWritesTheChart();
};

void ChartPictureTest::labelsSitAtTheirPointsInsideTheChart() {
  // random_01 has four to five extreme concepts per pair, realistic_1 one or two.
  for (const char* name : {"random_01", "realistic_1"}) {
    SubjectAnalysis analysis;
    AnalyzeDataFile(LoadDataFile(POLVEC_TEST_DATA "/conformance/" + std::string(name) + ".cry", kDefaultDataFileKey),
                    AnalysisSettings{}, analysis);
    for (int pair = 1; pair <= 3; ++pair) {
      FactorChart chart;
      chart.plot(pair, analysis.Results.NormalizedScores);
      const ChartGeometry drawn = LayoutFactorChart(kDefaultChartSize, chart);
      const QRect whole(QPoint(0, 0), kDefaultChartSize);
      for (size_t p = 0; p < drawn.PointRects.size(); ++p) {
        QVERIFY(drawn.Wall.contains(Centre(drawn.PointRects[p])));
        const QRect& mark = drawn.MarkRects[p];
        // An empty rectangle is how the layout says that a point has no label, so it must go
        // together with an unchecked point.
        QCOMPARE(mark.isEmpty(), !chart.points()[p].Checked);
        if (mark.isEmpty()) continue;
        const QByteArray where =
            QByteArray(name) + " pair " + QByteArray::number(pair) + " position " + QByteArray::number(p);
        QVERIFY2(whole.contains(mark), where);
        // Beside its own point, touching no point and no other label.
        QVERIFY2(mark.adjusted(-3, -3, 3, 3).intersects(drawn.PointRects[p].toRect()), where);
        for (size_t q = 0; q < drawn.PointRects.size(); ++q) {
          // The point's box grows by one pixel to the right and below, so a label may not cover
          // its far edge either. The label's own point is included.
          QVERIFY2(!mark.intersects(drawn.PointRects[q].toRect().adjusted(0, 0, 1, 1)), where);
          QVERIFY2(q == p || !mark.intersects(drawn.MarkRects[q]), where);
        }
      }
    }
  }
  // A flat factor puts every point on the wall's 0 line; beyond the range, on its edge.
  FactorChart flat;
  ConceptFactorTable scores{};
  // Ordered by X, concept 1 comes first and concept 2 last, which is why positions 0 and 31 are
  // checked against the left and right edges.
  scores[0] = {-4.2, 0, 0};
  scores[1] = {3.5, 0, 0};
  flat.plot(1, scores);
  const ChartGeometry drawn = LayoutFactorChart(kDefaultChartSize, flat);
  for (const QRectF& r : drawn.PointRects) QCOMPARE(Centre(r).y(), Centre(drawn.PointRects[0]).y());
  QVERIFY(std::abs(Centre(drawn.PointRects[0]).y() - drawn.Wall.center().y()) <= 1);
  QCOMPARE(Centre(drawn.PointRects[0]).x(), drawn.Wall.left());
  QCOMPARE(Centre(drawn.PointRects[31]).x(), drawn.Wall.right());
}

void ChartPictureTest::gifReadsBackAsDrawn() {
  const FactorChart chart = RealisticChart(1);
  QImage picture(kDefaultChartSize, QImage::Format_RGB32);
  QPainter painter(&picture);
  const ChartGeometry drawn = PaintFactorChart(painter, picture.size(), chart);
  // Painting has to be finished before the pixels are read or the image is written.
  painter.end();
  // The picture is checked before it is written, so a failure only in the second check points to
  // the GIF step.
  VerifyShowsTheChart(picture, chart, drawn);

  QTemporaryDir dir;
  const QString path = dir.filePath("Random F12.gif");
  WriteGifFile(path.toStdString(), picture);
  const QImage decoded = DecodeWithGiflib(path);
  QVERIFY(!decoded.isNull());
  VerifyShowsTheChart(decoded, chart, drawn);

  // Qt's GIF reader is a plugin and identify a separate program; either may be absent, and then
  // its check is left out.
  if (QImageReader::supportedImageFormats().contains("gif")) {
    QImageReader reader(path);
    QCOMPARE(reader.format(), QByteArray("gif"));
    // Images of different formats do not compare equal, so both sides are brought to RGB32.
    const QImage byQt = reader.read().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(byQt, decoded);
  }
  const QString identify = QStandardPaths::findExecutable("identify");
  if (!identify.isEmpty()) {
    QCOMPARE(RunProcess(identify, {"-format", "%m %w %h", path}).out.trimmed(), QByteArray("GIF 1024 651"));
  }
}

void ChartPictureTest::failedWriteLeavesEarlierFile() {
  QTemporaryDir dir;
  const QString path = dir.filePath("chart.gif");
  const QByteArray earlier = "an earlier picture";
  {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(earlier);
  }
  const QImage picture = RenderFactorChart(RealisticChart(2));
  // A disk that fills part way: the file size limit stops the write after a few bytes.
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  // By default SIGXFSZ kills the process. When it is ignored, the write that crosses the limit
  // returns an error, which the writer can report.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // Only the soft limit is lowered; the hard one stays, so the process may raise the limit again
  // afterwards.
  small.rlim_cur = 64;
  setrlimit(RLIMIT_FSIZE, &small);
  // The outcome is kept in a flag, because a failing QVERIFY would return at once and leave the
  // limit and the signal setting in force for the rest of the process.
  bool failed = false;
  try {
    WriteGifFile(path.toStdString(), picture);
  } catch (const FileError& e) {
    failed = e.path() == path.toStdString() && !e.reason().empty();
  }
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);
  QVERIFY(failed);
  QFile file(path);
  QVERIFY(file.open(QIODevice::ReadOnly));
  QCOMPARE(file.readAll(), earlier);
  // The name list shows that the failed write left no partial or temporary file beside the old
  // picture.
  QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"chart.gif"});

  QVERIFY_THROWS_EXCEPTION(FileError, WriteGifFile(dir.filePath("no such folder/chart.gif").toStdString(), picture));
  // The path can be written here, so the empty image is the only cause for the exception.
  QVERIFY_THROWS_EXCEPTION(FileError, WriteGifFile(path.toStdString(), QImage()));
}

void ChartPictureTest::commandLineWritesTheChart() {
  QTemporaryDir dir;
  struct Run {
    QStringList args;
    int exitCode;
  };
  const QString gif = dir.filePath("realistic F23.gif");
  // Exit code 0 means written, 2 that the arguments were refused (the tag 21, or a chart without a
  // file), and 1 that valid arguments met a folder that does not exist.
  const QList<Run> runs{
      {{"analyze", kRealistic, "--chart", "23", "--gif", gif}, 0},
      {{"random", "--seed", "7", "--chart", "12", "--gif", dir.filePath("random.gif")}, 0},
      {{"analyze", kRealistic, "--chart", "21", "--gif", dir.filePath("bad.gif")}, 2},
      {{"analyze", kRealistic, "--chart", "12"}, 2},
      {{"analyze", kRealistic, "--chart", "12", "--gif", dir.filePath("missing/x.gif")}, 1},
  };
  for (const Run& run : runs) {
    QProcessEnvironment env = EnvironmentWithoutDisplay();
    env.remove("XDG_RUNTIME_DIR");  // as under cron: still not a word on standard error
    // random reads no data file, so it takes no key.
    const QStringList key = run.args.first() == "analyze" ? QStringList{"--key", "quibog"} : QStringList{};
    const ProcessResult result =
        RunPolvecCli(run.args + key + QStringList{"--results", dir.path(), "--output", dir.filePath("report.txt")},
                     {.environment = env, .timeoutMs = 60000});
    const QByteArray errors = result.err;
    QVERIFY2(result.exitCode == run.exitCode, qPrintable(run.args.join(' ') + errors));
    // Checked for successful runs only, since the failing ones are expected to explain themselves.
    if (run.exitCode == 0) QVERIFY2(errors.isEmpty(), errors.constData());
  }
  // Tag 23 is pair 3. The chart is laid out again here without painting, so the check relies on
  // both processes arriving at the same geometry.
  const FactorChart chart = RealisticChart(3);
  VerifyShowsTheChart(DecodeWithGiflib(gif), chart, LayoutFactorChart(kDefaultChartSize, chart));
  QCOMPARE(DecodeWithGiflib(dir.filePath("random.gif")).size(), kDefaultChartSize);
  QVERIFY(!QFile::exists(dir.filePath("bad.gif")));
}

// Painting and measuring text need a GUI application object, which this macro creates.
QTEST_MAIN(ChartPictureTest)
#include "ChartPictureTest.moc"
