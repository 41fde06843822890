// Collecting a subject in the window, driven by the keyboard only: the New
// menu, the header form, a whole test on screen (fixed and shuffled order,
// Back), a whole grid typed and pasted, a correction of an opened file, the
// drafts; the saved file reads back as typed and its report is polvec-cli's.

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDate>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTextCursor>
#include <set>

#include "TestFiles.h"
#include "WindowFixture.h"
#include "app/collect/OnScreenTest.h"
#include "app/collect/RatingsGrid.h"
#include "app/collect/ScaleSheet.h"
#include "app/collect/SubjectCollection.h"
#include "app/collect/SubjectHeaderForm.h"
#include "model/DataFile.h"
#include "model/QuestionnaireTables.h"
#include "print/ReportDocument.h"
#include "report/ReportWriters.h"

namespace {

using Positions = std::array<std::array<int, 18>, 32>;  // [conceptNo-1][scale-1], 1..7 from the left

// The keying written out on its own: on these scales 7 is the second (right) pole.
const std::set<int> kSecondPoleScales = {1, 3, 6, 7, 9, 11, 13, 14, 17};
// A position counted from the left becomes the stored rating: position 2 stays 2 on scale 1, but
// becomes 8 - 2 = 6 on scale 2. The middle position 4 gives 4 on both kinds of scale, so a check
// made only with fours would not notice a wrong keying.
int KeyedRating(int scale, int position) { return kSecondPoleScales.count(scale) ? position : 8 - position; }

// The same seed gives the same matrix on each run, so a failure can be repeated. The upper bound
// of bounded() is exclusive, hence 8 for values from 1 to 7.
Positions SomePositions(quint32 seed) {
  QRandomGenerator random(seed);
  Positions p{};
  for (auto& row : p)
    for (int& v : row) v = random.bounded(1, 8);
  return p;
}

// Returns a name even when nothing has the focus, so that a failed QCOMPARE prints where the
// keyboard was instead of crashing on a null widget.
QString FocusName() {
  return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QStringLiteral("(none)");
}

// A window with its own SubjectCollection working on temporary folders for drafts and previous
// versions, so that one test cannot find what another left behind. Its helpers press keys where
// the focus is, which works only after the window concerned has become active; the tests therefore
// wait with active() before they type.
struct CollectFixture : WindowFixture {
  QTemporaryDir drafts;
  QTemporaryDir versions;
  SubjectCollection* collection;
  CollectFixture() {
    collection = new SubjectCollection(window.get(), &dialogs, drafts.path(), versions.path());
    QApplication::setActiveWindow(window.get());
  }
  // Built anew from the path on each call, apart from the folder object the collection uses, so
  // that tests look at the drafts from the outside.
  polvec::DraftFolder draftFolder() const { return polvec::DraftFolder(drafts.path().toStdString()); }

  // Presses a key where the keyboard focus is, as a user would.
  static void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    // With no focused widget the key goes to the active window. The QVERIFY below leaves only this
    // helper when it fails: the test is marked as failed, but the calling function runs on.
    QWidget* target = QApplication::focusWidget();
    if (!target) target = QApplication::activeWindow();
    QVERIFY(target);
    QTest::keyClick(target, static_cast<Qt::Key>(k), mods);
  }
  static void type(const QString& text) {
    // Letters beyond ASCII have no key code: sent as text, as an input method would.
    for (qsizetype i = 0; i < text.size(); ++i) {
      // A character outside the basic plane takes two QChars and has to be sent as one text. In
      // that case i moves one further here, and the loop's own ++i does the rest.
      const qsizetype n = text[i].isHighSurrogate() ? 2 : 1;
      const QString c = text.mid(i, n);
      i += n - 1;
      // The focused widget is looked up again for each character, so typing follows the focus if a
      // character moves it.
      if (c[0].unicode() < 0x80) {
        QTest::keyClicks(QApplication::focusWidget(), c);
      } else {
        // Key_unknown carries the text alone. Press and release are sent as a pair, as for a real
        // key.
        QTest::sendKeyEvent(QTest::Press, QApplication::focusWidget(), Qt::Key_unknown, c, Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, QApplication::focusWidget(), Qt::Key_unknown, c, Qt::NoModifier);
      }
    }
  }
  // Null as soon as the form is destroyed, not merely hidden. The tests wait for that with
  // QTRY_VERIFY(!form()), and test() and grid() below are used in the same way.
  SubjectHeaderForm* form() const { return window->findChild<SubjectHeaderForm*>(); }
  // The new window is where the keys go, as on a desktop.
  static bool active(QWidget* w) { return w && QTest::qWaitForWindowActive(w); }
  OnScreenTest* test() const { return window->findChild<OnScreenTest*>(); }
  RatingsGrid* grid() const { return window->findChild<RatingsGrid*>(); }

  // Ctrl+N or Ctrl+E on the main window, then the header form by keyboard.
  void startWith(Qt::Key command, const QString& code, bool shuffle = false) {
    // The main window must be active first, or the shortcut is not delivered. After the form has
    // opened, the focus is expected in the code field without any Tab; the typing below relies on
    // it.
    window->activateWindow();
    QVERIFY(active(window.get()));
    QTest::keyClick(window.get(), command, Qt::ControlModifier);
    QTRY_VERIFY(active(form()));
    QTRY_COMPARE(FocusName(), QStringLiteral("code"));
    type(code);
    key(Qt::Key_Tab);
    type(QStringLiteral("Сидоров Иван"));
    // The count of Tabs follows the form's tab order: from the name, one Tab reaches the date, six
    // more pass the three label/value pairs and the eighth lands on the check box. A field added
    // to the form changes this number, and the focus check below shows it.
    if (shuffle) {
      for (int i = 0; i < 8; ++i) key(Qt::Key_Tab);  // date, three label/value pairs
      QCOMPARE(FocusName(), QStringLiteral("shuffle"));
      key(Qt::Key_Space);
    }
    key(Qt::Key_Return);
    // The form has to be gone before the next window is waited for. Ctrl+N leads to the on-screen
    // test, any other command passed here is expected to lead to the grid.
    QTRY_VERIFY(!form());
    QVERIFY(active(command == Qt::Key_N ? static_cast<QWidget*>(test()) : grid()));
  }

  QString savedFile(const QString& name) const { return folder.path() + "/Data/" + name; }
};

// Reads the file through the model's own loader and not through the window, so the comparison is
// with what is on the disk and not with what the window still holds in memory.
polvec::RatingMatrix ReadBack(const QString& path, polvec::SubjectInfo* subject = nullptr) {
  polvec::SubjectInfo info;
  polvec::RatingMatrix ratings;
  polvec::ApplyDataFile(polvec::LoadDataFile(path.toStdString(), polvec::kDefaultDataFileKey), info, ratings);
  if (subject) *subject = info;
  return ratings;
}

// Returns the error text in place of the report when the program fails. The callers compare the
// result with the report shown, so the failure message then appears in the test's output.
QString CliReport(const QString& path, const QString& results) {
  QDir().mkpath(results);
  QProcess cli;
  cli.start(QStringLiteral(POLVEC_BIN_DIR "/polvec-cli"), {"analyze", path, "--format", "text", "--results", results});
  // waitForFinished is also false when the program could not be started or needed more than a
  // minute; the exit code is looked at only after it has finished.
  if (!cli.waitForFinished(60000) || cli.exitCode() != 0) return "polvec-cli failed: " + cli.readAllStandardError();
  return QString::fromUtf8(cli.readAllStandardOutput());
}

