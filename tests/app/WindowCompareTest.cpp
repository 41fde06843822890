// Compare with... in the window: the comparison report in place of the
// subject's report, the shift chart under Chart, Save > Analysis, and the next
// data command ending it all.

#include <QFile>
#include <QListWidget>
#include <QMenuBar>

#include "WindowFixture.h"
#include "app/compare/WindowComparison.h"
#include "app/window/ChartView.h"
#include "model/FileError.h"
#include "print/ReportDocument.h"
#include "report/ReportWriters.h"

class WindowCompareTest : public QObject {
  Q_OBJECT

 private slots:
  void onlyAfterASubjectIsOpen() {
    WindowFixture f;
    QVERIFY(!f.find("mmCompare")->isEnabled());
    f.open(ConformanceFile("realistic_1.cry"));
    QVERIFY(f.find("mmCompare")->isEnabled());
    // Cancelled: nothing changes.
    const QString before = f.report()->toPlainText();
    f.trigger("mmCompare");
    QCOMPARE(f.dialogs.requests.last().filter, QStringLiteral("CRY files (*.cry)"));
    QVERIFY(f.dialogs.requests.last().folder.endsWith(QStringLiteral("Data")));
    QCOMPARE(f.report()->toPlainText(), before);
    QVERIFY(!f.window->comparison());
  }

  void comparisonReplacesTheReportUntilTheNextDataCommand() {
    WindowFixture f;
    f.open(ConformanceFile("realistic_1.cry"));
    f.dialogs.answers << ConformanceFile("random_01.cry");
    f.trigger("mmCompare");
    QVERIFY(f.dialogs.errors.isEmpty());
    QVERIFY(f.window->comparison());
    QCOMPARE(f.window->analysis()->Subject.Code, std::string("REALISTIC_1"));
    const QString text = f.report()->toPlainText();
    QVERIFY(text.startsWith(
        QStringLiteral("Сравнение двух результатов семантического дифференциала\nA.  Код: REALISTIC_1")));
    QVERIFY(text.contains(QStringLiteral("B.  Код: RANDOM_01")));
    QCOMPARE(f.panel()->currentWidget(), f.report());

    // Save > Analysis writes the comparison shown, under both codes.
    const QString saved = f.folder.filePath(QStringLiteral("Results/compared.rtf"));
    f.dialogs.answers << saved;
    f.trigger("Analys1");
    QCOMPARE(f.dialogs.requests.last().proposedName, QStringLiteral("REALISTIC_1 - RANDOM_01 Polvec.rtf"));
    QFile file(saved);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains("A.  \\u1050\\'ca"));  // "A.  К..." in Windows-1251 fallbacks

    // Chart: the shift chart, the five concepts that moved most labelled.
    f.trigger("mmFactors13");
    auto* chart = f.find<ChartView>("ChartD");
    QCOMPARE(f.panel()->currentWidget(), chart);
    QVERIFY(chart->shiftChart());
    QCOMPARE(chart->shiftChart()->pair(), 2);
    int checked = 0;
    for (const polvec::ChartPoint& p : chart->shiftChart()->chartOfB().points()) {
      checked += p.Checked;
      const auto& most = f.window->comparison()->figures.MostMoved;
      QCOMPARE(p.Checked, std::find(most.begin(), most.end(), p.Concept) != most.end());
    }
    QCOMPARE(checked, 5);
    // Ticking a concept in the list labels it.
    QListWidget* list = chart->conceptList();
    const int unlabelled = [&] {
      for (int p = 0; p < list->count(); ++p) {
        if (list->item(p)->checkState() == Qt::Unchecked) return p;
      }
      return -1;
    }();
    list->item(unlabelled)->setCheckState(Qt::Checked);
    QVERIFY(chart->shiftChart()->chartOfB().points()[static_cast<size_t>(unlabelled)].Checked);
    QVERIFY(f.find("mmSaveChart")->isEnabled());

    // The next data command ends the comparison; the chart is the subject's again.
    f.open(ConformanceFile("grid_exact.cry"));
    QVERIFY(!f.window->comparison());
    QVERIFY(!f.report()->toPlainText().startsWith(QStringLiteral("Сравнение")));
    f.trigger("mmFactors12");
    QVERIFY(!chart->shiftChart());
  }

  void aFileThatFailsLeavesTheReport() {
    WindowFixture f;
    f.open(ConformanceFile("realistic_1.cry"));
    const QString before = f.report()->toPlainText();
    f.dialogs.answers << f.folder.filePath(QStringLiteral("Data/missing.cry"));
    f.trigger("mmCompare");
    QCOMPARE(f.dialogs.errors.size(), 1);
    QVERIFY(f.dialogs.errors.first().contains(QStringLiteral("missing.cry")));
    QCOMPARE(f.report()->toPlainText(), before);
    QVERIFY(!f.window->comparison());
  }
};

QTEST_MAIN(WindowCompareTest)
#include "WindowCompareTest.moc"
