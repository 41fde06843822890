// The program as a desktop opens it: a data file named on the command line or
// dropped on the window opens as the Open command would, other drops are
// refused, and the commands' keys fire only while their commands can run.

#include <QDialog>
#include <QDropEvent>
#include <QFile>
#include <QHelpEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QToolTip>
#include <QUrl>

#include "WindowFixture.h"
#include "app/collect/SubjectCollection.h"
#include "app/window/CommandLine.h"
#include "l10n/Translations.h"

namespace {

// The menus and the panel at one moment, as the user sees them.
QString MenuState(const WindowFixture& f) {
  return QStringLiteral("chart=%1 save=%2 saveChart=%3 concepts=%4 panel=%5 front=%6")
      .arg(f.find<QMenu>("mmChart")->menuAction()->isEnabled())
      .arg(f.find<QMenu>("mmSaveData")->menuAction()->isEnabled())
      .arg(f.find("mmSaveChart")->isEnabled())
      .arg(f.find("mmSelObjects")->isEnabled())
      .arg(f.panel()->isVisible())
      .arg(f.panel()->currentWidget()->objectName());
}

struct Shown {
  QString report, menus;
};

// What the Open command shows for a data file chosen in its dialog.
Shown AfterOpenCommand(const QString& path) {
  WindowFixture f;
  f.open(path);
  if (!f.dialogs.errors.isEmpty()) qFatal("%s", qPrintable(f.dialogs.errors.first()));
  return {f.report()->toPlainText(), MenuState(f)};
}

// Drags `urls` over `target` and drops them there; true when the drop was taken.
bool DropUrls(QWidget* target, const QList<QUrl>& urls, const QString& alsoText = {}) {
  QMimeData mime;
  mime.setUrls(urls);
  if (!alsoText.isEmpty()) mime.setText(alsoText);
  const QPoint at = target->rect().center();
  QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  if (!enter.isAccepted()) return false;
  QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
  return drop.isAccepted();
}

}  // namespace

class DesktopIntegrationTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void dataFileArgument_data();
  void dataFileArgument();
  void fileArgumentOpensAsOpenDoes();
  void badFileArgumentLeavesTheWindowUsable_data();
  void badFileArgumentLeavesTheWindowUsable();
  void droppedFiles_data();
  void droppedFiles();
  void dropsOnTheReport();
  void shortcutsShownAndBoundToTheirCommands();
  void shortcutsFireOnlyWhileTheirCommandCanRun();
  void keysAndLettersAreDistinct_data();
  void keysAndLettersAreDistinct();
  void newKeysReachTheirCommands();

 private:
  Shown realistic_;
  QTemporaryDir scratch_;
};

void DesktopIntegrationTest::initTestCase() {
  realistic_ = AfterOpenCommand(ConformanceFile("realistic_1.cry"));
  QVERIFY(QFile::copy(ConformanceFile("realistic_1.cry"), scratch_.filePath("REALISTIC_1.CRY")));
}

void DesktopIntegrationTest::dataFileArgument_data() {
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<QString>("file");
  const QString here = QDir::currentPath();
  QTest::newRow("none") << QStringList{} << QString();
  QTest::newRow("relative to the start folder") << QStringList{"Data/a.cry"} << here + "/Data/a.cry";
  QTest::newRow("absolute") << QStringList{"/srv/x y.cry"} << "/srv/x y.cry";
  QTest::newRow("file URL from a desktop") << QStringList{"file:///srv/x%20y.cry"} << "/srv/x y.cry";
  QTest::newRow("several: the first") << QStringList{"/a.cry", "/b.cry"} << "/a.cry";
}

void DesktopIntegrationTest::dataFileArgument() {
  QFETCH(QStringList, arguments);
  QFETCH(QString, file);
  QCOMPARE(DataFileArgument(arguments), file);
}

void DesktopIntegrationTest::fileArgumentOpensAsOpenDoes() {
  WindowFixture f;
  // Started from a file manager in the data file's folder, with a bare name.
  const QString previous = QDir::currentPath();
  QDir::setCurrent(QStringLiteral(POLVEC_TEST_DATA "/conformance"));
  const QString path = DataFileArgument({QStringLiteral("realistic_1.cry")});
  QDir::setCurrent(previous);
  f.window->openDataFile(path);
  QVERIFY(f.dialogs.errors.isEmpty());
  QVERIFY(f.dialogs.requests.isEmpty());  // no dialog asked
  QCOMPARE(f.report()->toPlainText(), realistic_.report);
  QCOMPARE(MenuState(f), realistic_.menus);
}

