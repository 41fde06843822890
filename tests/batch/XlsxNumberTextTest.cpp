// A workbook's number cells carry the text the library's own printf gives
// ("%.16G"), now made without printf: every double of a table of awkward ones,
// with and without a number format, written through the library and read back
// from the sheet, must match the C library's "%.16G" character for character.

#include <xlsxwriter.h>

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "ZipMember.h"
#include "batch/XlsxLibraryHooks.h"

using namespace polvec;

namespace {

// Gives the expected text of one cell. It is called after the XlsxCall block has closed, so the
// reference is made outside the library call. The longest result, such as
// "-1.234567890123457E-308", is 23 characters, well within the 64 bytes.
std::string PrintfText(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.16G", value);
  return text;
}

}  // namespace

// Writes each value twice, plain in column A and formatted in column B, closes the workbook, then
// reads the sheet's XML out of the zip and checks every cell found against PrintfText.
class XlsxNumberTextTest : public QObject {
  Q_OBJECT

 private slots:
  void numbersReadAsPrintfWritesThem_data() {
    QTest::addColumn<bool>("constantMemory");
    QTest::newRow("rows written as they come") << true;
    QTest::newRow("rows kept until the close") << false;
  }

  void numbersReadAsPrintfWritesThem() {
    QFETCH(bool, constantMemory);
    // Several values sit on the edges of "%.16G": 1e15 prints all its digits while 1e16 turns into
    // "1E+16", 0.30000000000000004 rounds to "0.3" at 16 digits, and -0.0 keeps its sign as "-0".
    const std::vector<double> values = {0.0,
                                        -0.0,
                                        1.0,
                                        4.17,
                                        -2.5,
                                        0.1,
                                        1.0 / 3.0,
                                        2.0 / 3.0,
                                        0.30000000000000004,
                                        1e15,
                                        1e16,
                                        9999999999999998.0,
                                        12345678901234567890.0,
                                        1e21,
                                        1e-5,
                                        1e-7,
                                        123.456e-300,
                                        DBL_MAX,
                                        DBL_MIN,
                                        std::numeric_limits<double>::denorm_min(),
                                        1.6666666666666667,
                                        0.74535599249993,
                                        -0.98783104227,
                                        45658.0};
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const std::string path = dir.filePath("numbers.xlsx").toStdString();
    batch::XlsxFaults faults;
    {
      // Every call to the library, from opening to closing the workbook, happens while this object
      // lives. The block ends before the file is read back.
      const batch::XlsxCall call(faults);
      lxw_workbook_options options{};
      options.constant_memory = constantMemory ? LXW_TRUE : LXW_FALSE;
      lxw_workbook* book = workbook_new_opt(path.c_str(), &options);
      QVERIFY(book != nullptr);
      lxw_format* format = workbook_add_format(book);
      format_set_num_format(format, "0.00");
      lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
      // Rows go in ascending order, which constant memory mode needs: starting a new row there
      // writes out the one before it.
      for (size_t r = 0; r < values.size(); ++r) {
        const auto row = static_cast<lxw_row_t>(r);
        QCOMPARE(worksheet_write_number(sheet, row, 0, values[r], nullptr), LXW_NO_ERROR);
        QCOMPARE(worksheet_write_number(sheet, row, 1, values[r], format), LXW_NO_ERROR);
      }
      // The file is complete only after the close, which also frees the book, its sheet and its
      // format.
      QCOMPARE(workbook_close(book), LXW_NO_ERROR);
    }
    bool crcOk = false;
    const QString xml = QString::fromStdString(ReadZipMember(path, "xl/worksheets/sheet1.xml", crcOk));
    QVERIFY(crcOk);
    const QRegularExpression cell(R"re(<c r="([AB])(\d+)"( s="\d+")?><v>([^<]*)</v></c>)re");
    int seen = 0;
    for (auto match = cell.globalMatch(xml); match.hasNext();) {
      const QRegularExpressionMatch m = match.next();
      // Row numbers in the XML start at 1, so "A1" is values[0]. A row of 0 would wrap to a huge
      // index and fail the next check.
      const size_t r = m.captured(2).toULong() - 1;
      QVERIFY(r < values.size());
      QCOMPARE(!m.captured(3).isEmpty(), m.captured(1) == "B");  // the formatted column carries its style
      QCOMPARE(m.captured(4).toStdString(), PrintfText(values[r]));
      ++seen;
    }
    // A cell written in another form would not match the expression and would go unchecked. The
    // count, 48 for 24 values, catches that and an empty sheet.
    QCOMPARE(seen, static_cast<int>(2 * values.size()));
  }
};

QTEST_GUILESS_MAIN(XlsxNumberTextTest)
#include "XlsxNumberTextTest.moc"
