// The window's group table on its own: the test date sorts by the calendar
// where it is a date (texts that are not after the dates), and its export, as a
// workbook or a CSV, on a disk that fills up at many points: each write either
// gives a whole file or fails naming the file, the earlier file of that name
// intact and nothing else left.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "TestFiles.h"
#include "WriteFaults.h"
#include "app/group/GroupTableModel.h"
#include "app/group/GroupWindow.h"
#include "model/FileError.h"

using polvec::batch::SubjectRow;

namespace {

std::vector<SubjectRow> Rows(const std::vector<std::string>& dates) {
  std::vector<SubjectRow> rows;
  for (size_t i = 0; i < dates.size(); ++i) {
    SubjectRow row;
    row.file = "/data/group/subject" + std::to_string(i) + ".cry";
    row.outputName = row.code = "S" + std::to_string(100 + i);
    row.name = "Иванова Мария Петровна";
    row.date = dates[i];
    row.factorMean = {4.25, 3.5, 5.125};
    row.factorSD = {1.25, 0.5, 0.75};
    rows.push_back(row);
  }
  return rows;
}

QByteArray Unzipped(const QString& xlsx, const QString& member) {
  QProcess unzip;
  unzip.start("unzip", {"-p", xlsx, member});
  unzip.waitForFinished(60000);
  return unzip.exitCode() == 0 ? unzip.readAllStandardOutput() : QByteArray();
}

}  // namespace

class GroupTableTest : public QObject {
  Q_OBJECT

 private slots:
  void datesSortByTheCalendar_data() {
    QTest::addColumn<int>("order");
    QTest::newRow("ascending") << int(Qt::AscendingOrder);
    QTest::newRow("descending") << int(Qt::DescendingOrder);
  }
  void datesSortByTheCalendar() {
    QFETCH(int, order);
    GroupWindow window;
    window.setGroup("/data/group", "/results",
                    Rows({"15.04.2024", "02.04.2024", "12.03.2024", "unknown", "1.5.2024", "31.02.2024", "",
                          "02.04.2023", "3.4.2024"}),
                    {}, 0);
    window.table()->sortByColumn(GroupTableModel::Date, static_cast<Qt::SortOrder>(order));
    QStringList dates;
    for (const SubjectRow& row : window.shownRows()) dates << QString::fromStdString(row.date);
    QStringList expected = {"02.04.2023", "12.03.2024", "02.04.2024", "3.4.2024", "15.04.2024",
                            "1.5.2024",   "",           "31.02.2024", "unknown"};
    if (order == Qt::DescendingOrder) std::reverse(expected.begin(), expected.end());
    QCOMPARE(dates, expected);
  }

  void exportOnAFullDisk_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("workbook") << "table.xlsx";
    QTest::newRow("CSV") << "table.csv";
  }
  void exportOnAFullDisk() {
    QFETCH(QString, name);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    std::vector<std::string> dates(400, "02.04.2024");
    GroupWindow window;
    window.setGroup("/data/group", dir.path(), Rows(dates), {}, 0);
    const QString path = dir.filePath(name);
    window.exportTable(path);
    const qint64 whole = QFileInfo(path).size();
    // The workbook's largest file is the zip itself (its sheet's rows are
    // zipped as they are written, never assembled whole): the limits reach past it.
    const qint64 largest = whole;
    QVERIFY((name.endsWith(".xlsx") ? Unzipped(path, "xl/worksheets/sheet1.xml").size() : whole) > 20000);
    // From a twentieth of it to beyond, and just below it, where only the
    // sheet's last bytes do not fit.
    std::vector<uint64_t> limits;
    for (int step = 1; step <= 24; ++step) limits.push_back(static_cast<uint64_t>(largest) * step / 20);
    for (int below : {64, 512, 1024}) limits.push_back(static_cast<uint64_t>(largest - below));
    int failed = 0;
    for (const uint64_t limit : limits) {
      QVERIFY(QFile::remove(path));
      QFile earlier(path);
      QVERIFY(earlier.open(QIODevice::WriteOnly) && earlier.write("earlier\n") == 8);
      earlier.close();
      bool threw = false;
      polvec::testing::WithFileSizeLimit(limit, [&] {
        try {
          window.exportTable(path);
        } catch (const polvec::FileError& e) {
          threw = true;
          QCOMPARE(QString::fromStdString(e.path()), path);
        }
      });
      QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
      if (threw) {
        ++failed;
        QCOMPARE(ReadFileBytes(path), QByteArray("earlier\n"));
        continue;
      }
      // Written: whole, every row in it.
      QCOMPARE(QFileInfo(path).size(), whole);
      if (name.endsWith(".xlsx")) {
        const QByteArray sheet = Unzipped(path, "xl/worksheets/sheet1.xml");
        QCOMPARE(sheet.count("<row "), qsizetype(1 + 400));
        QVERIFY(sheet.endsWith("</worksheet>"));
      } else {
        QCOMPARE(ReadFileBytes(path).count('\n'), qsizetype(1 + 400));
      }
    }
    QVERIFY2(failed >= 19, "most limits are below what the export needs");
  }
};

QTEST_MAIN(GroupTableTest)
#include "GroupTableTest.moc"
