// How a failed command reaches the user: one wording for whatever stopped it,
// never the C library's English, and a window that stays usable after any
// command fails, even by a failed allocation inside a dialog.

#include <QApplication>
#include <QFile>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <ios>
#include <new>
#include <stdexcept>
#include <system_error>

#include "WindowFixture.h"
#include "app/collect/SubjectCollection.h"
#include "app/dialogs/FailureWording.h"
#include "app/norms/NormChoice.h"

namespace {

using Thrower = std::function<void()>;

// What a body throws, by the name a table row gives it.
Thrower ThrowerOf(const QString& kind) {
  // The kinds are the strings that table rows put in their failure column, so a kind used in a row
  // needs a branch here.
  if (kind == "out of memory") return [] { throw std::bad_alloc(); };
  if (kind == "file system") {
    // The exception carries three things: an operation name, a path and a code. The wording row
    // for this kind expects only the last two, as "/srv/Results/x", a blank line and "Permission
    // denied".
    return [] {
      throw std::filesystem::filesystem_error("create_directories", std::filesystem::path("/srv/Results/x"),
                                              std::make_error_code(std::errc::permission_denied));
    };
  }
  if (kind == "program fault") return [] { throw std::logic_error("factor pair 7"); };
  // qFatal ends the whole program, so a misspelt kind cannot pass as a body that throws nothing,
  // and no return is needed after it.
  qFatal("no thrower named %s", qPrintable(kind));
}

// The scripted dialogs, whose next dialog may fail as a dialog can: by what the
// armed thrower throws, once.
class FailingDialogs : public ScriptedDialogs {
 public:
  // Empty means that every dialog answers as scripted. A test sets it just before the command it
  // examines; fire() empties it again, so an empty value afterwards shows that a dialog was
  // reached.
  Thrower armed;

  // Here and in the overrides below, fire() comes first: when it throws, the scripted base method
  // is not called for that dialog.
  QString getOpenFileName(QWidget* parent, const FileDialogRequest& request) override {
    fire();
    return ScriptedDialogs::getOpenFileName(parent, request);
  }
  QString getSaveFileName(QWidget* parent, const FileDialogRequest& request) override {
    fire();
    return ScriptedDialogs::getSaveFileName(parent, request);
  }
  SaveFileChoice getSaveFile(QWidget* parent, const FileDialogRequest& request) override {
    fire();
    return ScriptedDialogs::getSaveFile(parent, request);
  }
  bool setUpPrinter(QWidget* parent, QPrinter& printer, bool& withCharts) override {
    fire();
    return ScriptedDialogs::setUpPrinter(parent, printer, withCharts);
  }
  void showPrintPreview(QWidget* parent, QPrinter& printer, bool withCharts, const PrintPainter& paint) override {
    fire();
    ScriptedDialogs::showPrintPreview(parent, printer, withCharts, paint);
  }
  QString getExistingDirectory(QWidget* parent, const FileDialogRequest& request) override {
    fire();
    return ScriptedDialogs::getExistingDirectory(parent, request);
  }

 private:
  void fire() {
    if (!armed) return;
    // Taken out before the call, because the call leaves by an exception and nothing after it
    // would run. A moved-from std::function has an unspecified value, hence the explicit null. The
    // next dialog then finds nothing armed and works.
    const Thrower thrower = std::move(armed);
    armed = nullptr;
    thrower();
  }
};

const QString kSample = QStringLiteral(POLVEC_TEST_DATA "/conformance/realistic_1.cry");

}  // namespace

// Tests the wording at two levels: wording() feeds exceptions straight to CatchWindowFailure,
// while failedCommandLeavesTheWindowUsable() lets a dialog throw inside a real window command and
// compares the text that reaches the scripted error list.
class FailureWordingTest : public QObject {
  Q_OBJECT

