// The window's Overview command: the page in front and away again, its place
// beside Analysis and a new subject, Save in each format (read back by
// ImageMagick and poppler) and Print, and the refusal to write over the data file.

#include <QFile>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

#include "TestProcess.h"
#include "WindowFixture.h"
#include "app/compare/ComparisonController.h"
#include "app/overview/OverviewCommand.h"
#include "app/overview/OverviewView.h"
#include "chart/OverviewRenderer.h"

namespace {

// Keeps only the text the tool printed, within a limit of a minute, so a tool that fails is
// noticed only when the caller doesn't find the text it looks for.
QByteArray Run(const QString& program, const QStringList& arguments) {
  return RunProcess(program, arguments, {.timeoutMs = 60000}).out;
}

}  // namespace

// Each test builds its own WindowFixture, so no window, folder or queued answer passes from one
// test to the next. Answers to dialogs are queued before the click that opens the dialog.
class OverviewCommandTest : public QObject {
  Q_OBJECT

 private slots:
  void showsAndHides() {
    WindowFixture f;
    // With no subject open, the command may be off by itself or through its disabled Chart menu;
    // either will do.
    QVERIFY(!f.find("mmOverview")->isEnabled() || !f.find<QMenu>("mmChart")->isEnabled());
    f.open(ConformanceFile("realistic_1.cry"));
    // Fetched once and read again after the second subject is opened, so the view has to outlive a
    // change of subject.
    auto* view = f.find<OverviewView>("OverviewD");
    f.trigger("mmOverview");
    QCOMPARE(f.panel()->currentWidget(), view);
    QVERIFY(f.find("mmOverview")->isChecked());
    QCOMPARE(view->page().Code, QStringLiteral("REALISTIC_1"));
    // Again: the report that was in front returns.
    f.trigger("mmOverview");
    QCOMPARE(f.panel()->currentWidget(), f.report());
    QVERIFY(!f.find("mmOverview")->isChecked());
    // A factor plane takes the front, and the page unchecks.
    f.trigger("mmOverview");
    f.trigger("mmFactors12");
    QVERIFY(!f.find("mmOverview")->isChecked());
    // The first trigger lays the page over the plane, the second takes it away. What returns is
    // whatever was in front before, here ChartD and not the report.
    f.trigger("mmOverview");
    f.trigger("mmOverview");
    QCOMPARE(f.panel()->currentWidget()->objectName(), QStringLiteral("ChartD"));
    // A new subject shows its report, and the next overview is its own.
    f.trigger("mmOverview");
    // Opened while the page is still in front, so the report has to displace it.
    f.open(ConformanceFile("all4.cry"));
    QCOMPARE(f.panel()->currentWidget(), f.report());
    f.trigger("mmOverview");
    QCOMPARE(view->page().Code, QStringLiteral("ALL4"));
    QVERIFY(f.dialogs.errors.isEmpty());
  }

  void comparisonPage() {
    WindowFixture f;
    f.open(ConformanceFile("realistic_1.cry"));
    f.window->compare()->compareWith(ConformanceFile("random_01.cry"));
    f.trigger("mmOverview");
    const auto* view = f.find<OverviewView>("OverviewD");
    QVERIFY(view->page().A.has_value());
    // The subject opened first goes into A and the one it is compared with fills the page's own
    // fields, so the page's Code is now RANDOM_01.
    QCOMPARE(view->page().A->Code, QStringLiteral("REALISTIC_1"));
    QCOMPARE(view->page().Code, QStringLiteral("RANDOM_01"));
  }

  void scaledToTheView_data() {
    QTest::addColumn<QSize>("window");
    QTest::addColumn<double>("scale");
    // A scale of 0 is no expected value: it marks the row where the page must fit the view, and
    // the test then takes its other branch.
    QTest::newRow("large: the page fits") << QSize(1600, 1100) << 0.0;
    QTest::newRow("small: never below the least scale") << QSize(800, 500) << OverviewView::kLeastScale;
  }
  void scaledToTheView() {
    QFETCH(QSize, window);
    QFETCH(double, scale);
    WindowFixture f;
    f.window->resize(window);
    f.open(ConformanceFile("realistic_1.cry"));
    f.trigger("mmOverview");
    // Lets pending resize and layout events run, so the sizes read below are the settled ones.
    QCoreApplication::processEvents();
    auto* view = f.find<OverviewView>("OverviewD");
    auto* page = f.find<QWidget>("overviewPage");
    const QSize room = f.find<QScrollArea>("overviewScroll")->viewport()->size();
    if (scale > 0) {
      QCOMPARE(view->scale(), scale);
    } else {
      QVERIFY(view->scale() > OverviewView::kLeastScale);
      QVERIFY(page->width() <= room.width() && page->height() <= room.height());
      // Fitting is not enough: the page must also fill the room in one direction, or it was scaled
      // down too far. The height may fall a pixel short to allow for rounding, so 699 passes in a
      // room of 700.
      QVERIFY(page->width() == room.width() || page->height() == room.height() || page->height() + 1 >= room.height());
    }
  }

