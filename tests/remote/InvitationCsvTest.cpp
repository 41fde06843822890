// The table of subjects for invite --codes: how rows and cells are read from
// what spreadsheets save, and every bad row refused with its line.

#include <QTest>

#include "model/DataFile.h"
#include "model/InputError.h"
#include "remote/InvitationCsv.h"

using namespace polvec;
using namespace polvec::remote;

// Each test function runs once per row of its _data function. Tables go in as bytes in memory, and
// "t.csv" is only the name that the messages carry.
class InvitationCsvTest : public QObject {
  Q_OBJECT
 private slots:
  void tableRead_data() {
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<QList<QStringList>>("rows");  // code, name, labels... as read
    QTest::addColumn<QList<int>>("lines");
    QTest::addColumn<QStringList>("stems");
    QTest::newRow("commas, LF") << QByteArray("A1,Иванов\nA2,Петров\n")
                                << QList<QStringList>{{"A1", "Иванов"}, {"A2", "Петров"}} << QList<int>{1, 2}
                                << QStringList{"A1", "A2"};
    QTest::newRow("Russian heading, semicolons, CRLF, no last newline")
        << QByteArray("Код;ФИО\r\nБ-1;Орлова\r\nБ-2;Лис, Анна")
        << QList<QStringList>{{"Б-1", "Орлова"}, {"Б-2", "Лис, Анна"}} << QList<int>{2, 3} << QStringList{"Б-1", "Б-2"};
    // Spaces around a bare cell are dropped, but those inside quotation marks are kept, as in "
    // padded ".
    QTest::newRow("quoted cells, doubled quotes, spaces")
        << QByteArray("\"C,1\",\"Ann \"\"Lee\"\"\" , x \n  C2  ,\" padded \"\n")
        << QList<QStringList>{{"C,1", "Ann \"Lee\"", "x"}, {"C2", " padded "}} << QList<int>{1, 2}
        << QStringList{"C,1", "C2"};
    QTest::newRow("blank lines keep the count") << QByteArray("\n\nD1\n\nD2\n") << QList<QStringList>{{"D1"}, {"D2"}}
                                                << QList<int>{3, 5} << QStringList{"D1", "D2"};
    // Only the page's file name changes, to E_1; the code in the header stays E/1.
    QTest::newRow("a code that is no file name")
        << QByteArray("E/1,Name\n") << QList<QStringList>{{"E/1", "Name"}} << QList<int>{1} << QStringList{"E_1"};
  }
  void tableRead() {
    QFETCH(QByteArray, table);
    QFETCH(QList<QStringList>, rows);
    QFETCH(QList<int>, lines);
    QFETCH(QStringList, stems);
    const std::vector<InvitationRow> read = ReadInvitationCsv(table.toStdString(), "t.csv", kDefaultDataFileKey);
    // The sizes must agree before the loop, which uses the same index for lines and stems.
    QCOMPARE(qsizetype(read.size()), rows.size());
    for (size_t r = 0; r < read.size(); ++r) {
      const qsizetype i = qsizetype(r);
      QCOMPARE(read[r].Line, lines[i]);
      QCOMPARE(QString::fromStdString(read[r].PageStem), stems[i]);
      // The table gives no date, so the first header line is left empty.
      QVERIFY(read[r].Header[0].empty());
      for (size_t line = 1; line < kHeaderLineCount; ++line) {
        QCOMPARE(QString::fromStdString(read[r].Header[line]), rows[i].value(qsizetype(line) - 1));
      }
    }
  }

  void badRowRefused_data() {
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<QString>("said");
    QTest::newRow("nothing but a heading") << QByteArray("code,name\n") << "t.csv names no subject";
    QTest::newRow("empty") << QByteArray("") << "t.csv names no subject";
    QTest::newRow("quote never closed") << QByteArray("F1\n\"F2,name\n") << "t.csv, line 2: a quotation mark";
    // A quoted cell must close on its own line, so this fails like the quote that is never closed.
    QTest::newRow("line break in a cell") << QByteArray("F1\n\"F2\nx\",name\n") << "t.csv, line 2: a quotation mark";
    QTest::newRow("empty code") << QByteArray("F1\n \t,name\n") << "t.csv, line 2: the code is empty";
    // The codes differ, but F/1 becomes the stem F_1, which the second row already has as its
    // code.
    QTest::newRow("two pages one name") << QByteArray("F/1\nF_1\n")
                                        << "t.csv, line 2: the page F_1.html would replace that of line 1";
    QTest::newRow("control character") << QByteArray("F1,Ann\x07\n") << "t.csv, line 1:";
    // 0xC8 opens a two-byte UTF-8 sequence, and 0xE2 cannot continue it.
    QTest::newRow("not UTF-8") << QByteArray("F1,\xC8\xE2\xE0\xED\xEE\xE2\n") << "t.csv, line 1:";
  }
  void badRowRefused() {
    QFETCH(QByteArray, table);
    QFETCH(QString, said);
    try {
      ReadInvitationCsv(table.toStdString(), "t.csv", kDefaultDataFileKey);
      QFAIL("the table was taken");
    } catch (const InputError& e) {
      // Only the start is compared, so a row may give just the file and line where the rest of the
      // sentence is not its concern.
      QVERIFY2(QString::fromStdString(e.what()).startsWith(said), e.what());
    }
  }
};

QTEST_GUILESS_MAIN(InvitationCsvTest)
#include "InvitationCsvTest.moc"
