// The interface's language: which one is chosen, that Qt's and the program's
// catalogues load (also from the program folder's copy), and that every text
// the window shows is either translated or one of its fixed captions.

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTest>
#include <QTranslator>
#include <cerrno>

#include "WindowFixture.h"
#include "generated/ProgramInfo.h"
#include "l10n/Translations.h"
#include "model/SystemError.h"

using polvec::InterfaceLanguage;

namespace {

// Marks every text that passes through a translation, whatever its context.
class MarkingTranslator : public QTranslator {
 public:
  // A translator with no loaded catalogue calls itself empty, and installTranslator() reports
  // failure for an empty one. This one makes its texts itself, so it must say that it is not
  // empty.
  bool isEmpty() const override { return false; }
  // Context, disambiguation and plural number are ignored, so Qt's own texts are marked like the
  // program's: "Open" becomes "‹Open›". The opening mark is what windowTextsGoThroughTranslation()
  // looks for.
  QString translate(const char*, const char* source, const char*, int) const override {
    return QStringLiteral("\u2039") + QString::fromUtf8(source) + QStringLiteral("\u203a");
  }
};

// Builds a new box at each call, because a button takes its text from the translators installed
// when it is made. The box is never shown, and the returned text keeps its mnemonic, as in "&Yes".
QString YesButtonText() {
  QMessageBox box(QMessageBox::Question, QStringLiteral("t"), QStringLiteral("q"), QMessageBox::Yes | QMessageBox::No);
  return box.button(QMessageBox::Yes)->text();
}

// The path is fixed when the test is built: the macro and the literal join into one string.
// standardButtonsAndOurTexts() copies this file into its temporary folders.
QString QtCatalogue() { return QStringLiteral(POLVEC_BIN_DIR "/translations/qtbase_ru.qm"); }

}  // namespace

// The installed translators belong to the whole application and outlive a test function, so every
// function here has to leave them as the next one expects. The _data functions supply the rows for
// the functions of the same name.
class TranslationsTest : public QObject {
  Q_OBJECT
 private slots:
  // QTest runs this after each function and each data row, also when a failed QCOMPARE left the
  // function early, so a Russian row cannot colour the next one.
  void cleanup() { polvec::InstallTranslations(InterfaceLanguage::English, {}); }
  void chosenLanguage_data();
  void chosenLanguage();
  void standardButtonsAndOurTexts_data();
  void standardButtonsAndOurTexts();
  void settingInPolvecIni();
  void windowTextsGoThroughTranslation();
};

// Each row is a setting, the four environment variables and the expected answer. An empty value
// means that the variable is unset during the call.
void TranslationsTest::chosenLanguage_data() {
  QTest::addColumn<QString>("setting");
  QTest::addColumn<QByteArray>("lcAll");
  QTest::addColumn<QByteArray>("lcMessages");
  QTest::addColumn<QByteArray>("lang");
  QTest::addColumn<QByteArray>("language");
  QTest::addColumn<bool>("russian");
  QTest::newRow("LANG Russian") << "auto" << QByteArray() << QByteArray() << QByteArray("ru_RU.UTF-8") << QByteArray()
                                << true;
  QTest::newRow("LANG C") << "auto" << QByteArray() << QByteArray() << QByteArray("C") << QByteArray() << false;
  QTest::newRow("nothing set") << "auto" << QByteArray() << QByteArray() << QByteArray() << QByteArray() << false;
  QTest::newRow("LC_ALL C.UTF-8 over LANG Russian")
      << "auto" << QByteArray("C.UTF-8") << QByteArray() << QByteArray("ru_RU.UTF-8") << QByteArray() << false;
  QTest::newRow("LC_MESSAGES Russian over LANG English")
      << "auto" << QByteArray() << QByteArray("ru_RU.UTF-8") << QByteArray("en_GB.UTF-8") << QByteArray() << true;
  // A Russian desktop's LANGUAGE does not overrule LANG=C in a script.
  QTest::newRow("LANG C, LANGUAGE Russian")
      << "auto" << QByteArray() << QByteArray() << QByteArray("C") << QByteArray("ru:en") << false;
  // With a real locale in LANG, the LANGUAGE list decides by its first entry: "ru:en" gives
  // Russian here, although LANG is English. The next row is the mirror case.
  QTest::newRow("LANG English, LANGUAGE Russian first")
      << "auto" << QByteArray() << QByteArray() << QByteArray("en_US.UTF-8") << QByteArray("ru:en") << true;
  QTest::newRow("LANG Russian, LANGUAGE English first")
      << "auto" << QByteArray() << QByteArray() << QByteArray("ru_RU.UTF-8") << QByteArray("en_US:ru") << false;
  // A setting other than "auto" wins over the environment. This row and the next try it in both
  // directions.
  QTest::newRow("ru under LANG C") << "ru" << QByteArray() << QByteArray() << QByteArray("C") << QByteArray() << true;
  QTest::newRow("en under LANG Russian") << "en" << QByteArray() << QByteArray() << QByteArray("ru_RU.UTF-8")
                                         << QByteArray() << false;
}

