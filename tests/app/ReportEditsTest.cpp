// A report the user annotated: the title marks it, and every command that would
// replace it (Open, Random, Compare, a drop, quitting) asks first; Save writes
// the annotated report as Save > Analysis does, Discard lets the command go on,
// Cancel leaves everything as it was.

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTextCursor>
#include <QUrl>
#include <QWindow>

#include "TestFiles.h"
#include "WindowFixture.h"
#include "app/compare/WindowComparison.h"

namespace {

constexpr char kNote[] = "NOTE-17 for the file";

void Annotate(WindowFixture& f) {
  QTextCursor end(f.report()->document());
  end.movePosition(QTextCursor::End);
  end.insertText(QString::fromLatin1(kNote));
}

void DropFile(QWidget* target, const QString& path) {
  QMimeData mime;
  mime.setUrls({QUrl::fromLocalFile(path)});
  const QPoint at = target->rect().center();
  QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
}

}  // namespace

class ReportEditsTest : public QObject {
  Q_OBJECT

 private slots:
  void titleMarksTheEditedReport() {
    WindowFixture f;
    f.open(ConformanceFile("realistic_1.cry"));
    QVERIFY(!f.window->isWindowModified());
    QVERIFY(!f.window->windowHandle()->title().endsWith('*'));
    Annotate(f);
    QVERIFY(f.window->isWindowModified());
    QCOMPARE(f.window->windowHandle()->title(),
             QStringLiteral("Tavrin.Polvec - 2008 - REALISTIC_1 Петров Петр Петрович*"));
    // Saved by Save > Analysis: the mark goes, and a command replaces the report without a question.
    f.dialogs.answers << f.folder.filePath("Results/noted.rtf");
    f.trigger("Analys1");
    QVERIFY(!f.window->isWindowModified());
    QVERIFY(ReadFileBytes(f.folder.filePath("Results/noted.rtf")).contains(kNote));
    f.trigger("mmRandom");
    QVERIFY(f.dialogs.questions.isEmpty());
    QCOMPARE(f.window->analysis()->Subject.Code, std::string("Random"));
    QVERIFY(!f.window->isWindowModified());
  }

  void replacingAnEditedReportAsks_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("answer");
    const char* answers[] = {"Save", "Discard", "Cancel"};
    for (const char* command : {"Open", "Random", "Compare", "Drop", "Quit"})
      for (int answer = 0; answer < 3; ++answer)
        QTest::addRow("%s, %s", command, answers[answer]) << QString::fromLatin1(command) << answer;
  }
  void replacingAnEditedReportAsks() {
    QFETCH(QString, command);
    QFETCH(int, answer);
    enum { Save, Discard, Cancel };
    WindowFixture f;
    f.open(ConformanceFile("realistic_1.cry"));
    Annotate(f);
    const QString noted = f.report()->toPlainText();
    const QString rtf = f.folder.filePath("Results/noted.rtf");
    const QString other = ConformanceFile("all4.cry");
    f.dialogs.choices << answer;
    // The command's own file dialog comes first, the report's Save dialog after the question.
    if (command == "Open" || command == "Compare") f.dialogs.answers << other;
    if (answer == Save) f.dialogs.answers << rtf;
    if (command == "Open") f.trigger("mmOpen");
    if (command == "Random") f.trigger("mmRandom");
    if (command == "Compare") f.trigger("mmCompare");
    if (command == "Drop") {
      DropFile(f.report()->viewport(), other);
      QCoreApplication::processEvents();
    }
    if (command == "Quit") f.window->close();

    QCOMPARE(f.dialogs.questions.size(), 1);
    QVERIFY2(f.dialogs.questions[0].text.contains("REALISTIC_1"), qPrintable(f.dialogs.questions[0].text));
    QCOMPARE(f.dialogs.questions[0].escapeAnswer, int(Cancel));
    QVERIFY2(f.dialogs.errors.isEmpty(), qPrintable(f.dialogs.errors.join('\n')));
    QCOMPARE(QFile::exists(rtf), answer == Save);
    if (answer == Save) QVERIFY(ReadFileBytes(rtf).contains(kNote));
    if (answer == Cancel) {
      QCOMPARE(f.report()->toPlainText(), noted);
      QVERIFY(f.window->isWindowModified());
      QCOMPARE(f.window->analysis()->Subject.Code, std::string("REALISTIC_1"));
      QVERIFY(!f.window->comparison());
      QVERIFY(f.window->isVisible());
      return;
    }
    QVERIFY(!f.window->isWindowModified());
    if (command == "Quit") {
      QVERIFY(!f.window->isVisible());
      return;
    }
    QVERIFY(!f.report()->toPlainText().contains(kNote));
    if (command == "Compare")
      QVERIFY(f.window->comparison());
    else
      QVERIFY(f.window->analysis()->Subject.Code != "REALISTIC_1");
  }

  // A Save that is cancelled or fails keeps the report and the command waits.
  void aSaveThatDoesNotHappenKeepsTheReport() {
    WindowFixture f;
    f.open(ConformanceFile("realistic_1.cry"));
    Annotate(f);
    const QString noted = f.report()->toPlainText();
    f.dialogs.choices << 0;  // Save; the dialog is cancelled
    f.trigger("mmRandom");
    f.dialogs.choices << 0;  // Save onto the data file shown: refused
    f.dialogs.answers << ConformanceFile("realistic_1.cry");
    f.trigger("mmRandom");
    QCOMPARE(f.dialogs.questions.size(), 2);
    QCOMPARE(f.dialogs.errors.size(), 1);
    QCOMPARE(f.report()->toPlainText(), noted);
    QVERIFY(f.window->isWindowModified());
    QCOMPARE(f.window->analysis()->Subject.Code, std::string("REALISTIC_1"));
  }
};

QTEST_MAIN(ReportEditsTest)
#include "ReportEditsTest.moc"
