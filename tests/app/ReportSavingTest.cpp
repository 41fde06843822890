// Save > Analysis: the dialog's proposals, the RTF of the report as displayed
// with the user's edits, and saves that fail without harming an earlier file.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTextCursor>
#include <QTextDocument>

#include "TestFiles.h"
#include "WindowFixture.h"
#include "model/DataFile.h"
#include "print/ReportDocument.h"

namespace {

// A data file of the given code with every rating 4.
QString WriteDataFile(const QString& folder, const std::string& code) {
  polvec::DataFileContent content;
  content.Header = {"01.02.2008", code, "Иванов", "Пол", "жен", "Возраст", "40", "Стаж", "12"};
  content.Ratings.fill(4);
  const std::string bytes = polvec::BuildDataFileBytes(content, polvec::kDefaultDataFileKey);
  const QString path = folder + "/subject.cry";
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size())) {
    qFatal("cannot write %s", qPrintable(path));
  }
  return path;
}

}  // namespace

class ReportSavingTest : public QObject {
  Q_OBJECT

 private slots:
  void dialogProposesTheCodeName_data();
  void dialogProposesTheCodeName();
  void savedFileIsTheDisplayedReport();
  void documentReadsBackAsRendered();
  void failedSaveKeepsTheEarlierFile();
  void saveNeverReplacesTheDataFileShown();
};

void ReportSavingTest::dialogProposesTheCodeName_data() {
  QTest::addColumn<QString>("code");
  QTest::addColumn<QString>("proposed");
  QTest::newRow("plain code") << "K-17"
                              << "K-17 Polvec.rtf";
  QTest::newRow("empty code") << ""
                              << "_ Polvec.rtf";
  QTest::newRow("code with a path separator") << "a/b"
                                              << "a_b Polvec.rtf";
}

void ReportSavingTest::dialogProposesTheCodeName() {
  QFETCH(QString, code);
  QFETCH(QString, proposed);
  WindowFixture f;
  f.open(WriteDataFile(f.folder.filePath("Data"), code.toStdString()));
  QVERIFY2(f.dialogs.errors.isEmpty(), qPrintable(f.dialogs.errors.join('\n')));
  f.dialogs.requests.clear();
  f.trigger("Analys1");  // cancelled
  QCOMPARE(f.dialogs.requests.size(), 1);
  const FileDialogRequest& request = f.dialogs.requests.first();
  QCOMPARE(request.title, "Запись анализа данных в " + code + ".rtf файл");
  QCOMPARE(request.proposedName, proposed);
  QCOMPARE(request.folder, f.window->appFolder() + "Results");
  QCOMPARE(request.defaultSuffix, QStringLiteral("rtf"));
  QCOMPARE(request.filter, QStringLiteral("RTF files (*.rtf);;PDF files (*.pdf)"));
  QCOMPARE(QDir(f.folder.filePath("Results")).entryList(QStringList{"*.rtf"}), QStringList{});
}

void ReportSavingTest::savedFileIsTheDisplayedReport() {
  WindowFixture f;
  f.open(ConformanceFile("realistic_1.cry"));
  QVERIFY(f.dialogs.errors.isEmpty());
  QTextCursor end(f.report()->document());
  end.movePosition(QTextCursor::End);
  end.insertBlock();
  end.insertText(QStringLiteral("Заметка note-42"));

  // Any name receives RTF, a .txt one too.
  const QString path = f.folder.filePath("Results/saved.txt");
  f.dialogs.answers << path;
  f.trigger("Analys1");
  QVERIFY2(f.dialogs.errors.isEmpty(), qPrintable(f.dialogs.errors.join('\n')));
  const QByteArray rtf = ReadFileBytes(path);
  QVERIFY(rtf.startsWith("{\\rtf1"));
  QVERIFY(rtf.contains("\\ansicpg1251"));
  QVERIFY(rtf.contains("\\fcharset204"));
  QVERIFY(rtf.contains("REALISTIC_1"));
  QVERIFY(rtf.contains("\\qc") && rtf.contains("\\qr"));
  QVERIFY(rtf.contains("\\red255\\green0\\blue0"));
  QVERIFY(rtf.contains("note-42"));
  QVERIFY(rtf.contains("\\u1047\\'c7"));  // "З" of the typed note
  QVERIFY(!rtf.contains("#051") && !rtf.contains("#351"));

  // An independent reader sees the Cyrillic text, the typed note included.
  const QString unrtf = QStandardPaths::findExecutable(QStringLiteral("unrtf"));
  if (!unrtf.isEmpty()) {
    QProcess reader;
    // Its HTML output spells every letter as a character reference; its text output knows no Unicode.
    reader.start(unrtf, {QStringLiteral("--html"), path});
    QVERIFY(reader.waitForFinished(10000));
    QTextDocument html;
    html.setHtml(QString::fromUtf8(reader.readAllStandardOutput()));
    const QString text = html.toPlainText();
    QVERIFY2(text.contains(QStringLiteral("Заметка note-42")), qPrintable(text.left(400)));
    QVERIFY(text.contains(QStringLiteral("Петров Петр Петрович")));
  }
  // Saving changes nothing in the window.
  QVERIFY(f.report()->toPlainText().endsWith(QStringLiteral("Заметка note-42")));
  QCOMPARE(f.window->analysis()->Subject.Code, std::string("REALISTIC_1"));
}

