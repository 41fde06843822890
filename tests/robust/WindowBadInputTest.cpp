// The window's Open command on data files that are not what they should be (the
// rows of BadDataFiles()): the report the row describes, shown in full and
// without raw marks, or an error box naming the file and the reason that leaves
// the shown subject, its report and the menus as they were, and the window usable.

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include "BadDataFiles.h"
#include "ChildProcess.h"
#include "WindowFixture.h"

using namespace polvec::testing;
namespace fs = std::filesystem;

namespace {

// The menu items a user can reach, and the view in front.
QString MenuStates(const WindowFixture& f) {
  QString states;
  for (const char* name : {"mmOpen", "mmRandom", "mmSelObjects", "mmAnalys", "Analys1", "mmSaveChart"}) {
    states += QString::fromLatin1(name) + (f.find(name)->isEnabled() ? "+ " : "- ");
  }
  for (const char* name : {"mmChart", "mmSaveData"}) {
    states += QString::fromLatin1(name) + (f.find<QMenu>(name)->menuAction()->isEnabled() ? "+ " : "- ");
  }
  return states + f.panel()->currentWidget()->objectName();
}

// No command may leave these behind, whatever it met.
void VerifyNoStateLeftBehind(const WindowFixture& f) {
  QVERIFY2(!QApplication::overrideCursor(), "no busy cursor left");
  QVERIFY2(f.report()->updatesEnabled(), "redraw of the report not left suspended");
  QVERIFY(f.window->updatesEnabled());
}

}  // namespace

class WindowBadInputTest : public QObject {
  Q_OBJECT

 private slots:
  void badDataFile_data() { AddBadDataFileRows(); }

  void badDataFile() {
    QFETCH(int, row);
    const BadDataFile file = BadDataFiles()[static_cast<size_t>(row)];
    WindowFixture f;
    const fs::path folder(f.folder.path().toStdString());
    // A subject on screen, with the factor plane in front, that a failed Open must keep.
    f.open(ConformanceFile("realistic_1.cry"));
    QVERIFY(f.dialogs.errors.isEmpty());
    f.trigger("mmFactors13");
    const QString shownReport = f.report()->toPlainText();
    const QString shownMenus = MenuStates(f);
    const fs::path input = folder / "Data" / "subject.cry";
    file.make(input);
    fs::remove(folder / "Results" / "REALISTIC_1.DNorm.Polvec.txt");
    const std::vector<std::string> inputs = FilesUnder(folder);

    QElapsedTimer timer;
    timer.start();
    f.open(QString::fromStdString(input.string()));
    QApplication::processEvents();  // the shown report is laid out and painted
    qInfo("%s: shown in %lld ms", file.name.c_str(), timer.elapsed());
    // The window answers again soon, whatever the file (the sanitizer build is slower).
    QVERIFY2(timer.elapsed() < 30000, "no hang");
    VerifyNoStateLeftBehind(f);

    if (file.failure) {
      QCOMPARE(f.dialogs.errors.size(), 1);
      const QString message = f.dialogs.errors.first();
      QVERIFY2(message.contains(QString::fromStdString(input.string())), qPrintable(message));
      QVERIFY2(message.contains(QString::fromStdString(*file.failure)), qPrintable(message));
      QCOMPARE(f.report()->toPlainText(), shownReport);
      QCOMPARE(MenuStates(f), shownMenus);
      QCOMPARE(f.window->analysis()->Subject.Code, std::string("REALISTIC_1"));
      QCOMPARE(FilesUnder(folder), inputs);
      // Still usable: the next data command shows its subject.
      f.trigger("mmRandom");
      QVERIFY(f.dialogs.errors.size() == 1);
      QVERIFY(f.report()->document()->firstBlock().text().startsWith(QStringLiteral("Код: Random")));
      VerifyNoStateLeftBehind(f);
      return;
    }

    QVERIFY2(f.dialogs.errors.isEmpty(), qPrintable(f.dialogs.errors.join('\n')));
    // A doubtful file: one warning box, naming the file, with the report shown behind it.
    if (file.warning) {
      QCOMPARE(f.dialogs.warnings.size(), 1);
      const QString warning = f.dialogs.warnings.first();
      QVERIFY2(
          warning.contains(QString::fromStdString(*file.warning)) && warning.endsWith(QString::fromUtf8(kWarningEnd)),
          qPrintable(warning));
    } else {
      QVERIFY2(f.dialogs.warnings.isEmpty(), qPrintable(f.dialogs.warnings.join('\n')));
    }
    const QTextDocument* document = f.report()->document();
    const QString first = document->firstBlock().text();
    if (file.header) QCOMPARE(first, QString::fromStdString(*file.header));
    if (file.headerStart) QVERIFY(first.startsWith(QString::fromStdString(*file.headerStart)));
    QCOMPARE(document->lastBlock().text(), QString::fromUtf8(kLastReportLine));
    const QString text = document->toPlainText();
    for (const std::string& wanted : file.reportHolds)
      QVERIFY2(text.contains(QString::fromStdString(wanted)), wanted.c_str());
    for (const std::string& unwanted : file.reportLacks) QVERIFY(!text.contains(QString::fromStdString(unwanted)));
    // Past the subject's header lines the report's own marks are all gone.
    for (QTextBlock block = document->findBlockByNumber(5); block.isValid(); block = block.next()) {
      QVERIFY2(!block.text().contains(QLatin1Char('#')) && !block.text().contains(QLatin1Char('$')),
               qPrintable(block.text()));
    }
    QCOMPARE(f.report()->textCursor().position(), 0);
    // The menus of a fresh subject: the report in front, no chart commands yet.
    QCOMPARE(f.panel()->currentWidget(), static_cast<QWidget*>(f.report()));
    QVERIFY(!f.find("mmAnalys")->isEnabled() && f.find<QMenu>("mmChart")->menuAction()->isEnabled());

    // Exactly the distance file has been added, and in Results.
    std::vector<std::string> added;
    for (const std::string& name : FilesUnder(folder)) {
      if (std::find(inputs.begin(), inputs.end(), name) == inputs.end()) added.push_back(name);
    }
    QCOMPARE(added.size(), size_t(1));
    if (file.distanceFile) {
      QCOMPARE(added[0], "Results/" + *file.distanceFile);
    } else {
      QVERIFY2(added[0].rfind("Results/", 0) == 0 && added[0].find('/', 8) == std::string::npos, added[0].c_str());
    }

    // The subject's chart draws, and the report comes back in front.
    f.trigger("mmFactors12");
    QApplication::processEvents();
    QCOMPARE(f.panel()->currentWidget()->objectName(), QStringLiteral("ChartD"));
    f.trigger("mmAnalys");
    QCOMPARE(f.panel()->currentWidget(), static_cast<QWidget*>(f.report()));
    VerifyNoStateLeftBehind(f);
  }

