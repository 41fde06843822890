// The overview page as polvec-cli writes it, read back by other programs than
// Qt: ImageMagick decodes the PNG for pixel probes at the marks and the bands
// of the highlighted rows (which the JSON of the same run names), the SVG and
// the PDF keep their Cyrillic texts and the legend as text (poppler), and the
// report's PDF with the page first is otherwise the report.

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "TestProcess.h"
#include "chart/OverviewPainting.h"
#include "chart/OverviewRenderer.h"

namespace {

const QString kCases = QStringLiteral(POLVEC_TEST_DATA "/conformance");

using Run = ProcessResult;

// No display for any output, and the English messages.
Run RunProgram(const QString& program, const QStringList& arguments) {
  QProcessEnvironment env = EnvironmentWithoutDisplay();
  env.insert(QStringLiteral("LANG"), QStringLiteral("C"));
  return RunProcess(program, arguments, {.environment = env});
}

Run RunCli(const QStringList& arguments) { return RunProgram(PolvecCliProgram(), arguments); }

// The picture as rows of RGB bytes, decoded by ImageMagick.
struct Pixels {
  QSize size;
  QByteArray rgb;
  QColor at(QPointF p) const {
    // Rounding down picks the pixel that contains the point: in a picture 1000 wide, (2.7, 1.2) is
    // column 2 of row 1, at byte 3 * 1002 = 3006. The point must lie inside the picture, as the
    // index is not checked.
    const qsizetype i = 3 * (qsizetype(std::floor(p.y())) * size.width() + qsizetype(std::floor(p.x())));
    return QColor(uchar(rgb[i]), uchar(rgb[i + 1]), uchar(rgb[i + 2]));
  }
};

Pixels Decode(const QString& picture) {
  Pixels pixels;
  const QStringList wh = QString::fromLatin1(RunProgram("identify", {"-format", "%w %h", picture}).out).split(' ');
  // If identify fails and prints nothing, split still gives one empty string, so the test is for
  // fewer than two parts. The caller then gets an empty size.
  if (wh.size() < 2) return pixels;
  pixels.size = QSize(wh[0].toInt(), wh[1].toInt());
  pixels.rgb = RunProgram("convert", {picture, "-depth", "8", "rgb:-"}).out;
  // A short or failed conversion is turned into an empty result, so that size never promises more
  // bytes than there are.
  if (pixels.rgb.size() != 3 * qsizetype(pixels.size.width()) * pixels.size.height()) return {};
  return pixels;
}

// The SVG's texts in drawing order: Qt writes a run of each script as a <text> of its own.
QString SvgText(const QString& path) {
  QFile svg(path);
  if (!svg.open(QIODevice::ReadOnly)) return {};
  QString text = QString::fromUtf8(svg.readAll());
  // Tags and line breaks go without leaving a space, so a phrase that was split over several text
  // elements reads as one again.
  text.remove(QRegularExpression(QStringLiteral("<[^>]*>"))).remove(u'\n');
  // The ampersand is restored last. Done first, it would turn "&amp;lt;" into "&lt;" and then
  // wrongly into "<".
  return text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
      .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
      .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
}

}  // namespace