void DesktopIntegrationTest::badFileArgumentLeavesTheWindowUsable_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QByteArray>("kind");  // empty: no such file
  QTest::newRow("missing") << "missing.cry" << QByteArray();
  QTest::newRow("a folder") << "folder.cry" << QByteArray("folder");
}

void DesktopIntegrationTest::badFileArgumentLeavesTheWindowUsable() {
  QFETCH(QString, name);
  QFETCH(QByteArray, kind);
  WindowFixture f;
  const QString atStart = MenuState(f);
  const QString path = f.folder.filePath(name);
  if (kind == "folder") QVERIFY(QDir(f.folder.path()).mkdir(name));
  f.window->openDataFile(DataFileArgument({path}));
  QCOMPARE(f.dialogs.errors.size(), 1);
  QVERIFY2(f.dialogs.errors.first().contains(path), qPrintable(f.dialogs.errors.first()));
  QCOMPARE(MenuState(f), atStart);
  QVERIFY(!QApplication::overrideCursor());

  f.open(ConformanceFile("realistic_1.cry"));
  QCOMPARE(f.dialogs.errors.size(), 1);
  QCOMPARE(f.report()->toPlainText(), realistic_.report);
}

void DesktopIntegrationTest::droppedFiles_data() {
  QTest::addColumn<QString>("target");  // object name of the widget under the mouse
  QTest::addColumn<QList<QUrl>>("urls");
  QTest::addColumn<bool>("opens");
  const QUrl data = QUrl::fromLocalFile(ConformanceFile("realistic_1.cry"));
  const QUrl upper = QUrl::fromLocalFile(scratch_.filePath("REALISTIC_1.CRY"));
  const QUrl text = QUrl::fromLocalFile(ConformanceFile("realistic_1.marked.txt"));
  QTest::newRow("data file on the empty window") << "Form1" << QList<QUrl>{data} << true;
  QTest::newRow("capitalised name on the chart") << "ChartD" << QList<QUrl>{upper} << true;
  QTest::newRow("several: the first data file") << "Form1" << QList<QUrl>{text, data} << true;
  QTest::newRow("other file") << "Form1" << QList<QUrl>{text} << false;
  QTest::newRow("remote data file") << "Form1" << QList<QUrl>{QUrl("https://example.org/realistic_1.cry")} << false;
}

void DesktopIntegrationTest::droppedFiles() {
  QFETCH(QString, target);
  QFETCH(QList<QUrl>, urls);
  QFETCH(bool, opens);
  WindowFixture f;
  const QString atStart = MenuState(f);
  QWidget* under = target == f.window->objectName() ? f.window.get() : f.find<QWidget>(qPrintable(target));
  QCOMPARE(DropUrls(under, urls), opens);
  if (opens) {
    QTRY_COMPARE(f.report()->toPlainText(), realistic_.report);
    QCOMPARE(MenuState(f), realistic_.menus);
  } else {
    QTest::qWait(20);
    QCOMPARE(MenuState(f), atStart);
  }
  QVERIFY(f.dialogs.errors.isEmpty());
  QVERIFY(f.dialogs.requests.isEmpty());
}

void DesktopIntegrationTest::dropsOnTheReport() {
  WindowFixture f;
  f.open(ConformanceFile("realistic_1.cry"));
  // A file of another kind is refused, and its name does not land in the report as text.
  const QString text = ConformanceFile("realistic_1.marked.txt");
  QVERIFY(!DropUrls(f.report()->viewport(), {QUrl::fromLocalFile(text)}, text));
  QCOMPARE(f.report()->toPlainText(), realistic_.report);
  QVERIFY(DropUrls(f.report()->viewport(), {QUrl::fromLocalFile(ConformanceFile("all4.cry"))}));
  QTRY_COMPARE(f.window->analysis()->Subject.Code, std::string("ALL4"));

  // Not while a dialog waits for an answer.
  QDialog question(f.window.get());
  question.setModal(true);
  question.show();
  QVERIFY(!DropUrls(f.report()->viewport(), {QUrl::fromLocalFile(ConformanceFile("realistic_1.cry"))}));
  QTest::qWait(20);
  QCOMPARE(f.window->analysis()->Subject.Code, std::string("ALL4"));
}

