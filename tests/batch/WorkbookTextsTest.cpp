// The workbook's cells as a spreadsheet reads them back: every text exactly as
// it stood (a literal "_x000D_", control characters, a carriage return, bytes
// that are not UTF-8, a text past the cell's limit), read by an XML reader that
// decodes the format's escapes and by LibreOffice Calc; a test date that is a
// date is a date cell, which Calc sorts by the calendar; and the finished file
// is checked before it is put in place: a zip cut short, a member that does not
// match its CRC, or fewer rows than written are refused.

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>
#include <fstream>
#include <optional>

#include "CsvRecords.h"
#include "TestFiles.h"
#include "TestProcess.h"
#include "batch/SummaryXlsx.h"
#include "batch/WorkbookCheck.h"
#include "model/FileError.h"

using namespace polvec;

namespace {

QByteArray Run(const QString& program, const QStringList& arguments) {
  const ProcessResult result = RunProcess(program, arguments, {.timeoutMs = 180000});
  return result.exitCode == 0 ? result.out : QByteArray();
}

// The cells' texts of a worksheet, by reference ("C2"), the format's "_xHHHH_"
// escapes decoded as a reader of the format does.
QMap<QString, QString> SheetTexts(const QByteArray& xml) {
  QMap<QString, QString> cells;
  QXmlStreamReader reader(xml);
  QString cell;
  while (!reader.atEnd()) {
    reader.readNext();
    if (reader.isStartElement() && reader.name() == QLatin1String("c")) {
      cell = reader.attributes().value("r").toString();
    }
    if (reader.isStartElement() && reader.name() == QLatin1String("t")) {
      const QString raw = reader.readElementText();
      QString text;
      for (qsizetype i = 0; i < raw.size();) {
        bool ok = false;
        const uint code = raw.mid(i + 2, 4).toUInt(&ok, 16);
        if (raw.mid(i, 2) == "_x" && i + 6 < raw.size() && raw[i + 6] == '_' && ok) {
          text += QChar(static_cast<char16_t>(code));
          i += 7;
        } else {
          text += raw[i++];
        }
      }
      cells[cell] = text;
    }
  }
  return reader.hasError() ? QMap<QString, QString>{{"error", reader.errorString()}} : cells;
}

// Calc itself breaks a cell's lines with line feeds, whatever the file holds.
QString AsCalcHolds(QString text) { return text.replace("\r\n", "\n").replace('\r', '\n'); }

struct TextCase {
  const char* name;
  std::string text;
  QString expected;  // as the spreadsheet shows it
};

std::vector<TextCase> TextCases() {
  const QString longName = QString(32766, QChar(u'Ж')) + QChar(u'…');
  return {
      {"literal escape", "_x000D_", "_x000D_"},
      {"escapes inside", "ab_x0041_cd_X00e9_", "ab_x0041_cd_X00e9_"},
      {"escaped underscore itself", "_x005F_", "_x005F_"},
      {"no escape", "my_xbox _x12 _x12345_", "my_xbox _x12 _x12345_"},
      {"carriage return", "before\r\nafter\rend", "before\r\nafter\rend"},
      // Separate literals, so that no hex escape runs into the next letter.
      {"control characters",
       "a\x01"
       "b\x0b"
       "c\x1f"
       "d\x7f",
       QString::fromUtf8("a\x01"
                         "b\x0b"
                         "c\x1f"
                         "d\x7f")},
      {"tab and line feed", "\tone\ntwo ", "\tone\ntwo "},
      {"not a character in XML", "\xEF\xBF\xBE|\xEF\xBF\xBF", QString(QChar(0xFFFE)) + "|" + QChar(0xFFFF)},
      {"markup", "<t>&amp;\"'</t>", "<t>&amp;\"'</t>"},
      {"Cyrillic and beyond the BMP", "Иванов 😀", QString::fromUtf8("Иванов 😀")},
      {"bytes that are not UTF-8", "\xC8\xE2\xE0\xED x \xED\xA0\x80",
       QString(4, QChar(0xFFFD)) + " x " + QChar(0xFFFD)},
      {"past the cell's limit", std::string(40000 * 2, '\0'), longName},
  };
}

}  // namespace

class WorkbookTextsTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir temp_;
  QString xlsx_;
  std::vector<TextCase> cases_;
  const std::vector<std::string> dates_ = {"15.04.2024", "02.04.2024", "12.03.2024", "1.5.2024",  " 3.4.2024 ",
                                           "31.02.2024", "2024-04-02", "",           "01.01.1899"};

 private slots:
  void initTestCase() {
    QVERIFY(temp_.isValid());
    cases_ = TextCases();
    for (size_t i = 0; i < 40000; ++i) cases_.back().text.replace(2 * i, 2, "Ж");
    xlsx_ = temp_.filePath("texts.xlsx");
    batch::SummaryXlsx book(xlsx_.toStdString(), false);
    for (size_t i = 0; i < std::max(cases_.size(), dates_.size()); ++i) {
      batch::SubjectRow row;
      row.file = "file" + std::to_string(i);
      if (i < cases_.size()) row.code = row.name = cases_[i].text;
      if (i < dates_.size()) row.date = dates_[i];
      book.addSubject(row);
    }
    book.commit();
  }

  // Code (column C) and name (D) of every row: the XML as a reader of the
  // format decodes it, and what LibreOffice Calc shows.
  void textsComeBackExactly() {
    const QByteArray xml = Run("unzip", {"-p", xlsx_, "xl/worksheets/sheet1.xml"});
    const QMap<QString, QString> cells = SheetTexts(xml);
    QVERIFY2(!cells.contains("error"), qPrintable(cells.value("error")));
    const QString profile = temp_.filePath("profile");
    QVERIFY(!Run("soffice", {"-env:UserInstallation=file://" + profile, "--headless", "--convert-to",
                             "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false", "--outdir",
                             temp_.filePath("csv"), xlsx_})
                 .isNull());
    QFile csv(temp_.filePath("csv/texts.csv"));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QList<QStringList> shown = ParseCsv(QString::fromUtf8(csv.readAll()), CsvRecordEnd::AnyLineBreak);
    QVERIFY(shown.size() > static_cast<qsizetype>(cases_.size()));
    for (size_t i = 0; i < cases_.size(); ++i) {
      const TextCase& c = cases_[i];
      const QString row = QString::number(i + 2);
      QCOMPARE_EQ(cells.value("C" + row), c.expected);
      QCOMPARE_EQ(cells.value("D" + row), c.expected);
      QCOMPARE_EQ(shown[static_cast<qsizetype>(i) + 1][2], AsCalcHolds(c.expected));
    }
  }

  // The dates LibreOffice Calc reads as dates (its own flat format says so),
  // and the texts that are no date stay text.
  void datesAreDateCells() {
    const QString profile = temp_.filePath("profile");
    QVERIFY(!Run("soffice", {"-env:UserInstallation=file://" + profile, "--headless", "--convert-to", "fods",
                             "--outdir", temp_.filePath("fods"), xlsx_})
                 .isNull());
    QFile file(temp_.filePath("fods/texts.fods"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QXmlStreamReader reader(&file);
    QStringList column;  // the fifth cell of each row: the date
    int cellInRow = 0;
    while (!reader.atEnd()) {
      reader.readNext();
      if (reader.isStartElement() && reader.name() == QLatin1String("table-row")) cellInRow = 0;
      if (!reader.isStartElement() || reader.name() != QLatin1String("table-cell")) continue;
      const int repeated = std::max(1, reader.attributes().value("table:number-columns-repeated").toInt());
      if (cellInRow < 5 && cellInRow + repeated >= 5) {
        const auto type = reader.attributes().value("office:value-type");
        column << (type == QLatin1String("date") ? "date " + reader.attributes().value("office:date-value").toString()
                   : type.isEmpty()
                       ? QString()
                       : "text " + reader.readElementText(QXmlStreamReader::IncludeChildElements).trimmed());
      }
      cellInRow += repeated;
    }
    QVERIFY(!reader.hasError());
    QCOMPARE(column.mid(1, static_cast<qsizetype>(dates_.size())),
             QStringList({"date 2024-04-15", "date 2024-04-02", "date 2024-03-12", "date 2024-05-01", "date 2024-04-03",
                          "text 31.02.2024", "text 2024-04-02", "", "text 01.01.1899"}));
    // Shown as the form writes it.
    QVERIFY(Run("unzip", {"-p", xlsx_, "xl/styles.xml"}).contains(R"(formatCode="dd.mm.yyyy")"));
  }

  // A finished workbook that is not whole is never taken for one.
  void damagedWorkbookIsRefused_data() {
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("reason");
    QTest::newRow("whole") << ""
                           << "";
    QTest::newRow("cut short") << "cut"
                               << "cannot be read back as a zip file";
    QTest::newRow("a packed byte changed") << "flip"
                                           << "xl/worksheets/sheet1.xml";
    QTest::newRow("a row fewer than written") << "rows"
                                              << "rows written";
    QTest::newRow("a cell fewer than written") << "cells"
                                               << "cells written";
  }
  void damagedWorkbookIsRefused() {
    QFETCH(QString, damage);
    QFETCH(QString, reason);
    const QString copy = temp_.filePath("damaged.xlsx");
    QFile::remove(copy);
    QVERIFY(QFile::copy(xlsx_, copy));
    QFile file(copy);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    if (damage == "cut") bytes.chop(200);
    // A byte of the sheet's packed data, a hundred bytes past its local header.
    if (damage == "flip") {
      qsizetype at = -1;
      for (qsizetype h = bytes.indexOf("PK\x03\x04"); h >= 0; h = bytes.indexOf("PK\x03\x04", h + 4)) {
        const int nameLength = static_cast<uchar>(bytes[h + 26]) | static_cast<uchar>(bytes[h + 27]) << 8;
        const int extraLength = static_cast<uchar>(bytes[h + 28]) | static_cast<uchar>(bytes[h + 29]) << 8;
        if (bytes.mid(h + 30, nameLength) == "xl/worksheets/sheet1.xml") at = h + 30 + nameLength + extraLength + 100;
      }
      QVERIFY(at > 0);
      bytes[at] = static_cast<char>(bytes[at] ^ 0x55);
    }
    file.resize(0);
    file.write(bytes);
    file.close();
    // What was written: the rows and cells the whole file holds.
    const QByteArray xml = Run("unzip", {"-p", xlsx_, "xl/worksheets/sheet1.xml"});
    std::vector<batch::WrittenSheet> sheets = {
        {"Subjects", static_cast<unsigned>(xml.count("<row ")), static_cast<uint64_t>(xml.count("</c>")), {}}};
    if (damage == "rows") ++sheets[0].rows;
    if (damage == "cells") ++sheets[0].cells;
    try {
      batch::VerifyWorkbook(copy.toStdString(), "summary.xlsx", sheets);
      QVERIFY2(reason.isEmpty(), "a damaged workbook was taken for whole");
    } catch (const FileError& e) {
      QVERIFY2(!reason.isEmpty() && QString::fromStdString(e.reason()).contains(reason), e.what());
      QCOMPARE(e.path(), std::string("summary.xlsx"));
    }
  }

  // The library prints "[ERROR] ..." lines of its own when it cannot make the
  // file (here its folder is gone before the close): the user gets one
  // sentence of ours naming the file, and nothing of the library's.
  void libraryErrorsBecomeOurSentence() {
    const QString folder = temp_.filePath("gone");
    QVERIFY(QDir().mkpath(folder));
    const std::string target = (folder + "/summary.xlsx").toStdString();
    std::optional<batch::SummaryXlsx> book(std::in_place, target, true);
    batch::SubjectRow row;
    row.code = "A1";
    book->addSubject(row);
    QVERIFY(QDir(folder).removeRecursively());
    const QString captured = temp_.filePath("stderr.txt");
    std::fflush(stderr);
    const int saved = dup(2);
    const int file = ::open(captured.toLocal8Bit().constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(file, 2);
    std::string reason;
    try {
      book->commit();
    } catch (const FileError& e) {
      reason = e.what();
    }
    std::fflush(stderr);
    dup2(saved, 2);
    ::close(saved);
    ::close(file);
    QCOMPARE(QString::fromUtf8(ReadFileBytes(captured)), QString());
    QVERIFY2(reason.rfind(target + ": the workbook's file could not be created", 0) == 0, reason.c_str());
  }
};

QTEST_GUILESS_MAIN(WorkbookTextsTest)
#include "WorkbookTextsTest.moc"