// Sets the environment from the row, asks once and restores it before any comparison. QCOMPARE
// returns from the function on failure, so an earlier check would leave the row's variables behind
// for later tests.
void TranslationsTest::chosenLanguage() {
  QFETCH(QString, setting);
  const QByteArray names[] = {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"};
  QByteArray saved[4];
  QFETCH(QByteArray, lcAll);
  QFETCH(QByteArray, lcMessages);
  QFETCH(QByteArray, lang);
  QFETCH(QByteArray, language);
  // Must keep the order of names above, since the loops pair the two arrays by index.
  const QByteArray values[] = {lcAll, lcMessages, lang, language};
  for (int i = 0; i < 4; ++i) {
    // qgetenv() gives an empty array both for an unset and for an empty variable, so the second
    // loop restores either one as unset.
    saved[i] = qgetenv(names[i]);
    if (values[i].isEmpty())
      qunsetenv(names[i]);
    else
      qputenv(names[i], values[i]);
  }
  const InterfaceLanguage chosen = polvec::ChooseInterfaceLanguage(setting);
  for (int i = 0; i < 4; ++i) {
    if (saved[i].isEmpty())
      qunsetenv(names[i]);
    else
      qputenv(names[i], saved[i]);
  }
  QFETCH(bool, russian);
  QCOMPARE(chosen == InterfaceLanguage::Russian, russian);
}

// The two folder columns say where a copy of Qt's catalogue is placed. The English row has it in
// both places and still expects "&Yes": a catalogue that is found must not be used unless Russian
// is chosen.
void TranslationsTest::standardButtonsAndOurTexts_data() {
  QTest::addColumn<bool>("russian");
  QTest::addColumn<bool>("qtFolderHasIt");
  QTest::addColumn<bool>("programFolderHasIt");
  QTest::addColumn<QString>("yes");
  QTest::newRow("English") << false << true << true << "&Yes";
  QTest::newRow("Russian from Qt's folder") << true << true << false << "&Да";
  QTest::newRow("Russian from the program folder's copy") << true << false << true << "&Да";
  QTest::newRow("Russian, no catalogue of Qt anywhere") << true << false << false << "&Yes";
}

void TranslationsTest::standardButtonsAndOurTexts() {
  QFETCH(bool, russian);
  QFETCH(bool, qtFolderHasIt);
  QFETCH(bool, programFolderHasIt);
  QTemporaryDir qtFolder;
  QTemporaryDir programFolder;
  // The program folder's copy is looked for in this subfolder, which exists in every row, so only
  // the presence of the file varies.
  QDir(programFolder.path()).mkpath(QStringLiteral("translations"));
  if (qtFolderHasIt) QVERIFY(QFile::copy(QtCatalogue(), qtFolder.filePath("qtbase_ru.qm")));
  if (programFolderHasIt) QVERIFY(QFile::copy(QtCatalogue(), programFolder.filePath("translations/qtbase_ru.qm")));
  // The first entry is Qt's own folder and is replaced, so a catalogue installed on the test
  // machine cannot satisfy a row that expects none. The program folder's entry stays as the
  // program computes it.
  QStringList folders = polvec::QtTranslationFolders(programFolder.path());
  folders.first() = qtFolder.path();  // in place of Qt's own folder

  const bool complete =
      polvec::InstallTranslations(russian ? InterfaceLanguage::Russian : InterfaceLanguage::English, folders);
  // English needs no catalogue and is always complete. Russian is complete if either folder has
  // the file, so only the last row expects false, while its checks below still expect the
  // program's own Russian texts.
  QCOMPARE(complete, !russian || qtFolderHasIt || programFolderHasIt);
  QFETCH(QString, yes);
  QCOMPARE(YesButtonText(), yes);
  // The program's own catalogue is built in: always there.
  QCOMPARE(QString::fromStdString(polvec::SystemErrorText(ENOENT)),
           russian ? QStringLiteral("Нет такого файла или каталога") : QStringLiteral("No such file or directory"));
  // Made after the installation, so that the window's texts are created in the row's language.
  WindowFixture f;
  const QString about = f.window->findChild<QLabel*>(QStringLiteral("Description"))->text();
  QVERIFY2(about.contains(russian ? QStringLiteral("семантического дифференциала")
                                  : QStringLiteral("semantic differential")),
           qPrintable(about));
  // The fixed captions read the same in every language.
  QCOMPARE(ShownCaption(f.find("mmOpen")->text()), QStringLiteral("Open"));
  QCOMPARE(f.find<QDialog>("AboutBox")->windowTitle(), QStringLiteral("About"));
}

// Installs twice from the same folder with different settings. The second call has to take back
// what the first installed, not merely add nothing.
void TranslationsTest::settingInPolvecIni() {
  QTemporaryDir folder;
  QFile ini(folder.filePath("polvec.ini"));
  QVERIFY(ini.open(QIODevice::WriteOnly));
  ini.write("[DataFile]\nKey=quibog\n[Interface]\nLanguage=ru\n");
  ini.close();
  // The tests run under LC_ALL=C.UTF-8: only the setting asks for Russian.
  polvec::InstallInterfaceLanguage(folder.path());
  QCOMPARE(QCoreApplication::translate("SystemError", "Permission denied"), QStringLiteral("Отказано в доступе"));
  QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ini.write("[Interface]\nLanguage=auto\n");
  ini.close();
  polvec::InstallInterfaceLanguage(folder.path());
  // With no translator that knows the text, translate() returns its source. The English text
  // therefore shows that the Russian catalogue is gone.
  QCOMPARE(QCoreApplication::translate("SystemError", "Permission denied"), QStringLiteral("Permission denied"));
}

// Every caption, label, title and hint the window and its boxes show passes
// through a translation, except the fixed captions of the menus, the About box
// and the popup menu, which read the same in every language.
void TranslationsTest::windowTextsGoThroughTranslation() {
  // Installed before the window is made, since texts are translated when they are set. Declared
  // before the fixture, it also outlives the window.
  MarkingTranslator marking;
  QCoreApplication::installTranslator(&marking);
  // Compared with what ShownCaption() returns, not with the raw text. The leading space in "
  // Version " is part of the label.
  const QSet<QString> fixed = {"Open",
                               "Random",
                               "Chart",
                               "Factors [1-2]",
                               "Factors [1-3]",
                               "Factors [2-3]",
                               "Concepts",
                               "Analysis",
                               "Save",
                               "О программе",
                               "Copy",
                               "Cut",
                               "Paste",
                               "Select All",
                               "Copy Text",
                               "Cut Text",
                               "Paste Text",
                               "About",
                               "Tavrin.Polvec - Analysis",
                               " Version " + QString::fromLatin1(polvec::kProgramVersion),
                               "OK",
                               "Tavrin.Polvec - 2008"};
  WindowFixture f;
  // The commands fill the report, the chart and the title and show the About box, so texts that
  // appear only after a command are checked too.
  f.trigger("mmRandom");
  f.trigger("mmFactors12");
  f.trigger("mmAbout");
  QStringList escaped;
  // A text passes if it is empty, fixed or begins with the translator's mark. Others are collected
  // with the owner's object name, so one run lists them all instead of stopping at the first.
  auto check = [&](const QString& text, const QObject* owner) {
    if (text.isEmpty() || fixed.contains(ShownCaption(text)) || text.startsWith(QStringLiteral("\u2039"))) return;
    // The window's caption followed by the subject's code and name.
    if (owner == f.window.get() && text.startsWith(MainWindow::kCaption + QStringLiteral(" - "))) return;
    escaped << owner->objectName() + QStringLiteral(": ") + text;
  };
  // findChildren() does not return the window itself, so it is appended for its own title.
  QList<QWidget*> widgets = f.window->findChildren<QWidget*>();
  widgets << f.window.get();
  for (const QWidget* widget : widgets) {
    if (widget->isWindow()) check(widget->windowTitle(), widget);
    if (!widget->toolTip().isEmpty()) check(widget->toolTip(), widget);
    if (const auto* label = qobject_cast<const QLabel*>(widget)) check(label->text(), widget);
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) check(button->text(), widget);
    if (const auto* menu = qobject_cast<const QMenu*>(widget)) check(menu->title(), widget);
  }
  for (const QAction* action : f.window->findChildren<QAction*>()) {
    check(action->text(), action);
    // A bar item's hint is its caption and its key.
    const QString keyHint = ShownCaption(action->text()) + QStringLiteral(" (") +
                            action->shortcut().toString(QKeySequence::NativeText) + QStringLiteral(")");
    // Such a derived hint needs no mark of its own: a caption "Open" with the key Ctrl+O would
    // give "Open (Ctrl+O)". Only a hint that differs from both forms is checked as a separate
    // text.
    if (action->toolTip() != keyHint && action->toolTip() != action->text()) check(action->toolTip(), action);
    check(action->statusTip(), action);
  }
  // Comes before the final check, because QVERIFY2 returns from the function when it fails.
  QCoreApplication::removeTranslator(&marking);
  QVERIFY2(escaped.isEmpty(), qPrintable(escaped.join('\n')));
}

QTEST_MAIN(TranslationsTest)
#include "TranslationsTest.moc"
