// The window's commands as a user meets them: the enabled menus through a working
// session, the report each data command shows, errors that leave everything as it
// was, the About box, the report's popup menu, and how fast a report appears.

#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

#include "WindowFixture.h"
#include "app/window/MainMenuBar.h"
#include "generated/ProgramInfo.h"
#include "model/DataFile.h"
#include "print/ReportDocument.h"

namespace {

// What the menus and the panel show at one moment.
struct ScreenState {
  // The order matters: Observe() and the expected states in menuStatesThroughASession() fill these
  // fields by position. saveAnalysis and saveChart are entries of the Save menu and keep their own
  // flags, so they can be true while save is false and the menu cannot be opened.
  bool chart, concepts, analysis, save, saveAnalysis, saveChart, panelShown;
  QString front;  // object name of the view in front
  bool operator==(const ScreenState&) const = default;
};

// A submenu is switched through its menuAction(), so the Chart and Save menus are read there and
// plain commands directly. The front view is read even while the panel is hidden, which is why the
// start state already names the report.
ScreenState Observe(const WindowFixture& f) {
  return {f.find<QMenu>("mmChart")->menuAction()->isEnabled(),
          f.find("mmSelObjects")->isEnabled(),
          f.find("mmAnalys")->isEnabled(),
          f.find<QMenu>("mmSaveData")->menuAction()->isEnabled(),
          f.find("Analys1")->isEnabled(),
          f.find("mmSaveChart")->isEnabled(),
          f.panel()->isVisible(),
          f.panel()->currentWidget()->objectName()};
}

// QTest releases the text it gets from toString() with delete[], so the result must be a qstrdup()
// copy and not a pointer into a temporary.
char* Describe(const ScreenState& s) {
  return qstrdup(
      QStringLiteral("chart=%1 concepts=%2 analysis=%3 save=%4 saveAnalysis=%5 saveChart=%6 panel=%7 front=%8")
          .arg(s.chart)
          .arg(s.concepts)
          .arg(s.analysis)
          .arg(s.save)
          .arg(s.saveAnalysis)
          .arg(s.saveChart)
          .arg(s.panelShown)
          .arg(s.front)
          .toUtf8()
          .constData());
}

// Blocks count from zero. A number past the end gives an invalid block, whose text is empty, so a
// missing line shows up as a failed comparison.
QString BlockText(const QTextDocument* document, int block) { return document->findBlockByNumber(block).text(); }

// The formatted report the core gives for a data file, analysed without the window.
polvec::FormattedReport CoreReport(const char* file) {
  // Uses the default key and default settings, so the result equals the window's report only while
  // the window runs with the same ones.
  polvec::SubjectAnalysis analysis;
  polvec::AnalyzeDataFile(polvec::LoadDataFile(ConformanceFile(file).toStdString(), polvec::kDefaultDataFileKey),
                          polvec::AnalysisSettings{}, analysis);
  return analysis.Formatted;
}

// Writes the runs as one comparable line: a bold red run "x" of 10 points becomes
// "[x|255,0,0|10b]". Run boundaries count too, so the same text split into two runs compares as
// different.
QString RunsOf(const polvec::Paragraph& p) {
  QString out;
  for (const polvec::TextRun& run : p.runs) {
    const polvec::CharFormat& f = run.format;
    out += QStringLiteral("[%1|%2,%3,%4|%5%6%7%8]")
               .arg(QString::fromStdString(run.text))
               .arg(f.color.r)
               .arg(f.color.g)
               .arg(f.color.b)
               .arg(f.pointSize)
               .arg(f.bold ? "b" : "")
               .arg(f.italic ? "i" : "")
               .arg(f.underline ? "u" : "");
  }
  return out;
}

}  // namespace

namespace QTest {
// QCOMPARE calls this to print both states when they differ. The specialization must stand in
// namespace QTest and before the first comparison of two ScreenState values.
template <>
char* toString(const ScreenState& s) {
  return Describe(s);
}
}  // namespace QTest

// Every test function makes its own WindowFixture, so no session, dialog answer or report edit
// passes from one to the next.
class WindowCommandsTest : public QObject {
  Q_OBJECT