// Pixels of a field in the colour that marks the letters a data file cannot hold.
int MarkedPixels(QWidget* field) {
  // The field is drawn into an image and its pixels are compared exactly, so blended edges of
  // letters are not counted. The number depends on font and screen scale; callers should only tell
  // zero from more than zero.
  const QImage image = field->grab().toImage();
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == qRgb(0xff, 0xd5, 0x4f);
  return n;
}

// Replaces the whole content of the file. A failed or short write ends the whole run through
// qFatal, because the test that needs the file would otherwise fail for a misleading reason.
void WriteAll(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
    qFatal("cannot write %s", qPrintable(path));
}

// A test's draft as an earlier session left it, kept at `savedAt`.
void WriteDraft(const CollectFixture& f, const char* id, const char* code, const QString& name, const char* savedAt) {
  // The draft stands on page 1 with a single answer, so it is incomplete: 1 of 576. Header entry 1
  // is the code and entry 2 the name; the id becomes the file name, to which ".json" is added.
  polvec::SubjectDraft draft;
  draft.Header = SubjectHeaderForm::NewSubjectHeader();
  draft.Header[1] = code;
  draft.Header[2] = name.toStdString();
  draft.Order = polvec::FixedConceptOrder();
  draft.Page = 1;
  draft.Ratings.set(1, 1, 4);
  draft.SavedAt = savedAt;
  WriteAll(f.drafts.filePath(QString::fromLatin1(id) + ".json"),
           QByteArray::fromStdString(polvec::SerializeDraft(draft)));
}

// Counts the on-screen tests and the grids together, since only one subject may be open whichever
// way it is entered. A window that is closed but not yet deleted is hidden and adds 0.
int VisibleTests(const CollectFixture& f) {
  int n = 0;
  for (QWidget* w : f.window->findChildren<OnScreenTest*>()) n += w->isVisible();
  for (QWidget* w : f.window->findChildren<RatingsGrid*>()) n += w->isVisible();
  return n;
}

// Reads the report back out of the document on display and writes it as plain text, the form in
// which CliReport returns the same analysis.
QString ShownReport(const CollectFixture& f) {
  return QString::fromStdString(polvec::WritePlainReport(ReadReport(*f.report()->document())));
}

}  // namespace

// Qt Test runs the private slots as test functions, and a slot named with the ending _data
// supplies the rows for its namesake. The tests that need a window build a CollectFixture of their
// own, so they can run singly and in any order. Dialog answers are queued in f.dialogs before the
// key that raises the dialog.
class SubjectCollectionTest : public QObject {
  Q_OBJECT

 private slots:
  // Goes through three states of one window: empty, a file opened, and random ratings. Correcting
  // is offered only in the second, while entering a new subject is already possible in the empty
  // window.
  void newMenuAndEmptyWindowHint() {
    CollectFixture f;
    const QList<QAction*> bar = f.window->menuBar()->actions();
    QCOMPARE(ShownCaption(bar.value(0)->text()), QStringLiteral("New"));
    QCOMPARE(bar.value(1)->objectName(), QStringLiteral("mmOpen"));
    QCOMPARE(bar.value(2)->objectName(), QStringLiteral("mmRandom"));
    QCOMPARE(f.find("mmTestSubject")->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));
    QCOMPARE(f.find("mmEnterRatings")->shortcut(), QKeySequence(QStringLiteral("Ctrl+E")));
    QVERIFY(f.find("mmTestSubject")->isEnabled());
    QVERIFY(f.find("mmEnterRatings")->isEnabled());
    QVERIFY(!f.find("mmEditRatings")->isEnabled());
    auto* hint = f.find<QLabel>("emptyHint");
    QVERIFY(hint->isVisible());
    for (const char* key : {"Ctrl+N", "Ctrl+E", "Ctrl+O", "Ctrl+R"}) QVERIFY(hint->text().contains(key));
    QVERIFY(hint->text().contains(QDir::toNativeSeparators(f.window->appFolder() + "Data")));
    // The specified states are untouched by the addition.
    QVERIFY(!f.find<QMenu>("mmChart")->isEnabled());
    QVERIFY(!f.find("mmAnalys")->isEnabled());