 private slots:
  void wording_data() {
    QTest::addColumn<Thrower>("body");
    QTest::addColumn<QString>("message");  // empty: the body succeeds
    QTest::newRow("success") << Thrower([] {}) << QString();
    QTest::newRow("file error") << Thrower([] { throw polvec::FileError("/home/a/s1.cry", "Permission denied"); })
                                << QStringLiteral("/home/a/s1.cry\n\nPermission denied");
    // A name of 5000 characters must come out as its first 80 and "...", 83 in all, with the
    // reason still whole below it.
    QTest::newRow("a file name too long to name a file is cut")
        << Thrower([] { throw polvec::FileError(std::string(5000, 'd'), "File name too long"); })
        << QString(80, 'd') + QStringLiteral("...\n\nFile name too long");
    QTest::newRow("input error") << Thrower([] { throw polvec::InputError("line 12: a rating of 9"); })
                                 << QStringLiteral("line 12: a rating of 9");
    QTest::newRow("out of memory") << ThrowerOf("out of memory") << QStringLiteral("Out of memory");
    // The system's reason as the program words it, with the file; never the
    // library's "filesystem error: cannot create directories: ...".
    QTest::newRow("file system") << ThrowerOf("file system") << QStringLiteral("/srv/Results/x\n\nPermission denied");
    // The text given to the exception, "write", must not appear: only the message of the generic
    // category for ENOSPC is expected.
    QTest::newRow("system error") << Thrower([] { throw std::system_error(ENOSPC, std::generic_category(), "write"); })
                                  << QStringLiteral("No space left on device");
    // Another library's category is named, its English message left out.
    QTest::newRow("error of another category")
        << Thrower([] { throw std::system_error(std::make_error_code(std::io_errc::stream), "read"); })
        << QStringLiteral("The command stopped on an unexpected error: iostream 1");
    QTest::newRow("program fault") << ThrowerOf("program fault")
                                   << QStringLiteral("The command stopped on an unexpected error: factor pair 7");
    // An int has no what() to quote, so the sentence ends in a full stop instead of a colon and a
    // detail.
    QTest::newRow("not an exception class")
        << Thrower([] { throw 42; }) << QStringLiteral("The command stopped on an unexpected error.");
  }
  void wording() {
    QFETCH(Thrower, body);
    QFETCH(QString, message);
    const std::optional<QString> failure = CatchWindowFailure(body);
    // Success must give no value at all, not an empty text. A mismatch returns here, so the text
    // is compared only when both sides agree that there was a failure.
    QCOMPARE(failure.has_value(), !message.isEmpty());
    if (failure) QCOMPARE(*failure, message);
  }