 private slots:
  void windowAndMenuBar();
  void menuStatesThroughASession();
  void randomShowsItsHeader();
  void openShowsTheCoreReport();
  void failedDataCommandsKeepTheShownSubject_data();
  void failedDataCommandsKeepTheShownSubject();
  void saveChartProposesThePairName();
  void aboutBoxIsNonModalAndHidesOnOk();
  void popupMenuCopiesRichAndPlainText();
  void reportsAppearQuickly();
};

void WindowCommandsTest::windowAndMenuBar() {
  WindowFixture f;
  QCOMPARE(f.window->objectName(), QStringLiteral("Form1"));
  QCOMPARE(f.window->windowTitle(), QStringLiteral("Tavrin.Polvec - 2008"));
  QStringList bar;
  for (QAction* a : f.window->menuBar()->actions()) {
    bar << ShownCaption(a->text());
    QVERIFY2(!a->icon().isNull(), qPrintable(a->text()));
  }
  QCOMPARE(bar, (QStringList{"Open", "Random", "Compare with...", "Chart", "Concepts", "Analysis", "Save", "Group",
                             "О программе"}));
  QStringList pairs;
  // Each entry reads name=caption/tag. The tag holds the two axes as digits, 12 for factors 1 and
  // 2, and the overview has 0.
  for (QAction* a : f.find<QMenu>("mmChart")->actions()) {
    pairs << (a->isSeparator() ? QStringLiteral("-")
                               : a->objectName() + "=" + a->text() + "/" + QString::number(Tag(a)));
  }
  // The three planes, then the overview page.
  QCOMPARE(pairs, (QStringList{"mmFactors12=Factors [1-2]/12", "mmFactors13=Factors [1-3]/13",
                               "mmFactors23=Factors [2-3]/23", "-", "mmOverview=Overview/0"}));
  QStringList saves;
  for (QAction* a : f.find<QMenu>("mmSaveData")->actions()) {
    saves << (a->isSeparator() ? QStringLiteral("-") : a->objectName() + "=" + a->text());
    // Separators and the two print commands are let through without an icon; the saving commands
    // must have one.
    QVERIFY(a->isSeparator() || a->objectName().startsWith("mmPrint") || !a->icon().isNull());
  }
  // The two saving commands, then printing.
  QCOMPARE(saves, (QStringList{"Analys1=Analysis", "mmSaveChart=Chart", "-", "mmPrint=Print...",
                               "mmPrintPreview=Print Preview..."}));
  QVERIFY(f.find("mmFactors12")->actionGroup()->isExclusive());
  // One shared exclusive group is what unchecks the old pair when another is chosen, as the
  // session test relies on.
  QVERIFY(f.find("mmFactors12")->actionGroup() == f.find("mmFactors23")->actionGroup());
  const QFont font = f.report()->document()->defaultFont();
  // QFontInfo describes the font that was really matched, not the one asked for, so this also
  // fails if the system substitutes a proportional font.
  QVERIFY(QFontInfo(font).fixedPitch());
  QCOMPARE(font.pointSize(), 10);
  QCOMPARE(f.report()->lineWrapMode(), QTextEdit::WidgetWidth);
  // The report is meant to be edited: the popup menu's Cut and Paste and the user's note in the
  // failure tests need it writable.
  QVERIFY(!f.report()->isReadOnly());
}