  // The same files as B of Compare with...: the comparison with the same warning
  // box as Open shows, naming the file, or an error box that keeps the report.
  void badDataFileCompared_data() { AddBadDataFileRows(); }

  void badDataFileCompared() {
    QFETCH(int, row);
    const BadDataFile file = BadDataFiles()[static_cast<size_t>(row)];
    WindowFixture f;
    const fs::path folder(f.folder.path().toStdString());
    f.open(ConformanceFile("realistic_1.cry"));
    QVERIFY(f.dialogs.errors.isEmpty() && f.dialogs.warnings.isEmpty());
    const QString shownReport = f.report()->toPlainText();
    const fs::path input = folder / "Data" / "subject.cry";
    file.make(input);
    const std::vector<std::string> inputs = FilesUnder(folder);
    f.dialogs.answers << QString::fromStdString(input.string());
    f.trigger("mmCompare");
    VerifyNoStateLeftBehind(f);
    QCOMPARE(FilesUnder(folder), inputs);
    if (file.failure) {
      QCOMPARE(f.dialogs.errors.size(), 1);
      QVERIFY2(f.dialogs.errors.first().contains(QString::fromStdString(input.string())),
               qPrintable(f.dialogs.errors.first()));
      QCOMPARE(f.report()->toPlainText(), shownReport);
      QVERIFY(!f.window->comparison());
      return;
    }
    QVERIFY2(f.dialogs.errors.isEmpty(), qPrintable(f.dialogs.errors.join('\n')));
    QVERIFY(f.window->comparison());
    QVERIFY(f.report()->toPlainText().startsWith(QStringLiteral("Сравнение двух результатов")));
    if (!file.warning) {
      QVERIFY2(f.dialogs.warnings.isEmpty(), qPrintable(f.dialogs.warnings.join('\n')));
      return;
    }
    QCOMPARE(f.dialogs.warnings.size(), 1);
    const QString warning = f.dialogs.warnings.first();
    QVERIFY2(warning.startsWith(QString::fromStdString(input.string()) + QStringLiteral(": ")) &&
                 warning.contains(QString::fromStdString(*file.warning)) &&
                 warning.endsWith(QString::fromUtf8(kWarningEnd)),
             qPrintable(warning));
  }
};

QTEST_MAIN(WindowBadInputTest)
#include "WindowBadInputTest.moc"