void ReportSavingTest::documentReadsBackAsRendered() {
  QTextDocument document;
  document.setDefaultFont(ReportFont());
  polvec::FormattedReport report;
  polvec::Paragraph centred{polvec::Alignment::Center, {}};
  centred.runs.push_back({"plain ", polvec::BaseCharFormat()});
  polvec::CharFormat styled{{0, 0, 255}, 14, false, true, true, true};
  centred.runs.push_back({"styled", styled});
  report.paragraphs.push_back(centred);
  report.paragraphs.push_back(polvec::Paragraph{});  // an empty line
  // A subject's text from a data file with a lone LF and CR in it stays in its paragraph.
  polvec::Paragraph right{polvec::Alignment::Right, {{"Пол:\nмуж\r", polvec::BaseCharFormat()}}};
  report.paragraphs.push_back(right);
  RenderReport(report, document);
  QCOMPARE(document.blockCount(), 3);

  // Text typed without a format of its own, and a line break inside a paragraph.
  QTextCursor cursor(&document);
  cursor.movePosition(QTextCursor::End);
  cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
  cursor.insertText(QStringLiteral("one") + QChar(QChar::LineSeparator) + QStringLiteral("two"), QTextCharFormat());

  const polvec::FormattedReport back = ReadReport(document);
  QCOMPARE(back.paragraphs.size(), size_t(4));
  QCOMPARE(int(back.paragraphs[0].alignment), int(polvec::Alignment::Center));
  QCOMPARE(back.paragraphs[0].runs.size(), size_t(2));
  QVERIFY(back.paragraphs[0].runs[0].format == polvec::BaseCharFormat());
  QVERIFY(back.paragraphs[0].runs[1].format == styled);
  QCOMPARE(back.paragraphs[0].runs[1].text, std::string("styled"));
  QVERIFY(back.paragraphs[1].runs.empty());
  QCOMPARE(int(back.paragraphs[2].alignment), int(polvec::Alignment::Right));
  QCOMPARE(back.paragraphs[2].runs[0].text, std::string("Пол:\nмуж\n"));
  QCOMPARE(back.paragraphs[3].runs.size(), size_t(1));
  QCOMPARE(back.paragraphs[3].runs[0].text, std::string("one\ntwo"));
  QVERIFY(back.paragraphs[3].runs[0].format == polvec::BaseCharFormat());
}

void ReportSavingTest::failedSaveKeepsTheEarlierFile() {
  WindowFixture f;
  f.trigger("mmRandom");
  // A folder taking the name: the write fails before anything is replaced.
  const QString earlier = f.folder.filePath("Results/earlier.rtf");
  {
    QFile file(earlier);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("earlier report");
  }
  const QString folderTarget = f.folder.filePath("Results/folder.rtf");
  QVERIFY(QDir().mkdir(folderTarget));
  const QString missingFolder = f.folder.filePath("nowhere/report.rtf");
  for (const QString& target : {folderTarget, missingFolder}) {
    f.dialogs.errors.clear();
    f.dialogs.answers << target;
    f.trigger("Analys1");
    QCOMPARE(f.dialogs.errors.size(), 1);
    QVERIFY2(f.dialogs.errors.first().contains(target), qPrintable(f.dialogs.errors.first()));
  }
  QCOMPARE(ReadFileBytes(earlier), QByteArray("earlier report"));
  QCOMPARE(QDir(f.folder.filePath("Results")).entryList(QDir::Files | QDir::Hidden).size(),
           2);  // the distance file and the earlier one
  QVERIFY(!QFile::exists(missingFolder));
  // The longest name a folder holds still takes a report: the scratch file's name is cut.
  const QString longest = f.folder.filePath("Results/" + QString(251, QLatin1Char('r')) + ".rtf");
  f.dialogs.errors.clear();
  f.dialogs.answers << longest;
  f.trigger("Analys1");
  QVERIFY2(f.dialogs.errors.isEmpty(), qPrintable(f.dialogs.errors.join('\n')));
  QVERIFY(ReadFileBytes(longest).startsWith("{\\rtf1"));
}

// Save > Analysis and Save > Chart onto the opened data file, by its name or a link: an error box, the data file
// intact.
void ReportSavingTest::saveNeverReplacesTheDataFileShown() {
  WindowFixture f;
  const QString data = WriteDataFile(f.folder.filePath("Data"), "SAME");
  f.open(data);
  QVERIFY2(f.dialogs.errors.isEmpty(), qPrintable(f.dialogs.errors.join('\n')));
  QCOMPARE(f.window->currentDataFile(), data);
  // Each of the two saves onto `target` is refused with one error box, and `shown` keeps its bytes.
  auto expectRefused = [&f](const QString& target, const QString& shown) {
    const QByteArray before = ReadFileBytes(shown);
    for (const char* command : {"Analys1", "mmSaveChart"}) {
      f.dialogs.errors.clear();
      f.dialogs.answers << target;
      f.trigger(command);
      QCOMPARE(f.dialogs.errors.size(), 1);
      QVERIFY2(f.dialogs.errors.first().contains("data file shown"), qPrintable(f.dialogs.errors.first()));
      QCOMPARE(ReadFileBytes(shown), before);
    }
  };
  const QString link = f.folder.filePath("Results/link.rtf");
  QVERIFY(QFile::link(data, link));
  f.trigger("mmFactors12");  // Save > Chart needs a chart shown
  expectRefused(data, data);
  expectRefused(link, data);
  // While a comparison is shown, B's data file is shown too.
  const QString b = WriteDataFile(f.folder.filePath("Results"), "OTHER");
  f.dialogs.answers << b;
  f.trigger("mmCompare");
  QVERIFY(f.window->comparison());
  f.trigger("mmFactors12");  // the shift chart
  expectRefused(b, b);
}

QTEST_MAIN(ReportSavingTest)
#include "ReportSavingTest.moc"