// Walks one window through a session and compares the whole ScreenState after each step, so a
// command that switches something unrelated is noticed as well.
void WindowCommandsTest::menuStatesThroughASession() {
  WindowFixture f;
  const QString report = QStringLiteral("reAnalysis"), chart = QStringLiteral("ChartD");
  //                                   chart  conc.  anal.  save   s>anal s>chart panel  front
  const ScreenState start{false, false, false, false, true, true, false, report};
  // Differs from reportInFront only in analysis: after a data command there is no chart to switch
  // back to, so that command stays off until a pair is chosen.
  const ScreenState afterData{true, false, false, true, true, false, true, report};
  const ScreenState chartInFront{true, true, true, true, true, true, true, chart};
  const ScreenState reportInFront{true, false, true, true, true, false, true, report};

  QCOMPARE(Observe(f), start);
  QVERIFY(f.find("mmOpen")->isEnabled() && f.find("mmRandom")->isEnabled() && f.find("mmAbout")->isEnabled());

  f.trigger("mmRandom");
  QCOMPARE(Observe(f), afterData);

  f.trigger("mmFactors12");
  QCOMPARE(Observe(f), chartInFront);
  QVERIFY(f.find("mmFactors12")->isChecked());
  // The tag of mmAnalys tells which view is in front: 0 for the chart, 1 for the report.
  // Triggering the command swaps the views, so two triggers lead back to the chart.
  QCOMPARE(Tag(f.find("mmAnalys")), 0);

  f.trigger("mmAnalys");
  QCOMPARE(Observe(f), reportInFront);
  QCOMPARE(Tag(f.find("mmAnalys")), 1);
  f.trigger("mmAnalys");
  QCOMPARE(Observe(f), chartInFront);
  QCOMPARE(Tag(f.find("mmAnalys")), 0);

  f.trigger("mmSelObjects");
  // Only the tag of this command flips between 0 and 1. The enabled commands and the view in front
  // stay as they were.
  QCOMPARE(Tag(f.find("mmSelObjects")), 1);
  QCOMPARE(Observe(f), chartInFront);
  f.trigger("mmSelObjects");
  QCOMPARE(Tag(f.find("mmSelObjects")), 0);

  // A pair chosen while the report is in front brings the chart back.
  f.trigger("mmAnalys");
  f.trigger("mmFactors23");
  QCOMPARE(Observe(f), chartInFront);
  QVERIFY(f.find("mmFactors23")->isChecked() && !f.find("mmFactors12")->isChecked());
  QCOMPARE(Tag(f.find("mmAnalys")), 0);

  // A data command puts the report in front and keeps the checked pair.
  f.open(ConformanceFile("realistic_1.cry"));
  QVERIFY2(f.dialogs.errors.isEmpty(), qPrintable(f.dialogs.errors.join('\n')));
  // The new data makes the old chart useless for switching, so Analysis is off again, although the
  // pair chosen before remains checked for the next chart.
  QCOMPARE(Observe(f), afterData);
  QVERIFY(f.find("mmFactors23")->isChecked());

  // A failed Open after a chart was shown keeps that session's states.
  f.trigger("mmFactors13");
  f.open(f.folder.filePath("Data/missing.cry"));
  QCOMPARE(f.dialogs.errors.size(), 1);
  QCOMPARE(Observe(f), chartInFront);

  // Cancelling the dialog changes nothing either.
  f.trigger("mmOpen");
  // No answer is queued for the file dialog, which counts as cancelling. The error count stays at
  // the one from the missing file.
  QCOMPARE(Observe(f), chartInFront);
  QCOMPARE(f.dialogs.errors.size(), 1);
}