void DesktopIntegrationTest::shortcutsShownAndBoundToTheirCommands() {
  WindowFixture f;

  const struct {
    const char* action;
    QKeySequence key;
  } keys[] = {{"mmOpen", Qt::CTRL | Qt::Key_O},
              {"mmRandom", Qt::CTRL | Qt::Key_R},
              {"Analys1", Qt::CTRL | Qt::Key_S},
              {"mmFactors12", Qt::CTRL | Qt::Key_1},
              {"mmFactors13", Qt::CTRL | Qt::Key_2},
              {"mmFactors23", Qt::CTRL | Qt::Key_3},
              {"mmAbout", Qt::Key_F1},
              {"mmCompare", Qt::CTRL | Qt::Key_K},
              {"mmSelObjects", Qt::CTRL | Qt::Key_L},
              {"mmAnalys", Qt::CTRL | Qt::Key_0},
              {"mmSaveChart", Qt::CTRL | Qt::SHIFT | Qt::Key_S},
              {"mmPrintPreview", Qt::CTRL | Qt::SHIFT | Qt::Key_P},
              {"mmGroupOpen", Qt::CTRL | Qt::Key_G}};
  for (const auto& k : keys) QCOMPARE(f.find(k.action)->shortcut(), k.key);

  // The bar's own items show their key in their hint.
  QMenuBar* bar = f.window->menuBar();
  const QPoint at = bar->actionGeometry(f.find("mmRandom")).center();
  QHelpEvent hint(QEvent::ToolTip, at, bar->mapToGlobal(at));
  QApplication::sendEvent(bar, &hint);
  QTRY_COMPARE(QToolTip::text(), QStringLiteral("Random (Ctrl+R)"));
}

void DesktopIntegrationTest::shortcutsFireOnlyWhileTheirCommandCanRun() {
  WindowFixture f;
  f.window->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
  QWidget* w = f.window.get();

  // Before any data the chart and the saving commands cannot be reached.
  QTest::keyClick(w, Qt::Key_1, Qt::ControlModifier);
  QTest::keyClick(w, Qt::Key_S, Qt::ControlModifier);
  QVERIFY(!f.find("mmFactors12")->isChecked());
  QVERIFY(f.dialogs.requests.isEmpty());
  QVERIFY(!f.panel()->isVisible());

  QTest::keyClick(w, Qt::Key_O, Qt::ControlModifier);
  QCOMPARE(f.dialogs.requests.size(), 1);  // the Open dialog, cancelled
  QTest::keyClick(w, Qt::Key_R, Qt::ControlModifier);
  QVERIFY(f.window->analysis());
  QCOMPARE(f.panel()->currentWidget()->objectName(), QStringLiteral("reAnalysis"));

  // The report has the focus now; the keys still reach the window's commands.
  QTest::keyClick(f.report(), Qt::Key_2, Qt::ControlModifier);
  QVERIFY(f.find("mmFactors13")->isChecked());
  QCOMPARE(f.panel()->currentWidget()->objectName(), QStringLiteral("ChartD"));
  QTest::keyClick(f.report(), Qt::Key_S, Qt::ControlModifier);
  QCOMPARE(f.dialogs.requests.size(), 2);
  QVERIFY(f.dialogs.requests.last().title.contains(QStringLiteral(".rtf")));

  QTest::keyClick(w, Qt::Key_F1);
  QTRY_VERIFY(f.find<QWidget>("AboutBox")->isVisible());
}

void DesktopIntegrationTest::keysAndLettersAreDistinct_data() {
  QTest::addColumn<bool>("russian");
  QTest::newRow("English") << false;
  QTest::newRow("Russian") << true;
}