  void savesEachFormat_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("filter");
    // Text that the reading tool must print: width and height in pixels for an image, words from
    // the page for the PDF.
    QTest::addColumn<QByteArray>("check");
    QTest::newRow("PNG") << "page.png"
                         << "PNG files (*.png)" << QByteArray("1123 794");
    // Both sides double: 1123 x 2 = 2246 and 794 x 2 = 1588.
    QTest::newRow("PNG twice") << "page2.png"
                               << "PNG files, twice the size (*.png)" << QByteArray("2246 1588");
    // The filter and the name disagree here, and the row expects the page at its single size.
    QTest::newRow("SVG by its suffix") << "page.svg"
                                       << "PNG files (*.png)" << QByteArray("1123 794");
    QTest::newRow("PDF") << "page.pdf"
                         << "PDF files (*.pdf)" << QByteArray("Обзор результатов");
  }
  void savesEachFormat() {
    QFETCH(QString, name);
    QFETCH(QString, filter);
    QFETCH(QByteArray, check);
    WindowFixture f;
    f.open(ConformanceFile("realistic_1.cry"));
    f.trigger("mmOverview");
    const QString path = f.folder.filePath(name);
    f.dialogs.answers << path;
    f.dialogs.filterAnswers << filter;
    f.find<QPushButton>("overviewSave")->click();
    QVERIFY2(f.dialogs.errors.isEmpty(), qPrintable(f.dialogs.errors.join('\n')));
    // The proposed name ends in .png in each row, since it is made before the user picks a format.
    QCOMPARE(f.dialogs.requests.last().proposedName, QStringLiteral("REALISTIC_1 Overview.png"));
    // The final "-" sends pdftotext's result to standard output, and UTF-8 makes it comparable
    // with the Cyrillic bytes in the table.
    const QByteArray read = name.endsWith(".pdf") ? Run("pdftotext", {"-enc", "UTF-8", path, "-"})
                                                  : Run("identify", {"-format", "%w %h", path});
    QVERIFY2(read.contains(check), read.constData());
  }

  void printsThePage() {
    WindowFixture f;
    f.open(ConformanceFile("realistic_1.cry"));
    f.trigger("mmOverview");
    const QString pdf = f.folder.filePath("printed.pdf");
    // The print dialog's answer is a PDF path, so the printed pages can be counted and read back.
    f.dialogs.printAnswers << pdf;
    f.dialogs.printWithCharts = true;
    f.find<QPushButton>("overviewPrint")->click();
    QVERIFY(f.dialogs.errors.isEmpty());
    const QString text = QString::fromUtf8(Run("pdftotext", {"-enc", "UTF-8", pdf, "-"}));
    QVERIFY(text.contains(QStringLiteral("Обзор результатов")));
    QVERIFY(Run("pdfinfo", {pdf}).contains("Pages:           4"));  // the page and the three planes
  }

  void refusesTheDataFile() {
    WindowFixture f;
    const QString data = f.folder.filePath("Data/s.cry");
    // Works on a copy, because the save below is aimed at the data file itself and must not touch
    // the shared sample.
    QVERIFY(QFile::copy(ConformanceFile("realistic_1.cry"), data));
    f.open(data);
    f.trigger("mmOverview");
    // Read inside a lambda so that this handle is closed before the save is tried.
    const QByteArray before = [&] {
      QFile file(data);
      file.open(QIODevice::ReadOnly);
      return file.readAll();
    }();
    f.dialogs.answers << data;
    f.find<QPushButton>("overviewSave")->click();
    QCOMPARE(f.dialogs.errors.size(), 1);
    QFile file(data);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
  }
};

QTEST_MAIN(OverviewCommandTest)
#include "OverviewCommandTest.moc"