void WindowCommandsTest::randomShowsItsHeader() {
  WindowFixture f;
  f.trigger("mmRandom");
  QVERIFY(f.dialogs.errors.isEmpty());
  // windowTitle() returns the raw title, in which "[*]" is Qt's placeholder for the mark of a
  // modified document.
  QCOMPARE(f.window->windowTitle(), QStringLiteral("Tavrin.Polvec - 2008 - Random Случайные числа [1-7][*]"));
  // Random data comes from no file, so the window must not name one to the desktop.
  QVERIFY(f.window->windowFilePath().isEmpty());
  const QTextDocument* document = f.report()->document();
  const QTextBlock header = document->firstBlock();
  QVERIFY(header.text().contains(
      QRegularExpression(QStringLiteral("^Код: Random  ФИО: Случайные числа \\[1-7\\]  Дата: \\S.*  Время: \\S.*$"))));
  // The mask drops the vertical flags, which would otherwise make the comparison depend on more
  // than centring.
  QCOMPARE(header.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
  QStringList bold, regular;
  // Sorts the header's fragments by weight. The labels are bold and the values regular; the blanks
  // around a value belong to the regular part, hence " Random  " with one space before and two
  // after.
  for (auto it = header.begin(); !it.atEnd(); ++it) {
    (it.fragment().charFormat().fontWeight() >= QFont::Bold ? bold : regular) << it.fragment().text();
  }
  QCOMPARE(bold, (QStringList{"Код:", "ФИО:", "Дата:", "Время:"}));
  QCOMPARE(regular.first(), QStringLiteral(" Random  "));
  QCOMPARE(document->findBlockByNumber(1).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
  QVERIFY(!document->toPlainText().contains('#'));
  // The distance file of the random subject lies in Results.
  QVERIFY(QFile::exists(f.folder.filePath("Results/Random.DNorm.Polvec.txt")));
  QCOMPARE(f.report()->textCursor().position(), 0);
  // Shown from its top, also after a report that the user had scrolled down.
  f.report()->verticalScrollBar()->setValue(f.report()->verticalScrollBar()->maximum());
  f.trigger("mmRandom");
  // Lets pending layout and scrolling finish, since a late scroll could otherwise move the view
  // after its position has been read.
  QApplication::processEvents();
  QCOMPARE(f.report()->verticalScrollBar()->value(), 0);
}

void WindowCommandsTest::openShowsTheCoreReport() {
  WindowFixture f;
  f.open(ConformanceFile("realistic_1.cry"));
  QVERIFY2(f.dialogs.errors.isEmpty(), qPrintable(f.dialogs.errors.join('\n')));
  // The task bar tells two windows apart by their subjects; the desktop knows the file.
  QCOMPARE(f.window->windowTitle(), QStringLiteral("Tavrin.Polvec - 2008 - REALISTIC_1 Петров Петр Петрович[*]"));
  QCOMPARE(f.window->windowFilePath(), ConformanceFile("realistic_1.cry"));
  // The fixture's open() goes through the window's file dialog, so the request made there can be
  // inspected afterwards.
  const FileDialogRequest& request = f.dialogs.requests.first();
  QCOMPARE(request.title, QStringLiteral("Загрузка данных семантического дифференциала"));
  QCOMPARE(request.folder, f.window->appFolder() + "Data");
  QCOMPARE(request.filter, QStringLiteral("CRY files (*.cry)"));

  // The shown document reads back as the core formatted it: every paragraph's
  // text, alignment and runs, the right-aligned header lines and red highlights included.
  const polvec::FormattedReport expected = CoreReport("realistic_1.cry");
  // Reads the Qt document back into the core's own structure, so both sides can be compared
  // paragraph by paragraph without rendering.
  const polvec::FormattedReport shown = ReadReport(*f.report()->document());
  // Has to come before the loop: QCOMPARE leaves the function on a mismatch, so the index stays
  // valid for both lists.
  QCOMPARE(shown.paragraphs.size(), expected.paragraphs.size());
  int right = 0, redBold = 0;
  for (size_t i = 0; i < expected.paragraphs.size(); ++i) {
    const polvec::Paragraph& p = expected.paragraphs[i];
    QCOMPARE(int(shown.paragraphs[i].alignment), int(p.alignment));
    QCOMPARE(RunsOf(shown.paragraphs[i]), RunsOf(p));
    // The comparison adds 0 or 1, so right counts the right-aligned paragraphs. The exact count
    // and the red bold check below keep the test from passing on a report that has lost this
    // formatting on both sides.
    right += p.alignment == polvec::Alignment::Right;
    for (const polvec::TextRun& run : shown.paragraphs[i].runs) {
      redBold += run.format.color == polvec::Rgb{255, 0, 0} && run.format.bold;
    }
  }
  QCOMPARE(right, 3);
  QVERIFY(redBold > 0);
  // The core ends its last paragraph with a line break too, while toPlainText() puts breaks only
  // between blocks, so one is added.
  QCOMPARE(f.report()->document()->toPlainText() + "\n", QString::fromStdString(expected.plainText()));
  QCOMPARE(BlockText(f.report()->document(), 2), QStringLiteral("    Пол:      муж"));
  QCOMPARE(f.window->analysis()->Subject.Code, std::string("REALISTIC_1"));
}

// The command column picks a branch in the test by its exact text. The last branch there takes
// whatever is not named, so a new row needs a branch of its own.
void WindowCommandsTest::failedDataCommandsKeepTheShownSubject_data() {
  QTest::addColumn<QString>("command");
  QTest::addColumn<QString>("reason");  // what the message must say besides the file
  QTest::newRow("missing data file") << "open missing"
                                     << "missing.cry";
  QTest::newRow("data file is a folder") << "open folder"
                                         << "Data";
  QTest::newRow("malformed key") << "bad key"
                                 << "polvec.ini";
  // The expected line number is that of the Results entry in the file the test writes, just after
  // the section header.
  QTest::newRow("settings in Windows-1251") << "cp1251 settings"
                                            << "line 2 is not UTF-8 text";
  QTest::newRow("distance file cannot be written") << "no results"
                                                   << "Random.DNorm.Polvec.txt";
}

// Opens a good file, adds a note, notes down what is shown and then runs a failing command.
// Afterwards the text, menus, title, file path and analysis must all be those of the first
// subject.
void WindowCommandsTest::failedDataCommandsKeepTheShownSubject() {
  QFETCH(QString, command);
  QFETCH(QString, reason);
  WindowFixture f;
  f.open(ConformanceFile("realistic_1.cry"));
  QVERIFY(f.dialogs.errors.isEmpty());
  // The user's note in the report must survive a command that fails.
  QTextCursor end(f.report()->document());
  end.movePosition(QTextCursor::End);
  // Inserting through a cursor marks the document as modified, which is why the next data command
  // asks before replacing the report.
  end.insertText(QStringLiteral("Заметка"));
  const QString shown = f.report()->toPlainText();
  // Taken after the note, so the comparison at the end covers the state the user really left.
  const ScreenState before = Observe(f);
  const QString title = f.window->windowTitle();
  // The note is given up when asked; the failing command still leaves it.
  f.dialogs.choices << 1;

  if (command == "open missing") {
    f.open(f.folder.filePath("Data/missing.cry"));
  } else if (command == "open folder") {
    f.open(f.folder.filePath("Data"));
  } else if (command == "bad key") {
    QFile ini(f.folder.filePath("polvec.ini"));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[DataFile]\nKey=QUIBOG\n");
    ini.close();
    // The same file opened without error a moment ago, so only the changed key can make it fail
    // now.
    f.open(ConformanceFile("realistic_1.cry"));
  } else if (command == "cp1251 settings") {
    QFile ini(f.folder.filePath("polvec.ini"));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    // The first byte announces a two-byte UTF-8 sequence and the second cannot continue it, so the
    // line is not valid UTF-8.
    ini.write("[Folders]\nResults=\xD0\xE5\xE7\xF3\xEB\xFC\xF2\xE0\xF2\xFB\n");
    ini.close();
    // Listed after polvec.ini has been written, so a difference can only come from what the
    // command creates.
    const QStringList entries = QDir(f.folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    f.trigger("mmRandom");
    // No folder named with what the bytes are not.
    QCOMPARE(QDir(f.folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), entries);
  } else {
    // Without this folder the distance file has nowhere to go, so Random fails on writing and not
    // on its data.
    QVERIFY(QDir(f.folder.filePath("Results")).removeRecursively());
    f.trigger("mmRandom");
  }
  // Exactly one question and one error: the user was asked about the note, and the failure was
  // reported once.
  QCOMPARE(f.dialogs.questions.size(), 1);
  QCOMPARE(f.dialogs.errors.size(), 1);
  QVERIFY2(f.dialogs.errors.first().contains(reason), qPrintable(f.dialogs.errors.first()));
  QCOMPARE(f.report()->toPlainText(), shown);
  QCOMPARE(Observe(f), before);
  QCOMPARE(f.window->windowTitle(), title);
  QCOMPARE(f.window->windowFilePath(), ConformanceFile("realistic_1.cry"));
  QCOMPARE(f.window->analysis()->Subject.Code, std::string("REALISTIC_1"));
  // A command may stop repainting or set a wait cursor while it works. Both must be undone on the
  // error path as well, or the window would look frozen.
  QVERIFY(f.report()->updatesEnabled());
  QVERIFY(!QApplication::overrideCursor());
}

void WindowCommandsTest::saveChartProposesThePairName() {
  WindowFixture f;
  f.open(ConformanceFile("realistic_1.cry"));
  // The proposed name is the subject's code, then F and the digits of the pair: factors 1 and 3 of
  // REALISTIC_1 give "REALISTIC_1 F13.gif".
  const char* const pairs[][2] = {{"mmFactors12", "REALISTIC_1 F12.gif"},
                                  {"mmFactors13", "REALISTIC_1 F13.gif"},
                                  {"mmFactors23", "REALISTIC_1 F23.gif"}};
  for (const auto& pair : pairs) {
    f.trigger(pair[0]);
    // Opening the data file and the previous round each left a request here, so the list is
    // emptied to count only the next dialog.
    f.dialogs.requests.clear();
    f.trigger("mmSaveChart");  // cancelled: nothing written
    QCOMPARE(f.dialogs.requests.size(), 1);
    const FileDialogRequest& request = f.dialogs.requests.first();
    QCOMPARE(request.proposedName, QString::fromLatin1(pair[1]));
    QCOMPARE(request.title, QStringLiteral("Запись графика результатов анализа в gif.файл"));
    QCOMPARE(request.folder, f.window->appFolder() + "Results");
    QVERIFY(request.defaultSuffix.isEmpty());
  }
  // Three cancelled dialogs must leave no picture behind, not even an empty file.
  QCOMPARE(QDir(f.folder.filePath("Results")).entryList(QStringList{"*.gif"}), QStringList{});
  QVERIFY(f.dialogs.errors.isEmpty());

  // A folder that does not exist: the message names the file.
  const QString target = f.folder.filePath("nowhere/chart.gif");
  // Queues one answer for the next file dialog, so this time the save goes ahead and fails on the
  // missing folder.
  f.dialogs.answers << target;
  f.trigger("mmSaveChart");
  QCOMPARE(f.dialogs.errors.size(), 1);
  QVERIFY2(f.dialogs.errors.first().contains(target), qPrintable(f.dialogs.errors.first()));
  QVERIFY(!QApplication::overrideCursor());
}

void WindowCommandsTest::aboutBoxIsNonModalAndHidesOnOk() {
  WindowFixture f;
  auto* box = f.window->findChild<QDialog*>(QStringLiteral("AboutBox"));
  QVERIFY(box && !box->isVisible());
  // The second round shows that OK only hides the box: the same object must open again and work as
  // before.
  for (int round = 0; round < 2; ++round) {
    f.trigger("mmAbout");
    QVERIFY(box->isVisible());
    QVERIFY(!box->isModal());
    // Checked for the whole application, since any modal widget would block the main window's
    // commands that are triggered below.
    QVERIFY(!QApplication::activeModalWidget());
    f.trigger("mmAbout");  // already shown: stays shown
    QVERIFY(box->isVisible());
    // The main window's commands stay usable while the box is shown.
    f.trigger("mmRandom");
    QVERIFY(f.panel()->isVisible());
    auto* ok = box->findChild<QPushButton*>(QStringLiteral("OKButton"));
    QVERIFY(ok->isDefault());
    QTest::mouseClick(ok, Qt::LeftButton);
    QVERIFY(!box->isVisible());
  }
  QCOMPARE(box->windowTitle(), QStringLiteral("About"));
  QCOMPARE(box->size(), QSize(298, 225));
  auto* title = box->findChild<QLabel*>(QStringLiteral("WebLabel"));
  QCOMPARE(title->text(), QStringLiteral("Tavrin.Polvec - Analysis"));
  QVERIFY(title->font().bold());
  QVERIFY(qobject_cast<QGraphicsDropShadowEffect*>(title->graphicsEffect()));
  QCOMPARE(box->findChild<QLabel*>(QStringLiteral("Label1"))->text(),
           QStringLiteral(" Version ") + QString::fromLatin1(polvec::kProgramVersion));
  // English here (the tests run under the C locale); TranslationsTest reads it in Russian.
  QVERIFY(
      box->findChild<QLabel*>(QStringLiteral("Description"))->text().contains(QStringLiteral("semantic differential")));
}

void WindowCommandsTest::popupMenuCopiesRichAndPlainText() {
  WindowFixture f;
  QStringList items;
  for (QAction* a : f.find<QMenu>("PopupMenu1")->actions()) {
    // Each entry reads name=caption/status tip. Select All has no status tip, so its entry ends
    // with the slash.
    items << (a->isSeparator() ? QStringLiteral("-") : a->objectName() + "=" + a->text() + "/" + a->statusTip());
  }
  QCOMPARE(items, (QStringList{"Copy1=Copy/Copy Text", "CutItem=Cut/Cut Text", "PasteItem=Paste/Paste Text", "-",
                               "SelectAll1=Select All/"}));

  f.trigger("mmRandom");
  // Taken before anything is copied or cut, as the reference for the plain text on the clipboard.
  const QString whole = f.report()->toPlainText();
  f.trigger("SelectAll1");
  f.trigger("Copy1");
  const QMimeData* copied = QApplication::clipboard()->mimeData();
  QVERIFY(copied->hasHtml());
  QVERIFY(copied->html().contains(QStringLiteral("Случайные числа [1-7]")));
  QCOMPARE(copied->text(), whole);
  // Word processors get the same RTF as Save > Analysis writes.
  const QByteArray rtf = copied->data(QStringLiteral("text/rtf"));
  // The prefix shows that this is RTF, \ansicpg1251 names the code page for the Cyrillic text, and
  // \qc is a centred paragraph, as the report's header is.
  QVERIFY(rtf.startsWith("{\\rtf1") && rtf.contains("\\ansicpg1251") && rtf.contains("\\qc"));
  QVERIFY(rtf.contains("Random"));

  // Cut and paste edit the shown report: the header moves to the end.
  QTextCursor header(f.report()->document()->firstBlock());
  // EndOfBlock stops before the paragraph break, so cutting removes the header's text but leaves
  // its empty block, which is checked below.
  header.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  const QString headerText = header.selectedText();
  // Cut works on the widget's own cursor. The selection made above lives in a separate cursor and
  // has no effect until it is set here.
  f.report()->setTextCursor(header);
  f.trigger("CutItem");
  QVERIFY(f.report()->document()->firstBlock().text().isEmpty());
  f.report()->moveCursor(QTextCursor::End);
  f.trigger("PasteItem");
  // Compares only the end, because the last block may already hold text before the pasted header.
  QVERIFY(f.report()->document()->lastBlock().text().endsWith(headerText));
  QVERIFY(headerText.startsWith(QStringLiteral("Код: Random")));
}

void WindowCommandsTest::reportsAppearQuickly() {
  WindowFixture f;
  // Handles the window's first events before any timing, so they are not charged to the first
  // case.
  QApplication::processEvents();
  struct Case {
    const char* name;
    QString file;  // empty: Random
    qint64 boundMs;
  };
  // The bounds are in milliseconds and apply to one command each. All cases run in the same
  // window, so the later ones also pay for replacing the report before them.
  for (const Case& c : {Case{"Random", {}, 500}, Case{"realistic_1", ConformanceFile("realistic_1.cry"), 500},
                        Case{"all4", ConformanceFile("all4.cry"), 1000}}) {
    QElapsedTimer timer;
    timer.start();
    if (c.file.isEmpty()) {
      f.trigger("mmRandom");
    } else {
      f.open(c.file);
    }
    // The time when the command returns. It is only printed, to tell slow analysis from slow
    // layout; the bound applies to shown, which includes both.
    const qint64 built = timer.elapsed();
    QApplication::processEvents();  // the first layout and paint of the shown report
    const qint64 shown = timer.elapsed();
    // A command that failed would return quickly, so the time counts only if no error was
    // reported.
    QVERIFY(f.dialogs.errors.isEmpty());
    qInfo("%s: %d lines, command %lld ms, shown %lld ms", c.name, f.report()->document()->blockCount(), built, shown);
    QVERIFY2(shown < c.boundMs, c.name);
  }
}

QTEST_MAIN(WindowCommandsTest)
#include "WindowCommandsTest.moc"