// No two commands share a key, none takes the editor's own (copy, cut, paste,
// select all, undo, redo), and every item on the bar has a letter of its own,
// also on the keyboard: a Cyrillic letter and the Latin one on the same key
// would open two menus with one press.
void DesktopIntegrationTest::keysAndLettersAreDistinct() {
  QFETCH(bool, russian);
  polvec::InstallTranslations(russian ? polvec::InterfaceLanguage::Russian : polvec::InterfaceLanguage::English,
                              polvec::QtTranslationFolders(QStringLiteral(POLVEC_BIN_DIR)));
  {
    WindowFixture f;
    QTemporaryDir drafts;
    new SubjectCollection(f.window.get(), &f.dialogs, drafts.path(), drafts.path() + QStringLiteral("/versions"));
    QMap<QKeySequence, QString> owners;
    for (const QKeySequence::StandardKey key : {QKeySequence::Copy, QKeySequence::Cut, QKeySequence::Paste,
                                                QKeySequence::SelectAll, QKeySequence::Undo, QKeySequence::Redo}) {
      for (const QKeySequence& sequence : QKeySequence::keyBindings(key))
        owners[sequence] = QStringLiteral("the editor");
    }
    for (const QAction* action : f.window->findChildren<QAction*>()) {
      // The popup menu shows the editor's own keys.
      if (action->shortcut().isEmpty() || action->parent() == f.find<QMenu>("PopupMenu1")) continue;
      QVERIFY2(!owners.contains(action->shortcut()),
               qPrintable(action->objectName() + " and " + owners.value(action->shortcut()) + ": " +
                          action->shortcut().toString()));
      owners[action->shortcut()] = action->objectName();
    }
    for (const char* name : {"mmTestSubject", "mmEnterRatings", "mmEditRatings", "mmBlankForm", "mmCompare",
                             "mmSelObjects", "mmAnalys", "mmGroupOpen", "mmPrintPreview", "mmSaveChart"}) {
      QVERIFY2(!f.find(name)->shortcut().isEmpty(), name);
    }

    // The keys of the Russian layout over the Latin letters.
    const QString cyrillic = QStringLiteral("ЙЦУКЕНГШЩЗФЫВАПРОЛДЯЧСМИТЬ");
    const QString latin = QStringLiteral("QWERTYUIOPASDFGHJKLZXCVBNM");
    QMap<QChar, QString> keys;
    QStringList captions;
    for (const QAction* item : f.window->menuBar()->actions()) {
      const QChar letter = CaptionMnemonic(item->text());
      QVERIFY2(!letter.isNull(), qPrintable(item->text()));
      QVERIFY2(ShownCaption(item->text()).contains(letter, Qt::CaseInsensitive), qPrintable(item->text()));
      const qsizetype cyrillicAt = cyrillic.indexOf(letter);
      const QChar key = cyrillicAt >= 0 ? latin[cyrillicAt] : letter;
      QVERIFY2(!keys.contains(key), qPrintable(item->text() + " and " + keys.value(key)));
      keys[key] = item->text();
      captions << ShownCaption(item->text());
    }
    // The captions read as before.
    const QStringList shown = russian ? QStringList{"Создать",  "Open",     "Random", "Сравнить с...", "Chart",
                                                    "Concepts", "Analysis", "Save",   "Группа",        "О программе"}
                                      : QStringList{"New",      "Open",     "Random", "Compare with...", "Chart",
                                                    "Concepts", "Analysis", "Save",   "Group",           "О программе"};
    QCOMPARE(captions, shown);
  }
  polvec::InstallTranslations(polvec::InterfaceLanguage::English, {});
}

// The new keys do what their menu items do, and a letter with Alt opens its item.
void DesktopIntegrationTest::newKeysReachTheirCommands() {
  WindowFixture f;
  f.window->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
  QWidget* w = f.window.get();
  QTest::keyClick(w, Qt::Key_R, Qt::AltModifier);
  QVERIFY(f.window->analysis());
  QTest::keyClick(f.report(), Qt::Key_K, Qt::ControlModifier);
  QCOMPARE(f.dialogs.requests.size(), 1);  // Compare with..., cancelled
  QTest::keyClick(f.report(), Qt::Key_1, Qt::ControlModifier);
  QTest::keyClick(w, Qt::Key_L, Qt::ControlModifier);
  QTRY_VERIFY(f.find<QWidget>("clbObjects")->isVisible());
  QTest::keyClick(w, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
  QCOMPARE(f.dialogs.requests.size(), 2);
  QVERIFY(f.dialogs.requests.last().title.contains(QStringLiteral("gif.файл")));
  QTest::keyClick(w, Qt::Key_0, Qt::ControlModifier);
  QCOMPARE(f.panel()->currentWidget()->objectName(), QStringLiteral("reAnalysis"));
  QTest::keyClick(w, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
  QCOMPARE(f.dialogs.previews, 1);
}

QTEST_MAIN(DesktopIntegrationTest)
#include "DesktopIntegrationTest.moc"
