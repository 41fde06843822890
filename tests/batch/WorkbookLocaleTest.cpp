// summary.xlsx under the user's locale: the library prints numbers with the C
// library's printf, so a Russian LC_NUMERIC (as on a Russian desktop, and as Qt
// sets it at start) must not put "," into the workbook's numbers. The workbook
// written under ru_RU, on the caller's thread and on the workbook's own thread,
// must be the same bytes as under C.

#include <clocale>
#include <cstring>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "TestFiles.h"
#include "analysis/DataCommands.h"
#include "batch/SummaryXlsx.h"
#include "batch/SummaryXlsxThread.h"

using namespace polvec;

namespace {}  // namespace

class WorkbookLocaleTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir temp_;
  std::vector<SubjectAnalysis> analyses_;
  std::vector<batch::SubjectRow> rows_;

  void write(const QString& path, bool onThread) {
    if (onThread) {
      batch::SummaryXlsxThread book(path.toStdString(), true, rows_.size());
      for (size_t s = 0; s < rows_.size(); ++s) book.add(rows_[s], analyses_[s].Results);
      book.commit();
      return;
    }
    batch::SummaryXlsx book(path.toStdString(), true);
    for (size_t s = 0; s < rows_.size(); ++s) {
      book.addSubject(rows_[s]);
      book.addConcepts(rows_[s], analyses_[s].Results);
    }
    book.commit();
  }

 private slots:
  void initTestCase() {
    QVERIFY(temp_.isValid());
    for (const char* name : {"realistic_1", "cl_four_mutual", "random_01"}) {
      const std::string path = std::string(POLVEC_TEST_DATA "/conformance/") + name + ".cry";
      SubjectAnalysis analysis;
      AnalyzeDataFile(LoadDataFile(path, kDefaultDataFileKey), AnalysisSettings(), analysis);
      rows_.push_back(
          batch::MakeSubjectRow(path, analysis.Subject.Code, analysis.Subject, analysis.Ratings, analysis.Results));
      analyses_.push_back(std::move(analysis));
    }
  }

  void sameBytesUnderTheRussianLocale_data() {
    QTest::addColumn<bool>("onThread");
    QTest::newRow("caller's thread") << false;
    QTest::newRow("workbook's thread") << true;
  }
  void sameBytesUnderTheRussianLocale() {
    QFETCH(bool, onThread);
    const QString tag = onThread ? "thread" : "direct";
    QVERIFY(std::setlocale(LC_ALL, "C"));
    write(temp_.filePath(tag + "-c.xlsx"), onThread);
    if (!std::setlocale(LC_ALL, "ru_RU.UTF-8")) QSKIP("the ru_RU.UTF-8 locale is not installed");
    QCOMPARE(std::localeconv()->decimal_point, ",");
    write(temp_.filePath(tag + "-ru.xlsx"), onThread);
    // The caller's own numbers keep the user's separator.
    QCOMPARE(std::localeconv()->decimal_point, ",");
    std::setlocale(LC_ALL, "C");
    const QByteArray c = ReadFileBytes(temp_.filePath(tag + "-c.xlsx"));
    QVERIFY(c.size() > 10000);
    QVERIFY(c == ReadFileBytes(temp_.filePath(tag + "-ru.xlsx")));
  }
};

QTEST_GUILESS_MAIN(WorkbookLocaleTest)
#include "WorkbookLocaleTest.moc"