  // Every command's handler runs through the wording: whatever its dialog
  // throws ends the command with one error box, the busy cursor gone, and the
  // next command works.
  void failedCommandLeavesTheWindowUsable_data() {
    // The command is the object name that findChild looks up, the failure is a kind for ThrowerOf,
    // and the message is the full text of the one error expected.
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("message");
    const QString memory = QStringLiteral("Out of memory");
    const QString system = QStringLiteral("/srv/Results/x\n\nPermission denied");
    const QString fault = QStringLiteral("The command stopped on an unexpected error: factor pair 7");
    QTest::newRow("Open") << QByteArray("mmOpen") << "out of memory" << memory;
    QTest::newRow("Compare with...") << QByteArray("mmCompare") << "file system" << system;
    QTest::newRow("Save > Analysis") << QByteArray("Analys1") << "out of memory" << memory;
    QTest::newRow("Save > Chart") << QByteArray("mmSaveChart") << "program fault" << fault;
    QTest::newRow("Print") << QByteArray("mmPrint") << "out of memory" << memory;
    QTest::newRow("Print Preview") << QByteArray("mmPrintPreview") << "program fault" << fault;
    QTest::newRow("Group > Open folder") << QByteArray("mmGroupOpen") << "file system" << system;
    QTest::newRow("Group > Export table") << QByteArray("mmGroupExport") << "out of memory" << memory;
    QTest::newRow("Norms") << QByteArray("mmNorms") << "program fault" << fault;
    QTest::newRow("New > Blank form") << QByteArray("mmBlankForm") << "out of memory" << memory;
    QTest::newRow("Chart > Overview > Save") << QByteArray("overviewSave") << "out of memory" << memory;
  }
  void failedCommandLeavesTheWindowUsable() {
    QFETCH(QByteArray, command);
    QFETCH(QString, failure);
    QFETCH(QString, message);
    QTemporaryDir program;
    QTemporaryDir scratch;
    QVERIFY(QDir(program.path()).mkpath(QStringLiteral("Data")));
    QVERIFY(QDir(program.path()).mkpath(QStringLiteral("Results")));
    // Declared before the window, which keeps a pointer to it, so that it is destroyed after the
    // window; the same order keeps both temporary folders until then.
    FailingDialogs dialogs;
    MainWindow window(program.path(), &dialogs);
    new SubjectCollection(&window, &dialogs, scratch.filePath(QStringLiteral("drafts")),
                          scratch.filePath(QStringLiteral("versions")));
    new NormChoice(&window, &dialogs, scratch.filePath(QStringLiteral("norms.ini")));
    window.show();
    const auto trigger = [&](const char* name) {
      QAction* action = window.findChild<QAction*>(QString::fromLatin1(name));
      // Triggering a disabled QAction does nothing, so that is reported by name here. QVERIFY2
      // returns from the lambda only; the test body goes on after it.
      QVERIFY2(action && action->isEnabled(), name);
      action->trigger();
    };
    // A subject is opened first for every row, with nothing armed yet, so this dialog gives its
    // scripted answer.
    dialogs.answers << kSample;
    trigger("mmOpen");
    QVERIFY(window.analysis());
    // What makes the command available: a chart in front, a group analysed.
    if (command == "mmSaveChart") trigger("mmFactors12");
    if (command == "mmGroupExport") {
      const QString group = scratch.filePath(QStringLiteral("group"));
      QVERIFY(QDir().mkpath(group));
      QVERIFY(QFile::copy(kSample, group + QStringLiteral("/s1.cry")));
      dialogs.folderAnswers << group;
      trigger("mmGroupOpen");
      // The group is analysed in the background. The run counts as over when its progress dialog
      // is no longer a child of the window, with a limit of 60 seconds.
      QTRY_VERIFY_WITH_TIMEOUT(!window.findChild<QProgressDialog*>(QStringLiteral("groupProgress")), 60000);
      QVERIFY(dialogs.errors.isEmpty());
    }
    // The error list must be empty before arming, since the later check compares the whole list.
    QVERIFY(dialogs.errors.isEmpty());

    // Armed only after the preparation, because the first dialog to open uses it up.
    dialogs.armed = ThrowerOf(failure);
    // This name belongs to a push button in the overview, not to an action, so the overview is
    // opened first and the button clicked.
    if (command == "overviewSave") {
      trigger("mmOverview");
      auto* save = window.findChild<QPushButton*>(QStringLiteral("overviewSave"));
      QVERIFY(save);
      save->click();
    } else {
      trigger(command.constData());
    }
    // Without this check, a command that never reached a dialog would look like one whose failure
    // went unreported.
    QVERIFY(!dialogs.armed);
    // Comparing lists checks the text and the number together: a second box for the same failure
    // would fail here too.
    QCOMPARE(dialogs.errors, QStringList{message});
    // Null means that no override cursor is left on Qt's stack, though the exception cut the
    // command short.
    QVERIFY(!QApplication::overrideCursor());

    // The window works on: a data command shows its subject, nothing more is said.
    dialogs.answers << ConformanceFile("grid_exact.cry");
    trigger("mmOpen");
    // The first Open already left an analysis in place, so the code is compared to show that this
    // one replaced it.
    QCOMPARE(QString::fromStdString(window.analysis()->Subject.Code), QStringLiteral("GRID_EXACT"));
    // The earlier message is still in the list, so a size of 1 means nothing was added.
    QCOMPARE(dialogs.errors.size(), 1);
  }
};

// Makes the application object and runs the private slots, each once per row of its _data
// function. The moc file is included because a Q_OBJECT class is defined in this source file.
QTEST_MAIN(FailureWordingTest)
#include "FailureWordingTest.moc"
