// A block of ratings as spreadsheets and text editors copy it, and the first bad field of a bad one.

#include <QTest>

#include "model/RatingBlock.h"

using namespace polvec;

// Feeds pasted texts to ParseRatingBlock() and checks both outcomes: the parsed rows, or the
// position and text of the first bad field. pasteBlock_data() packs the expected outcome into one
// string, and Qt Test runs pasteBlock() once for each of its rows. The prefix "bad " chooses the
// branch; otherwise the parsed values are joined back into the same "1 2|3 4" form and compared as
// text.
class RatingBlockTest : public QObject {
  Q_OBJECT

 private slots:
  void pasteBlock_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("rows");  // "1 2|3 4" or "bad R C field"
    QTest::newRow("spreadsheet tabs, CR LF, last line end") << "1\t2\t3\r\n4\t5\t6\r\n"
                                                            << "1 2 3|4 5 6";
    QTest::newRow("semicolons") << "7;6;5\n1;2;3"
                                << "7 6 5|1 2 3";
    QTest::newRow("commas with blanks") << "1, 2 ,3\n"
                                        << "1 2 3";
    // The empty line and the line of two blanks at the end add no rows, while a blank line between
    // two rows, tested further down, is an error.
    QTest::newRow("blanks, runs of them") << "1 2   3\n4 5 6\n\n  \n"
                                          << "1 2 3|4 5 6";
    QTest::newRow("trailing tab of a spreadsheet row") << "1\t2\t\n3\t4\t\n"
                                                       << "1 2|3 4";
    QTest::newRow("old Mac line ends") << "1 2\r3 4"
                                       << "1 2|3 4";
    QTest::newRow("a single value") << "5"
                                    << "5";
    QTest::newRow("eight") << "1 2 3\n4 8 6"
                           << "bad 2 2 8";
    QTest::newRow("zero") << "0"
                          << "bad 1 1 0";
    QTest::newRow("two digits") << "1 23"
                                << "bad 1 2 23";
    QTest::newRow("a letter") << "1\t2\n3\tx"
                              << "bad 2 2 x";
    QTest::newRow("empty cell between tabs") << "1\t\t3"
                                             << "bad 1 2 ";
    QTest::newRow("blank line inside") << "1 2\n\n3 4"
                                       << "bad 2 1 ";
    // With a semicolon separating the fields, the comma stays inside its field, so "2,5" is
    // reported whole at row 1, column 2.
    QTest::newRow("decimal") << "1;2,5"
                             << "bad 1 2 2,5";
  }
  void pasteBlock() {
    QFETCH(QString, text);
    QFETCH(QString, rows);
    const RatingBlock block = ParseRatingBlock(text.toStdString());
    if (rows.startsWith(QLatin1String("bad "))) {
      // Splitting "bad 1 2 " keeps the empty part after the last blank, so item 3 is the empty
      // text expected for an empty cell.
      const QStringList bad = rows.split(' ');
      QVERIFY(!block.ok());
      QVERIFY(block.Rows.empty());
      QCOMPARE(block.BadRow, bad[1].toInt());
      QCOMPARE(block.BadColumn, bad[2].toInt());
      QCOMPARE(QString::fromStdString(block.BadText), bad.value(3));
      return;
    }
    QVERIFY(block.ok());
    QStringList got;
    for (const auto& row : block.Rows) {
      QStringList values;
      for (int v : row) values << QString::number(v);
      got << values.join(' ');
    }
    QCOMPARE(got.join('|'), rows);
  }
};

QTEST_GUILESS_MAIN(RatingBlockTest)
#include "RatingBlockTest.moc"