// initTestCase makes one set of files that several of the tests below only read, and QtTest runs
// none of them if it fails. Tests that need other options write under new names or into a folder
// of their own.
class OverviewFilesTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    // One run writes the picture, the vector files and the JSON, so the values in the JSON are
    // those behind the drawn page.
    const Run run = RunCli({"analyze", kCases + "/realistic_1.cry", "--results", dir_.path(), "--chart", "overview",
                            "--png", dir_.filePath("o.png"), "--svg", dir_.filePath("o.svg"), "--pdf",
                            dir_.filePath("o.pdf"), "--json", dir_.filePath("o.json")});
    QVERIFY2(run.exitCode == 0, run.err.constData());
    QFile json(dir_.filePath("o.json"));
    QVERIFY(json.open(QIODevice::ReadOnly));
    profile_ = QJsonDocument::fromJson(json.readAll()).object()["profile"].toArray();
    QCOMPARE(profile_.size(), 32);
  }

  // Each row's F1 mark where its mean puts it, and the band behind exactly the highlighted rows.
  void pngProbes() {
    const Pixels png = Decode(dir_.filePath("o.png"));
    QCOMPARE(png.size, polvec::kOverviewPageSize);
    const polvec::OverviewGeometry g = polvec::LayoutOverviewPage();
    polvec::OverviewPage page;
    int highlighted = 0;
    int probed = 0;
    for (int row = 0; row < 32; ++row) {
      const QJsonArray r = profile_[row].toArray();
      // The JSON row holds the three means at indexes 1 to 3 and the highlight flag at 4. Only the
      // means are copied into the page, to work out where the marks belong.
      for (int f = 0; f < 3; ++f) page.Profile[size_t(row)].Mean[size_t(f)] = r[f + 1].toDouble();
      const QPointF mark = polvec::ProfileMarkCentre(page, row, 0);
      // The F1 mark's centre, where no other mark's outline passes near it.
      const double apart = std::min(std::abs(polvec::ProfileMarkCentre(page, row, 1).x() - mark.x()),
                                    std::abs(polvec::ProfileMarkCentre(page, row, 2).x() - mark.x()));
      // Marks of one row can overlap, and one drawn later would hide the F1 colour. Rows where
      // another mark is within 7 units are skipped.
      if (apart > 7) {
        QCOMPARE(png.at(mark), polvec::overview::FactorColor(0));
        ++probed;
      }
      // Just inside the left edge of the row, at the height of its marks, to read the background
      // and not a mark.
      const QPointF band(g.ProfileRows.left() + 1.5, mark.y());
      const bool shown = png.at(band) == polvec::overview::kHighlightBand;
      // Compared for every row, so a band on an ordinary row fails just as a missing band does.
      QCOMPARE(shown, r[4].toBool());
      highlighted += shown;
    }
    // Makes sure that the skipping above has left enough marks to mean something.
    QVERIFY(probed >= 10);
    QCOMPARE(highlighted, 1);  // 16. Неприятности, F1 1.50: more than two SDs below the mean
    // The map's first cell, a concept with itself, is the scale's darkest colour.
    QCOMPARE(png.at(g.Map.topLeft() + QPointF(4, 4)), polvec::DistanceColor(0, 1));
  }

  void twiceTheSize() {
    const Run run = RunCli({"analyze", kCases + "/realistic_1.cry", "--results", dir_.path(), "--chart", "overview",
                            "--png", dir_.filePath("o2.png"), "--scale", "2"});
    QVERIFY2(run.exitCode == 0, run.err.constData());
    // The scale applies to both sides, so the picture has four times as many pixels.
    QCOMPARE(Decode(dir_.filePath("o2.png")).size, polvec::kOverviewPageSize * 2);
  }

  // Each text is looked for in the SVG and in the PDF. Found as text, it was not turned into
  // outlines, and its Cyrillic letters kept their character codes.
  void vectorTexts_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("title") << QStringLiteral("Обзор результатов");
    QTest::newRow("the subject") << QStringLiteral("REALISTIC_1");
    QTest::newRow("a name on the map") << QStringLiteral("32. Моя лаборатория (отдел)");
    QTest::newRow("the legend") << QStringLiteral("Нормированные расстояния D");
    QTest::newRow("the marks' legend") << QStringLiteral("F3 Активность");
    QTest::newRow("the report's words") << QStringLiteral(
        "Недостоверные оценки понятий (все оценки одинаковые) отсутствуют.");
  }
  void vectorTexts() {
    QFETCH(QString, text);
    QVERIFY2(SvgText(dir_.filePath("o.svg")).contains(text), qPrintable(text));
    const Run pdf = RunProgram("pdftotext", {"-enc", "UTF-8", dir_.filePath("o.pdf"), "-"});
    QCOMPARE(pdf.exitCode, 0);
    // pdftotext breaks lines where the page does; simplified() makes each run of white space one
    // space, so a sentence that was wrapped still matches.
    QVERIFY2(QString::fromUtf8(pdf.out).simplified().contains(text), qPrintable(text));
  }

  void everyNameOnTheMapInSvg() {
    const QString text = SvgText(dir_.filePath("o.svg"));
    // Nothing shortened with "…", so every name stands whole in the profile and beside the map.
    QVERIFY(!text.contains(QChar(0x2026)));
    for (int n = 1; n <= 32; ++n) {
      const QString label = QString::fromStdString(polvec::ConceptLabel(n));
      // Two or more, because a name is due once in the profile and once beside the map.
      QVERIFY2(text.count(label) >= 2, qPrintable(label));
    }
  }

  void reportPdfWithThePageFirst() {
    const QString cry = kCases + "/realistic_1.cry";
    QVERIFY(RunCli({"analyze", cry, "--results", dir_.path(), "--format", "pdf", "--output", dir_.filePath("r.pdf")})
                .exitCode == 0);
    QVERIFY(RunCli({"analyze", cry, "--results", dir_.path(), "--format", "pdf", "--with-overview", "--output",
                    dir_.filePath("ro.pdf")})
                .exitCode == 0);
    // In pdftotext, -l sets the last page to read and -f the first, so this is page 1 alone and
    // the next call is everything after it.
    const QByteArray first = RunProgram("pdftotext", {"-enc", "UTF-8", "-l", "1", dir_.filePath("ro.pdf"), "-"}).out;
    QVERIFY(QString::fromUtf8(first).contains(QStringLiteral("Обзор результатов")));
    const QByteArray rest = RunProgram("pdftotext", {"-enc", "UTF-8", "-f", "2", dir_.filePath("ro.pdf"), "-"}).out;
    const QByteArray report = RunProgram("pdftotext", {"-enc", "UTF-8", dir_.filePath("r.pdf"), "-"}).out;
    // Without this, two extractions that both failed would be equal and the comparison below would
    // pass.
    QVERIFY(!report.isEmpty());
    QCOMPARE(rest, report);
  }

  void batchWritesEverySubject() {
    QTemporaryDir out;
    const Run run = RunCli({"batch", kCases + "/realistic_1.cry", kCases + "/all4.cry", "--out", out.path(), "--chart",
                            "overview", "--chart-format", "png"});
    QVERIFY2(run.exitCode == 0, run.err.constData());
    // The list comes sorted by name, and each file is named after its subject, so one picture per
    // input is expected and no other.
    QCOMPARE(QDir(out.path()).entryList({"*.png"}), (QStringList{"ALL4 Overview.png", "REALISTIC_1 Overview.png"}));
    // The batch run must draw the same pixels as the single run of initTestCase, so the other
    // subject in the batch may not affect the page.
    QCOMPARE(Decode(out.filePath("REALISTIC_1 Overview.png")).rgb, Decode(dir_.filePath("o.png")).rgb);
  }

  void comparisonPage() {
    const Run run = RunCli({"compare", kCases + "/realistic_1.cry", kCases + "/random_01.cry", "--chart", "overview",
                            "--svg", dir_.filePath("c.svg")});
    QVERIFY2(run.exitCode == 0, run.err.constData());
    const QString text = SvgText(dir_.filePath("c.svg"));
    // The first file on the command line is A and the second is B.
    QVERIFY(text.contains(QStringLiteral("A: REALISTIC_1")));
    QVERIFY(text.contains(QStringLiteral("F1 у A")));
    QVERIFY(text.contains(QStringLiteral("Карта расстояний B в порядке дерева B")));
  }

  // The group's description opens with the group's page.
  void groupPdfFirstPage() {
    QTemporaryDir out;
    const Run run = RunCli({"batch", kCases + "/realistic_1.cry", kCases + "/random_01.cry", "--out", out.path(),
                            "--group-report", "--pdf"});
    QVERIFY2(run.exitCode == 0, run.err.constData());
    const QString first =
        QString::fromUtf8(RunProgram("pdftotext", {"-enc", "UTF-8", "-l", "1", out.filePath("group.pdf"), "-"}).out);
    QVERIFY2(first.contains(QStringLiteral("Обзор группы")), qPrintable(first));
    QVERIFY(first.contains(QStringLiteral("испытуемых: 2")));
    const QString second = QString::fromUtf8(
        RunProgram("pdftotext", {"-enc", "UTF-8", "-f", "2", "-l", "2", out.filePath("group.pdf"), "-"}).out);
    // The heading must not come again on page 2, which shows that the overview takes exactly one
    // page.
    QVERIFY(!second.contains(QStringLiteral("Обзор группы")));
  }

  // Each row breaks one rule about which options go together, except the misspelt chart name,
  // which is a value the program does not know.
  void badOptions_data() {
    QTest::addColumn<QStringList>("arguments");
    const QString cry = kCases + "/realistic_1.cry";
    QTest::newRow("--json with a factor pair") << QStringList{"analyze", cry, "--chart", "12", "--json", "x.json"};
    QTest::newRow("--json without --chart") << QStringList{"analyze", cry, "--json", "x.json"};
    QTest::newRow("--with-overview without pdf") << QStringList{"analyze", cry, "--with-overview"};
    QTest::newRow("an unknown chart") << QStringList{"analyze", cry, "--chart", "overveiw", "--png", "x.png"};
    QTest::newRow("the overview without a file") << QStringList{"analyze", cry, "--chart", "overview"};
  }
  void badOptions() {
    QFETCH(QStringList, arguments);
    QTemporaryDir work;
    // The run starts inside its own empty folder, so the relative names x.json and x.png would
    // land there if the program wrote them.
    const Run run =
        RunPolvecCli(arguments << "--results" << work.path(), {.workingDirectory = work.path(), .timeoutMs = 60000});
    QCOMPARE(run.exitCode, 2);
    QVERIFY(!run.err.isEmpty());
    // An empty folder shows that the options were refused before anything was written.
    QCOMPARE(QDir(work.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList{});
  }

 private:
  // Holds the files of initTestCase for the whole run and is deleted with the test object.
  QTemporaryDir dir_;
  QJsonArray profile_;
};

QTEST_MAIN(OverviewFilesTest)
#include "OverviewFilesTest.moc"