    // Opening a file hides the hint and enables the correction command, which had been off in the
    // empty window.
    f.open(ConformanceFile("realistic_1.cry"));
    QVERIFY(!hint->isVisible());
    QVERIFY(f.find("mmEditRatings")->isEnabled());
    f.trigger("mmRandom");
    QVERIFY(!f.find("mmEditRatings")->isEnabled());  // random ratings have no file to correct
  }

  void headerFormRefusesWhatADataFileCannotHold() {
    CollectFixture f;
    QTest::keyClick(f.window.get(), Qt::Key_N, Qt::ControlModifier);
    QTRY_VERIFY(f.active(f.form()));
    auto* code = f.find<QLineEdit>("code");
    auto* ok = f.form()->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    QVERIFY(!ok->isEnabled());
    // Enter is tried as well as the button's state, because the key could reach the form by
    // another way than the disabled OK button.
    CollectFixture::key(Qt::Key_Return);  // no code yet: the form stays
    QVERIFY(f.form() && f.form()->isVisible());
    CollectFixture::type(QStringLiteral("ab€"));  // the euro sign is in Windows-1251
    QCOMPARE(code->text(), QStringLiteral("ab€"));
    // This letter is outside Windows-1251, so it never reaches the field: the text stays as it
    // was, and the message names both the letter and its code point.
    CollectFixture::type(QStringLiteral("ẞ"));
    QCOMPARE(code->text(), QStringLiteral("ab€"));
    auto* message = f.find<QLabel>("message");
    QVERIFY(message->isVisible());
    QVERIFY2(message->text().contains(QStringLiteral("\"ẞ\"")) && message->text().contains("U+1E9E"),
             qPrintable(message->text()));
    // The slash is accepted into the code, unlike the letter above, and only brings up a warning:
    // the data file can hold it, a file name cannot.
    CollectFixture::type(QStringLiteral("/1"));
    auto* warning = f.find<QLabel>("codeWarning");
    QVERIFY(warning->isVisible());
    QVERIFY(warning->text().contains(QStringLiteral("\"/\"")));
    // Escape abandons the entry; neither the form nor a test window may remain.
    CollectFixture::key(Qt::Key_Escape);
    QTRY_VERIFY(!f.form());
    QVERIFY(!f.test());
  }

  // Latin codes and names as users type them: saved and read back exactly, or
  // refused with the letters named and marked and their capitals one click away.
  void latinCodesInTheHeaderForm_data() {
    // The rows "petrov" and "ivanov01" also contain an "o" and are saved, while "sokolov" and
    // "morozov" are refused for it. So the refusal depends on the text as a whole and not on the
    // letter alone. A row with an empty third column expects the code to be saved exactly as
    // typed.
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("refused");  // the letter named, empty when saved
    QTest::newRow("ivanov01") << "ivanov01"
                              << "Ivanova Olga"
                              << "";
    QTest::newRow("petrov") << "petrov"
                            << ""
                            << "";
    QTest::newRow("subj07") << "subj07"
                            << "Test Subject"
                            << "";
    QTest::newRow("sokolov") << "sokolov"
                             << ""
                             << "o";
    QTest::newRow("morozov") << "morozov"
                             << "Морозов Олег"
                             << "o";
  }
  void latinCodesInTheHeaderForm() {
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(QString, refused);
    CollectFixture f;
    QTest::keyClick(f.window.get(), Qt::Key_E, Qt::ControlModifier);
    QTRY_VERIFY(f.active(f.form()));
    auto* codeField = f.find<QLineEdit>("code");
    CollectFixture::type(code);
    CollectFixture::key(Qt::Key_Tab);
    CollectFixture::type(name);
    QString saved = code;
    // Here the letters are accepted while typing and the refusal comes with Enter, which keeps the
    // form open. The marks, the message and the button with the capitals must all be there at that
    // moment.
    if (!refused.isEmpty()) {
      CollectFixture::key(Qt::Key_Return);
      QVERIFY(f.form());
      auto* message = f.find<QLabel>("message");
      QVERIFY(message->isVisible());
      // The message has to quote the whole code and, separately, the letter followed by its
      // character number, for instance "sokolov" and "o".
      QVERIFY2(
          message->text().contains("\"" + code + "\"") && message->text().contains("\"" + refused + "\" (character"),
          qPrintable(message->text()));
      QVERIFY(MarkedPixels(codeField) > 0);
      auto* capitals = f.find<QPushButton>("capitals");
      QVERIFY(capitals->isVisible());
      saved = code.toUpper();
      QVERIFY2(capitals->text().contains(saved), qPrintable(capitals->text()));
      // One click puts the capitals into the field, for instance SOKOLOV for sokolov, and must
      // take away both the message and the marks. From here on the test expects the capitals in
      // the file name, the file and the report.
      QTest::mouseClick(capitals, Qt::LeftButton);
      QCOMPARE(codeField->text(), saved);
      QVERIFY(!message->isVisible());
      QCOMPARE(MarkedPixels(codeField), 0);
    }
    CollectFixture::key(Qt::Key_Return);
    QTRY_VERIFY(!f.form());
    QVERIFY(f.active(f.grid()));
    QString block;
    // Fills all 32 rows of 18 cells in one paste. The last column holds 5 and the others 4, so the
    // check of rating (32, 18) further down shows that the final cell was reached and that the
    // columns did not shift.
    for (int r = 0; r < 32; ++r) block += QStringLiteral("4\t").repeated(17) + QStringLiteral("5\n");
    QApplication::clipboard()->setText(block);
    CollectFixture::key(Qt::Key_V, Qt::ControlModifier);
    // The file dialog's answer has to be queued before Ctrl+S, which raises the dialog.
    f.dialogs.answers << f.savedFile(saved + ".cry");
    CollectFixture::key(Qt::Key_S, Qt::ControlModifier);
    QTRY_VERIFY(!f.grid());
    QVERIFY2(f.dialogs.errors.isEmpty(), qPrintable(f.dialogs.errors.join('\n')));
    // The proposed name is made from the code as finally accepted, so after the click it is in
    // capitals too.
    QCOMPARE(f.dialogs.requests.last().proposedName, saved + ".cry");
    polvec::SubjectInfo subject;
    const polvec::RatingMatrix ratings = ReadBack(f.savedFile(saved + ".cry"), &subject);
    QCOMPARE(QString::fromStdString(subject.Code), saved);
    QCOMPARE(QString::fromStdString(subject.FullName), name);
    QCOMPARE(int(ratings.at(32, 18)), 5);
    // The report's first line repeats the header form: code, name, which is empty in some rows,
    // and today's date, which the test never typed.
    QVERIFY2(ShownReport(f).startsWith(QStringLiteral("Код: %1  ФИО: %2  Дата теста: %3")
                                           .arg(saved, name, QDate::currentDate().toString("dd.MM.yyyy"))),
             qPrintable(ShownReport(f).left(200)));
  }

  // File names turn some characters of a code into "_": the form says which.
  void codeWarningNamesWhatFileNamesChange_data() {
    // Only a dot at the start of the code is changed for the file name. Dots inside or at the end
    // bring no warning, and for ".." only the first one is named. When several characters are
    // affected, the warning lists them together.
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("warning");  // empty when none is shown
    QTest::newRow("dot inside") << "ivanov.01"
                                << "";
    QTest::newRow("dots inside and at the end") << "A.B."
                                                << "";
    QTest::newRow("leading dot") << ".ivanov"
                                 << "for the leading \".\"";
    QTest::newRow("dot, dot") << ".."
                              << "for the leading \".\"";
    QTest::newRow("slash") << "a/b"
                           << "for \"/\"";
    QTest::newRow("leading dot and colon") << ".a:b"
                                           << "for \":\" and for the leading \".\"";
  }
  void codeWarningNamesWhatFileNamesChange() {
    QFETCH(QString, code);
    QFETCH(QString, warning);
    // The form is built directly, without a main window, because the warning depends on the text
    // of the code field alone. Setting the text is enough; no key has to be pressed.
    SubjectHeaderForm form(SubjectHeaderForm::Purpose::Entry, SubjectHeaderForm::NewSubjectHeader(), "quibog");
    form.show();
    form.findChild<QLineEdit*>("code")->setText(code);
    auto* label = form.findChild<QLabel*>("codeWarning");
    QCOMPARE(label->isVisible(), !warning.isEmpty());
    // Only the end of the sentence is compared, so the wording before the list of characters may
    // change freely.
    if (!warning.isEmpty()) QVERIFY2(label->text().endsWith(warning + "."), qPrintable(label->text()));
  }

  void wholeTestByKeyboard_data() {
    QTest::addColumn<bool>("shuffle");
    QTest::newRow("concepts in order") << false;
    QTest::newRow("shuffled once for the subject") << true;
  }
  void wholeTestByKeyboard() {
    QFETCH(bool, shuffle);
    CollectFixture f;
    f.startWith(Qt::Key_N, QStringLiteral("KEY-01"), shuffle);
    OnScreenTest* test = f.test();
    QVERIFY(test);
    // The order is read from the draft and drives everything below: page n shows concept order[n -
    // 1]. With shuffling, a page number and a concept number are therefore different things.
    const std::array<int, 32> order = test->draft().Order;
    // A set drops repeated numbers, so a size of 32 means that no concept comes twice.
    QCOMPARE(std::set<int>(order.begin(), order.end()).size(), size_t(32));
    QCOMPARE(order == polvec::FixedConceptOrder(), !shuffle);
    // Page 0 is the instruction, pages 1 to 32 each hold a concept, and page 33 is the summary.
    QCOMPARE(test->page(), 0);
    CollectFixture::key(Qt::Key_Return);
    QCOMPARE(test->page(), 1);

    // Indexed by concept and not by page, so the answers land in the same rows of the file
    // whatever the order on screen. Each of the two data rows has its own seed.
    Positions positions = SomePositions(shuffle ? 11 : 12);
    auto* name = test->findChild<QLabel*>("conceptName");
    auto* counter = test->findChild<QLabel*>("counter");
    auto* next = test->findChild<QPushButton*>("next");
    for (int page = 1; page <= 32; ++page) {
      const int conceptNo = order[page - 1];
      QCOMPARE(test->page(), page);
      QCOMPARE(name->text(), QString::fromUtf8(polvec::ConceptNames[conceptNo - 1]));
      QCOMPARE(counter->text(), QStringLiteral("%1 / 32").arg(page));
      // No arrow key is sent between the digits: each digit must answer its row and move to the
      // next by itself. Next has to stay off before each of the 18 answers, and Enter is tried
      // with 17 given, the closest an incomplete page comes to passing.
      for (int k = 1; k <= 18; ++k) {
        QVERIFY(!next->isEnabled());
        if (k == 18) {
          CollectFixture::key(Qt::Key_Return);  // incomplete page: Enter does nothing
          QCOMPARE(test->page(), page);
        }
        // Qt's key codes for the digits follow one another, so adding the position 1 to 7 to Key_0
        // gives the right key.
        CollectFixture::key(Qt::Key_0 + positions[conceptNo - 1][k - 1]);
      }
      QVERIFY(next->isEnabled());
      CollectFixture::key(Qt::Key_Return);
      // Enter has just moved on to page 6, so Page Up returns to page 5. The Enter at the end of
      // this block leads to page 6 again, where the next turn of the loop expects to be.
      if (page == 5) {
        // Back shows the previous conceptNo with its answers; a change there is kept.
        CollectFixture::key(Qt::Key_PageUp);
        QCOMPARE(test->page(), 5);
        auto* sheet = test->findChild<ScaleSheet*>();
        for (int k = 1; k <= 18; ++k) QCOMPARE(sheet->positions()[k - 1], positions[conceptNo - 1][k - 1]);
        CollectFixture::key(Qt::Key_Right);  // first row: one step to the right
        // Right stops at the last position: 3 becomes 4, but 7 stays 7. The expected matrix is
        // changed as well, since the comparison with the saved file must see the corrected answer.
        const int moved = std::min(7, positions[conceptNo - 1][0] + 1);
        positions[conceptNo - 1][0] = moved;
        CollectFixture::key(Qt::Key_Return);
      }
    }
    QCOMPARE(test->page(), 33);
    // The total is 32 concepts by 18 scales, 576 answers.
    const QString summary = test->findChild<QLabel*>("summary")->text();
    QVERIFY2(summary.contains("KEY-01") && summary.contains(QStringLiteral("576 из 576")), qPrintable(summary));
    // Escape does not end the test.
    CollectFixture::key(Qt::Key_Escape);
    QVERIFY(f.test());
    QCOMPARE(f.draftFolder().list().size(), size_t(1));

    // Enter on the summary page saves, so the name for the file dialog is queued first.
    f.dialogs.answers << f.savedFile("KEY-01.cry");
    CollectFixture::key(Qt::Key_Return);
    QTRY_VERIFY(!f.test());
    QVERIFY2(f.dialogs.errors.isEmpty(), qPrintable(f.dialogs.errors.join('\n')));
    QCOMPARE(f.dialogs.requests.last().proposedName, QStringLiteral("KEY-01.cry"));
    QCOMPARE(f.dialogs.requests.last().folder, f.window->appFolder() + "Data");

    polvec::SubjectInfo subject;
    const polvec::RatingMatrix ratings = ReadBack(f.savedFile("KEY-01.cry"), &subject);
    // The test was answered by position, while the file holds ratings; KeyedRating turns one into
    // the other. Position 1 on scale 2, for example, must be read back as 7.
    for (int c = 1; c <= 32; ++c)
      for (int k = 1; k <= 18; ++k) QCOMPARE(int(ratings.at(c, k)), KeyedRating(k, positions[c - 1][k - 1]));
    QCOMPARE(subject.Code, std::string("KEY-01"));
    QCOMPARE(subject.FullName, std::string("Сидоров Иван"));
    QCOMPARE(QString::fromStdString(subject.TestDate), QDate::currentDate().toString("dd.MM.yyyy"));
    QCOMPARE(f.window->currentDataFile(), f.savedFile("KEY-01.cry"));
    // The window and the command-line program must give the same text for the same file.
    QCOMPARE(ShownReport(f), CliReport(f.savedFile("KEY-01.cry"), f.folder.path() + "/cli"));
    // Once the data file is written the draft has served its purpose and must be gone, or the next
    // start would offer a finished subject.
    QVERIFY(f.draftFolder().list().empty());
  }

  void closingTheTestAsksAndKeepsADraft() {
    CollectFixture f;
    f.startWith(Qt::Key_N, QStringLiteral("CLOSE-1"));
    CollectFixture::key(Qt::Key_Return);
    // Fills page 1 with the middle position; Enter moves on to page 2, where a single answer is
    // given. That is the point at which the draft must later resume.
    for (int k = 0; k < 18; ++k) CollectFixture::key(Qt::Key_4);
    CollectFixture::key(Qt::Key_Return);
    CollectFixture::key(Qt::Key_3);
    // A QPointer becomes null when the window is deleted, so it can still be asked after close(),
    // where a plain pointer would dangle.
    QPointer<OnScreenTest> test = f.test();
    // Closing the window: the first answer continues the test.
    test->close();
    QVERIFY(test);
    // No choice was queued for this close, and the window stayed. The question's default is answer
    // 2, to continue, so an inadvertent Enter does not end the subject's test.
    QCOMPARE(f.dialogs.questions.size(), 1);
    QCOMPARE(f.dialogs.questions[0].defaultAnswer, 2);
    f.dialogs.choices << 0;  // stop, keeping the draft
    test->close();
    // The window is deleted some time after close() returns, hence the waiting check.
    QTRY_VERIFY(!test);
    const auto drafts = f.draftFolder().list();
    QCOMPARE(drafts.size(), size_t(1));
    QCOMPARE(drafts[0].Draft.Page, 2);
    // The draft stores ratings and not positions. Scale 1 is keyed towards its right pole, so
    // position 3 is stored as 3.
    QCOMPARE(int(drafts[0].Draft.Ratings.at(2, 1)), KeyedRating(1, 3));

    // Quitting the program closes an open test only once its question is answered.
    f.startWith(Qt::Key_N, QStringLiteral("CLOSE-2"));
    f.dialogs.choices << 2;  // continue the test
    // The main window's close() returns false when the test's question is answered with
    // "continue"; the program and the test both stay open.
    QVERIFY(!f.window->close());
    QVERIFY(f.test() && f.test()->isVisible());
    f.dialogs.choices << 1;  // stop and discard
    QVERIFY(f.window->close());
    QTRY_VERIFY(!f.test());

    // The next start offers it; Resume (the default) opens the page where the subject stopped.
    CollectFixture g;
    // A second window plays the next start of the program. Its own collection is replaced by one
    // that looks into the first fixture's drafts folder, where CLOSE-1 was left; deleteLater
    // removes the old one when events are next processed.
    g.collection->deleteLater();
    g.collection = new SubjectCollection(g.window.get(), &g.dialogs, f.drafts.path(), g.versions.path());
    g.dialogs.choices << 0;
    g.collection->offerDrafts();
    QCOMPARE(g.dialogs.questions.size(), 1);
    QCOMPARE(g.dialogs.questions[0].answers.value(0), QStringLiteral("Resume"));
    QVERIFY(g.dialogs.questions[0].text.contains("CLOSE-1"));
    QVERIFY(g.active(g.test()));
    QCOMPARE(g.test()->page(), 2);
    // The sheet shows the position again, converted back from the stored rating. Rows count from
    // 0, so current row 1 is the second scale, the first one without an answer.
    QCOMPARE(g.test()->findChild<ScaleSheet*>()->positions()[0], 3);
    QCOMPARE(g.test()->findChild<ScaleSheet*>()->currentRow(), 1);
    g.dialogs.choices << 1;  // stop and discard
    g.test()->close();
    QTRY_VERIFY(!g.test());
    // Empty means two things: discarding the resumed test removed CLOSE-1, and CLOSE-2 left
    // nothing when it was discarded before.
    QVERIFY(f.draftFolder().list().empty());
  }

  void wholeGridByKeyboard() {
    CollectFixture f;
    f.startWith(Qt::Key_E, QStringLiteral("GRID-7"));
    RatingsGrid* grid = f.grid();
    QVERIFY(grid);
    QCOMPARE(QApplication::focusWidget(), grid->table());
    auto* save = grid->findChild<QPushButton*>("save");
    // In the grid a digit is the rating itself, so the comparison at the end uses these numbers
    // directly, without KeyedRating.
    const Positions typed = SomePositions(21);  // here the stored ratings themselves
    QString keys;
    for (const auto& row : typed)
      for (int v : row) keys += QString::number(v);
    // Refused keys in between change nothing and move nowhere.
    keys.insert(40, QStringLiteral("8a0 -"));
    QElapsedTimer clock;
    clock.start();
    for (const QChar c : keys) {
      // Checked before each of the 581 keys, 576 ratings and 5 refused ones, so Save must stay off
      // until the very last cell is filled.
      QVERIFY(!save->isEnabled());
      QTest::keyClick(grid->table(), c.toLatin1());
    }
    const qint64 ms = clock.elapsed();
    QVERIFY(save->isEnabled());
    // Each key is answered well within the tenth of a second a fast typist leaves.
    QVERIFY2(ms < keys.size() * 20, qPrintable(QStringLiteral("%1 ms for %2 keys").arg(ms).arg(keys.size())));
    // Backspace clears: Save goes off until the cell is typed again.
    grid->table()->setCurrentCell(3, 4);
    CollectFixture::key(Qt::Key_Backspace);
    QVERIFY(!save->isEnabled());
    QCOMPARE(grid->table()->item(3, 4)->text(), QString());
    QTest::keyClick(grid->table(), char('0' + typed[3][4]));
    f.dialogs.answers << f.savedFile("GRID-7.cry");
    CollectFixture::key(Qt::Key_S, Qt::ControlModifier);
    QTRY_VERIFY(!f.grid());
    QVERIFY2(f.dialogs.errors.isEmpty(), qPrintable(f.dialogs.errors.join('\n')));
    const polvec::RatingMatrix ratings = ReadBack(f.savedFile("GRID-7.cry"));
    for (int c = 1; c <= 32; ++c)
      for (int k = 1; k <= 18; ++k) QCOMPARE(int(ratings.at(c, k)), typed[c - 1][k - 1]);
    QCOMPARE(ShownReport(f), CliReport(f.savedFile("GRID-7.cry"), f.folder.path() + "/cli"));
    QVERIFY(f.draftFolder().list().empty());
  }

  void aCellTypedWithinTheSecondIsKeptWhenTheWindowGoes() {
    CollectFixture f;
    f.startWith(Qt::Key_E, QStringLiteral("LAST"));
    // The two digits follow each other at once, so the second falls within the second that the
    // draft waits between writes. The count of 1 below shows that it is not on the disk yet.
    QTest::keyClick(f.grid()->table(), '3');  // written at once
    QTest::keyClick(f.grid()->table(), '4');  // due a second after it
    QCOMPARE(f.draftFolder().list().at(0).Draft.answeredCount(), 1);
    // Deleted without close() and so without any question: the destructor itself has to write what
    // is still waiting.
    delete f.grid();
    const auto drafts = f.draftFolder().list();
    QCOMPARE(drafts.size(), size_t(1));
    QCOMPARE(drafts[0].Draft.answeredCount(), 2);
    QCOMPARE(int(drafts[0].Draft.Ratings.at(1, 2)), 4);
  }

  void pasteFillsFromTheCurrentCell_data() {
    // Row and column count from 0 and name the current cell. The error texts count from 1 and give
    // both the place in the block and, where there is one, the concept and scale it would go to.
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("block");
    QTest::addColumn<QString>("error");  // empty when the block is taken
    // A spreadsheet separates cells with tabs and ends the last line with a line break too; that
    // break must not count as a further, empty row.
    QTest::newRow("spreadsheet block") << 1 << 2 << "1\t2\t3\r\n4\t5\t6\r\n"
                                       << "";
    // Row 31 and column 16 leave room for exactly two values, in the last two cells of the grid.
    QTest::newRow("last cells") << 31 << 16 << "7 7"
                                << "";
    // The paste starts at concept 2, scale 3. The 9 stands one row down and one column to the
    // right in the block, which gives concept 3, scale 4.
    QTest::newRow("a 9") << 1 << 2 << "1;2;3\n4;9;6"
                         << "row 2, column 2 of the copied block (concept 3, scale 4)";
    // Columns 16 and 17 take the first two values; the third would need column 18, which is past
    // the edge.
    QTest::newRow("too wide") << 0 << 16 << "1 2 3"
                              << "row 1, column 3 of the block";
    // Rows 30 and 31 take the first two lines; the third line has no row left.
    QTest::newRow("too long") << 30 << 0 << "1\n2\n3"
                              << "row 3, column 1 of the block";
  }
  void pasteFillsFromTheCurrentCell() {
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, block);
    QFETCH(QString, error);
    CollectFixture f;
    f.startWith(Qt::Key_E, QStringLiteral("PASTE"));
    RatingsTable* table = f.grid()->table();
    // Fills the first cell before the paste. When the block is refused, the count must still be 1:
    // a faulty block is turned down as a whole, and its good values are not entered either.
    QTest::keyClick(table, '5');  // one cell typed before
    table->setCurrentCell(row, column);
    QApplication::clipboard()->setText(block);
    CollectFixture::key(Qt::Key_V, Qt::ControlModifier);
    const polvec::SubjectDraft& draft = f.grid()->draft();
    if (!error.isEmpty()) {
      QCOMPARE(f.dialogs.errors.size(), 1);
      QVERIFY2(f.dialogs.errors[0].contains(error), qPrintable(f.dialogs.errors[0] + " / " + error));
      QCOMPARE(draft.answeredCount(), 1);
      return;
    }
    QVERIFY(f.dialogs.errors.isEmpty());
    // trimmed() drops the line break at the end, which would otherwise give one more line with an
    // empty value in the expected data.
    const QStringList lines = block.trimmed().split(QRegularExpression("\\r?\\n"));
    for (int r = 0; r < lines.size(); ++r) {
      const QStringList values = lines[r].split(QRegularExpression("[\\t ;]"));
      for (int c = 0; c < values.size(); ++c) {
        // The matrix counts from 1 and the table from 0. Both are checked, since the draft and the
        // text in the cells are held separately.
        QCOMPARE(int(draft.Ratings.at(row + r + 1, column + c + 1)), values[c].toInt());
        QCOMPARE(table->item(row + r, column + c)->text(), values[c]);
      }
    }
    QCOMPARE(int(draft.Ratings.at(1, 1)), 5);
    // The draft holds the pasted block at once.
    QCOMPARE(f.draftFolder().list().at(0).Draft.answeredCount(), draft.answeredCount());
  }

  void blankFormForPaper() {
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // The pages can only be read back with this external tool, so without it the test is skipped
    // and not failed.
    if (pdftotext.isEmpty()) QSKIP("pdftotext (poppler-utils) is not installed");
    CollectFixture f;
    const QString path = f.folder.path() + "/Results/form.pdf";
    f.dialogs.answers << path;
    f.trigger("mmBlankForm");
    QVERIFY2(f.dialogs.errors.isEmpty(), qPrintable(f.dialogs.errors.join('\n')));
    QCOMPARE(f.dialogs.requests.last().defaultSuffix, QStringLiteral("pdf"));
    QVERIFY(f.window->statusBar()->currentMessage().endsWith(QDir::toNativeSeparators(path)));
    // The instruction, then one page per concept in the fixed order.
    for (int page : {2, 13, 33}) {
      const int conceptNo = page - 1;
      QProcess reader;
      // The same number for first and last page extracts one page only, and the final "-" sends
      // the text to standard output. The layout option keeps what is printed side by side on one
      // line, which the patterns below need.
      reader.start(pdftotext,
                   {"-layout", "-enc", "UTF-8", "-f", QString::number(page), "-l", QString::number(page), path, "-"});
      QVERIFY(reader.waitForFinished(30000));
      const QString text = QString::fromUtf8(reader.readAllStandardOutput());
      QVERIFY2(text.contains(QString::fromUtf8(polvec::ConceptNames[conceptNo - 1])), qPrintable(text));
      // Under the seven positions of each scale, from the left: the rating that
      // typing it into the grid stores, 7 next to the pole that 7 means.
      QStringList numbers;
      // Picks the lines that consist of seven digits from 1 to 7 and nothing else, so numbers in
      // other text are not taken. Simplified, they can be compared without regard to the spacing.
      for (const QString& line : text.split('\n'))
        if (QRegularExpression("^\\s*([1-7]\\s+){6}[1-7]\\s*$").match(line).hasMatch()) numbers << line.simplified();
      QCOMPARE(numbers.size(), 18);
      // This is KeyedRating printed out: on scale 2 the leftmost position is 8 - 1 = 7 and the
      // numbers fall to the right, on scale 1 they rise.
      for (int k = 1; k <= 18; ++k)
        QCOMPARE(numbers[k - 1],
                 kSecondPoleScales.count(k) ? QStringLiteral("1 2 3 4 5 6 7") : QStringLiteral("7 6 5 4 3 2 1"));
      for (int k = 1; k <= 18; ++k) {
        // The table holds the two poles of a scale next to each other: scale 1 at 0 and 1, scale
        // 18 at 34 and 35.
        const QString first = QString::fromUtf8(polvec::ScalePoles[2 * k - 2]);
        const QString second = QString::fromUtf8(polvec::ScalePoles[2 * k - 1]);
        QVERIFY2(QRegularExpression(first + "\\s+" + second).match(text).hasMatch(), qPrintable(first));
      }
    }
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {path});
    // The page count, one instruction and 32 concepts, is checked only where pdfinfo runs; its
    // absence does not fail the test.
    if (info.waitForFinished(30000) && info.exitCode() == 0)
      QVERIFY(QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression("Pages:\\s+33\\b")));
  }

  // Saved as a new file instead of replacing: the old road, which never takes the
  // corrected file's name or the one shown.
  void editRatingsSavedAsANewFile() {
    CollectFixture f;
    // An old file: some fields hold 0 or values above 7.
    const QString source = f.savedFile("old.cry");
    QVERIFY(QFile::copy(ConformanceFile("field_conversions.cry"), source));
    f.open(source);
    // Copied before the correction starts, because after saving the window shows the new file and
    // its ratings.
    const polvec::RatingMatrix before = f.window->analysis()->Ratings;
    f.trigger("mmEditRatings");
    QTRY_VERIFY(f.active(f.form()));
    QCOMPARE(f.find<QLineEdit>("code")->text(), QString::fromStdString(f.window->analysis()->Subject.Code));
    CollectFixture::key(Qt::Key_Return);
    QTRY_VERIFY(f.active(f.grid()));
    RatingsGrid* grid = f.grid();
    auto* save = grid->findChild<QPushButton*>("save");
    // The grid must take over the ratings as they are, including those out of range, so that the
    // user sees what is wrong instead of a value changed in silence.
    QVERIFY(grid->draft().Ratings == before);
    std::vector<std::pair<int, int>> bad;
    for (int c = 1; c <= 32; ++c)
      for (int k = 1; k <= 18; ++k)
        if (before.at(c, k) < 1 || before.at(c, k) > 7) bad.emplace_back(c - 1, k - 1);
    QVERIFY(!bad.empty());
    QVERIFY(!save->isEnabled());
    // Cells out of range are given a background of their own, and while there are any, Save stays
    // off.
    QVERIFY(grid->table()->item(bad[0].first, bad[0].second)->background() != QBrush());
    for (const auto& [r, c] : bad) {
      grid->table()->setCurrentCell(r, c);
      QTest::keyClick(grid->table(), '4');
    }
    QVERIFY(save->isEnabled());
    // A new file over the file it corrects: refused, the grid stays for another name.
    f.dialogs.choices << 1;  // save as a new file
    f.dialogs.answers << source;
    CollectFixture::key(Qt::Key_S, Qt::ControlModifier);
    QTRY_COMPARE(f.dialogs.errors.size(), 1);
    QVERIFY2(f.dialogs.errors.first().contains("data file shown"), qPrintable(f.dialogs.errors.first()));
    QVERIFY(f.grid());
    QVERIFY(ReadBack(source) == before);
    f.dialogs.choices << 1;
    f.dialogs.answers << f.savedFile("fixed.cry");
    CollectFixture::key(Qt::Key_S, Qt::ControlModifier);
    QTRY_VERIFY(!f.grid());
    // The proposal never names the opened file.
    QVERIFY(f.dialogs.requests.last().proposedName != QStringLiteral("old.cry"));
    const polvec::RatingMatrix after = ReadBack(f.savedFile("fixed.cry"));
    for (int c = 1; c <= 32; ++c)
      for (int k = 1; k <= 18; ++k) {
        const int was = before.at(c, k);
        // Ratings from 1 to 7 must come through unchanged; only the others now hold the 4 typed
        // over them.
        QCOMPARE(int(after.at(c, k)), was >= 1 && was <= 7 ? was : 4);
      }
    QVERIFY(ReadBack(source) == before);  // the old file is untouched
    QCOMPARE(f.window->currentDataFile(), f.savedFile("fixed.cry"));
    // Nothing was replaced, so no previous version may have been put aside.
    QVERIFY(QDir(f.versions.path()).isEmpty());
  }

  void correctionReplacesTheFileAndKeepsTheOldOne_data() {
    QTest::addColumn<QString>("change");      // what happens to the file while the grid is open
    QTest::addColumn<QList<int>>("answers");  // the questions' answers, in turn
    QTest::addColumn<bool>("replaced");
    QTest::addColumn<QString>("kept");  // the previous version: "first", "other" or none
    // Answers to the first question, numbered 0, 1 and 2 in this order. The second number in some
    // rows answers the question that follows when the file changed, was removed, or the report has
    // notes; its meaning depends on that question.
    enum { Replace, AsNew, Cancel };
    QTest::newRow("unchanged since opened") << "none" << QList<int>{Replace} << true << "first";
    QTest::newRow("opened through a link") << "link" << QList<int>{Replace} << true << "first";
    // What is kept is the content found on the disk at the moment of replacing, "other", and not
    // the one that was opened, since that is what would be lost.
    QTest::newRow("changed by another program, replaced anyway")
        << "rewritten" << QList<int>{Replace, 0} << true << "other";
    QTest::newRow("changed by another program, kept") << "rewritten" << QList<int>{Replace, 1} << false << "";
    // With the file gone there is nothing to keep as a previous version, but the corrected ratings
    // can still be saved under its name.
    QTest::newRow("removed since opened, saved again") << "removed" << QList<int>{Replace, 0} << true << "";
    QTest::newRow("cancelled") << "none" << QList<int>{Cancel} << false << "";
    QTest::newRow("annotated report kept") << "annotated" << QList<int>{Replace, 2} << false << "";
  }
  void correctionReplacesTheFileAndKeepsTheOldOne() {
    QFETCH(QString, change);
    QFETCH(QList<int>, answers);
    QFETCH(bool, replaced);
    QFETCH(QString, kept);
    CollectFixture f;
    const QString source = f.savedFile("kuznetsova_teacher.cry");
    // Through a link the file itself is replaced and the link stays.
    const QString file = change == "link" ? f.folder.path() + "/elsewhere.cry" : source;
    QVERIFY(QFile::copy(ConformanceFile("realistic_1.cry"), file));
    // The data file lies outside Data, and the link in Data carries the name that the window
    // opens.
    if (change == "link") QVERIFY(QFile::link(file, source));
    const QByteArray first = ReadFileBytes(file);
    f.open(source);
    const polvec::RatingMatrix before = f.window->analysis()->Ratings;
    f.trigger("mmEditRatings");
    QTRY_VERIFY(f.active(f.form()));
    CollectFixture::key(Qt::Key_Return);
    QTRY_VERIFY(f.active(f.grid()));
    QVERIFY2(f.grid()->windowTitle().contains(QStringLiteral("REALISTIC_1 Петров Петр Петрович")),
             qPrintable(f.grid()->windowTitle()));
    // Always a change, and always in range: 4 becomes 5, anything else becomes 4. The cell (2, 4)
    // below is concept 3, scale 5.
    const int corrected = before.at(3, 5) == 4 ? 5 : 4;
    f.grid()->table()->setCurrentCell(2, 4);
    QTest::keyClick(f.grid()->table(), char('0' + corrected));

    // All of this happens after the grid was opened and before Ctrl+S, so the collection must
    // notice it when saving.
    const QByteArray other = ReadFileBytes(ConformanceFile("all4.cry"));
    if (change == "rewritten") WriteAll(file, other);
    if (change == "removed") QVERIFY(QFile::remove(file));
    // Text added to the shown report would be lost when the corrected file's report takes its
    // place, so saving has to ask first.
    if (change == "annotated") QTextCursor(f.report()->document()).insertText("note");
    f.dialogs.choices = answers;
    const qsizetype fileDialogs = f.dialogs.requests.size();
    CollectFixture::key(Qt::Key_S, Qt::ControlModifier);
    // Exactly as many questions as answers: one too many would show a needless question, one too
    // few a missing warning.
    QCOMPARE(f.dialogs.questions.size(), answers.size());
    QVERIFY2(f.dialogs.questions[0].text.contains("kuznetsova_teacher.cry"), qPrintable(f.dialogs.questions[0].text));
    QCOMPARE(f.dialogs.requests.size(), fileDialogs);  // no file dialog: the file is the one opened
    QVERIFY2(f.dialogs.errors.isEmpty(), qPrintable(f.dialogs.errors.join('\n')));

    const QStringList versions = QDir(f.versions.path()).entryList({"*.cry"}, QDir::Files);
    QCOMPARE(versions.size(), kept.isEmpty() ? 0 : 1);
    if (!kept.isEmpty()) {
      // The version is named after the real file. Through the link that is "elsewhere" and not the
      // name shown in Data.
      QVERIFY2(versions[0].startsWith(QFileInfo(file).completeBaseName() + "-"), qPrintable(versions[0]));
      QCOMPARE(ReadFileBytes(QDir(f.versions.path()).filePath(versions[0])), kept == "first" ? first : other);
    }
    // Data holds the subject once.
    QCOMPARE(QDir(f.folder.path() + "/Data").entryList({"*.cry"}, QDir::Files | QDir::System),
             QStringList{"kuznetsova_teacher.cry"});
    if (!replaced) {
      QVERIFY(f.grid());
      // When the user declines, the file stays as it is on the disk at that time, with the other
      // program's content if it was rewritten, and the grid stays open with the correction.
      QCOMPARE(ReadFileBytes(file), change == "rewritten" ? other : first);
      return;
    }
    QTRY_VERIFY(!f.grid());
    // In the link row the link must still be a link, with the new content written to its target;
    // in the other rows no link may appear.
    QCOMPARE(QFileInfo(source).isSymLink(), change == "link");
    const polvec::RatingMatrix after = ReadBack(source);
    for (int c = 1; c <= 32; ++c)
      for (int k = 1; k <= 18; ++k) QCOMPARE(int(after.at(c, k)), c == 3 && k == 5 ? corrected : int(before.at(c, k)));
    QCOMPARE(f.window->currentDataFile(), source);
    QVERIFY(f.draftFolder().list().empty());
  }

  void previousVersionIsRestored() {
    CollectFixture f;
    // The command works without any versions too: it shows an empty list and no error.
    f.trigger("mmPreviousVersions");  // none yet
    QCOMPARE(f.dialogs.lists.size(), 1);
    QVERIFY(f.dialogs.lists[0].rows.isEmpty());
    const QString source = f.savedFile("orlov.cry");
    QVERIFY(QFile::copy(ConformanceFile("realistic_1.cry"), source));
    const QByteArray first = ReadFileBytes(source);
    f.open(source);
    f.trigger("mmEditRatings");
    QTRY_VERIFY(f.active(f.form()));
    CollectFixture::key(Qt::Key_Return);
    QTRY_VERIFY(f.active(f.grid()));
    // Typed into the cell that is current when the grid opens, the first one, and always different
    // from the rating there, so the file is sure to change.
    QTest::keyClick(f.grid()->table(), f.window->analysis()->Ratings.at(1, 1) == 4 ? '5' : '4');
    f.dialogs.choices << 0;
    CollectFixture::key(Qt::Key_S, Qt::ControlModifier);
    QTRY_VERIFY(!f.grid());
    const QByteArray corrected = ReadFileBytes(source);
    QVERIFY(corrected != first);

    // The first number is the button and the second the row, both from 0.
    f.dialogs.listChoices << ListChoice{0, 0};  // Restore the first row
    f.dialogs.choices << 0;                     // yes
    f.trigger("mmPreviousVersions");
    QCOMPARE(f.dialogs.lists.size(), 2);
    const ListChoiceRequest& list = f.dialogs.lists[1];
    QCOMPARE(list.rows.size(), 1);
    QCOMPARE(list.rows[0][0], QDir::toNativeSeparators(QFileInfo(source).absoluteFilePath()));
    QVERIFY2(list.rows[0][1].startsWith("REALISTIC_1"), qPrintable(list.rows[0][1]));
    QVERIFY2(f.dialogs.questions.last().text.contains("orlov.cry"), qPrintable(f.dialogs.questions.last().text));
    // Compared byte by byte: restoring brings back the very file and not a newly written one with
    // the same ratings.
    QCOMPARE(ReadFileBytes(source), first);
    // The corrected version is kept in its turn.
    QList<QByteArray> keptVersions;
    for (const QString& name : QDir(f.versions.path()).entryList({"*.cry"}, QDir::Files))
      keptVersions << ReadFileBytes(QDir(f.versions.path()).filePath(name));
    // The version put aside by the correction stays in the folder after it is restored, and the
    // corrected file joins it. A restore can therefore be undone in the same way.
    QCOMPARE(keptVersions.size(), 2);
    QVERIFY(keptVersions.contains(first) && keptVersions.contains(corrected));
    QCOMPARE(f.window->currentDataFile(), source);
    // The window must show the restored file without being told to open it again.
    QVERIFY(f.window->analysis()->Ratings == ReadBack(source));
    QCOMPARE(QDir(f.folder.path() + "/Data").entryList({"*.cry"}, QDir::Files), QStringList{"orlov.cry"});
  }

  void draftsAreOfferedOneAfterTheOther() {
    CollectFixture f;
    WriteDraft(f, "a", "ONE-1", QStringLiteral("Первый"), "2026-01-01T10:00:00");
    WriteDraft(f, "b", "TWO-2", QStringLiteral("Второй"), "2026-01-01T11:00:00");
    // Only one choice is queued, since the second draft must not be offered while the first is
    // open; the text merely mentions that one more is waiting.
    f.dialogs.choices << 0;  // Resume the first
    f.collection->offerDrafts();
    QCOMPARE(f.dialogs.questions.size(), 1);
    QVERIFY2(f.dialogs.questions[0].text.contains(QStringLiteral("ONE-1 Первый")),
             qPrintable(f.dialogs.questions[0].text));
    QVERIFY2(f.dialogs.questions[0].text.contains("waiting after this one: 1."),
             qPrintable(f.dialogs.questions[0].text));
    QVERIFY(f.active(f.test()));
    QCOMPARE(VisibleTests(f), 1);
    QVERIFY2(f.test()->windowTitle().contains(QStringLiteral("ONE-1 Первый")), qPrintable(f.test()->windowTitle()));

    // While it is open no other subject's window opens, by any command.
    for (const char* command : {"mmTestSubject", "mmEnterRatings", "mmResumeUnfinished"}) {
      f.trigger(command);
      QVERIFY(!f.form());
      QVERIFY(f.dialogs.lists.isEmpty());
    }
    QCOMPARE(f.dialogs.warnings.size(), 3);
    QVERIFY2(f.dialogs.warnings[0].contains("ONE-1"), qPrintable(f.dialogs.warnings[0]));
    // The rule holds below the menu as well: opening a test from code returns null while another
    // is open.
    QVERIFY(!f.collection->openTest(polvec::SubjectDraft{}, std::string()));
    QCOMPARE(VisibleTests(f), 1);

    // Closed, keeping its draft: the second draft is offered next.
    f.dialogs.choices << 0 << 0;  // keep the draft; resume the second
    f.test()->close();
    // Three questions so far: the offer of ONE-1, the one on closing it, and the offer of TWO-2,
    // which comes by itself after the window has gone.
    QTRY_COMPARE(f.dialogs.questions.size(), 3);
    QVERIFY(f.dialogs.questions[2].text.contains("TWO-2"));
    QTRY_VERIFY(f.test() && f.test()->isVisible() && f.test()->windowTitle().contains("TWO-2"));
    QCOMPARE(VisibleTests(f), 1);
    f.dialogs.choices << 0;  // keep the draft
    f.test()->close();
    QTRY_VERIFY(VisibleTests(f) == 0);
    // Gives a further offer the time to appear, so that the count below can show there was none.
    // ONE-1 still has its draft, but it has already been offered.
    QTest::qWait(20);
    QCOMPARE(f.dialogs.questions.size(), 4);  // each offered once since the start

    // New > Resume unfinished... lists both at any time and resumes the one chosen.
    f.dialogs.listChoices << ListChoice{0, 1};
    f.trigger("mmResumeUnfinished");
    QCOMPARE(f.dialogs.lists.size(), 1);
    const ListChoiceRequest& list = f.dialogs.lists[0];
    QCOMPARE(list.rows.size(), 2);
    QCOMPARE(list.rows[0][0], QStringLiteral("ONE-1 Первый"));
    QCOMPARE(list.rows[1][0], QStringLiteral("TWO-2 Второй"));
    // For the first row the button numbered 1 must be switched off; the row can still be resumed
    // with button 0.
    QVERIFY(list.offAnswers[0].contains(1));  // an incomplete draft is no data file yet
    QTRY_VERIFY(f.test() && f.test()->isVisible());
    QVERIFY(f.test()->windowTitle().contains("TWO-2"));
    // Resuming does not use up a draft: it stays on the disk while its test is open.
    QCOMPARE(f.draftFolder().list().size(), size_t(2));
  }

  // A draft that cannot be written (a full disk, a folder that cannot be made):
  // "keep the draft" leaves the window open, since it holds the only copy.
  void closingWithoutRoomForTheDraftKeepsTheWindow() {
    CollectFixture f;
    const QString blocked = f.drafts.filePath("file");
    // An ordinary file stands where a folder would be needed, so the drafts folder below it cannot
    // be created whatever rights the user has.
    WriteAll(blocked, "x");
    auto* collection = new SubjectCollection(f.window.get(), &f.dialogs, blocked + "/drafts", f.versions.path());
    polvec::SubjectDraft draft;
    draft.Header = SubjectHeaderForm::NewSubjectHeader();
    draft.Header[1] = "ROOM-1";
    draft.Order = polvec::FixedConceptOrder();
    QPointer<OnScreenTest> test = collection->openTest(draft, std::string());
    QVERIFY(f.active(test));
    QCOMPARE(f.dialogs.errors.size(), 1);  // said at once, by the first write
    CollectFixture::key(Qt::Key_Return);
    // Each of these answers calls for a draft that cannot be written. The error count of 2 below,
    // the first write and the close, shows that the subject is not interrupted again at every
    // answer.
    for (int k = 0; k < 18; ++k) CollectFixture::key(Qt::Key_4);
    f.dialogs.choices << 0;  // stop, keeping the draft
    test->close();
    // Closing must be refused although the user agreed to stop, because the draft it promised to
    // keep does not exist.
    QVERIFY(test && test->isVisible());
    QCOMPARE(f.dialogs.errors.size(), 2);
    QVERIFY2(f.dialogs.errors[1].contains("nothing is lost") && f.dialogs.errors[1].contains(blocked),
             qPrintable(f.dialogs.errors[1]));
    QCOMPARE(test->draft().answeredCount(), 18);
    // Discarding needs no draft, so this answer has to work even when nothing can be written;
    // otherwise the window could not be closed at all.
    f.dialogs.choices << 1;  // stop and discard: that closes
    test->close();
    QTRY_VERIFY(!test);
  }

  void unreadableDraftIsNamedAndKept_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("showFolder");
    polvec::SubjectDraft draft;
    draft.Order = polvec::FixedConceptOrder();
    // A valid draft in full; a third of it is a file whose beginning is right and whose end is
    // missing.
    const QByteArray whole = QByteArray::fromStdString(polvec::SerializeDraft(draft));
    QTest::newRow("cut short, folder shown") << whole.left(whole.size() / 3) << true;
    QTest::newRow("empty") << QByteArray() << false;
    // The size is given explicitly, since the bytes are all zero and no text length could be taken
    // from them.
    QTest::newRow("zero bytes of a lost write") << QByteArray(4096, '\0') << false;
  }
  void unreadableDraftIsNamedAndKept() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, showFolder);
    CollectFixture f;
    // A good draft next to the broken one shows that one unreadable file does not keep the others
    // from being offered.
    WriteDraft(f, "good", "GOOD-1", QString(), "2026-01-01T10:00:00");
    const QString broken = f.drafts.filePath("cut.json");
    WriteAll(broken, bytes);
    // Answer 0 opens the drafts folder for the user and answer 1 goes on without it; either way
    // the good draft is offered next.
    f.dialogs.choices << (showFolder ? 0 : 1);
    f.collection->offerDrafts();
    QCOMPARE(f.dialogs.questions.size(), 2);  // the unreadable one, then the good one
    const ChoiceRequest& said = f.dialogs.questions[0];
    QVERIFY2(said.text.contains("cut.json") && said.text.contains(f.drafts.path()), qPrintable(said.text));
    QCOMPARE(f.dialogs.foldersShown, showFolder ? QStringList{f.drafts.path()} : QStringList());
    QVERIFY(f.dialogs.questions[1].text.contains("GOOD-1"));
    // The broken file must stay as it was, since something may still be recovered from it by hand.
    // It is compared again after the list was shown, as that reads the folder a second time.
    QCOMPARE(ReadFileBytes(broken), bytes);
    f.trigger("mmResumeUnfinished");
    QCOMPARE(f.dialogs.lists.size(), 1);
    // The broken draft gets no row, because there is nothing to resume, but the list's text still
    // mentions it.
    QCOMPARE(f.dialogs.lists[0].rows.size(), 1);
    QVERIFY2(f.dialogs.lists[0].text.contains("could not be read"), qPrintable(f.dialogs.lists[0].text));
    QCOMPARE(ReadFileBytes(broken), bytes);
  }
};

QTEST_MAIN(SubjectCollectionTest)
#include "SubjectCollectionTest.moc"
