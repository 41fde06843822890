// A subject's answers survive the death of the program mid-test: a child runs
// the test on screen by keyboard, answers five pages and part of the sixth, and
// is killed with SIGKILL (no clean-up of any kind). The next start offers the
// draft; Resume opens the sixth page with its answers, and the finished test
// saves the ratings of all pages.

#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTest>
#include <algorithm>
#include <csignal>
#include <set>

#include "ChildProcess.h"
#include "WindowFixture.h"
#include "app/collect/OnScreenTest.h"
#include "app/collect/ScaleSheet.h"
#include "app/collect/SubjectCollection.h"
#include "model/DataFile.h"

using namespace polvec::testing;

namespace {

constexpr int kPagesBeforeKill = 5;
constexpr int kRowsOnTheLastPage = 3;

// The position chosen on concept page p, row k (1-based), from the left.
int PositionOn(int page, int k) { return (page * 5 + k * 3) % 7 + 1; }
// The keying written out on its own: on these scales 7 is the right pole.
int Keyed(int k, int position) {
  static const std::set<int> second = {1, 3, 6, 7, 9, 11, 13, 14, 17};
  return second.count(k) ? position : 8 - position;
}

void Press(int key) { QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key)); }

// The child: a window in `appFolder`, drafts in `draftFolder`; never returns.
[[noreturn]] void RunChildAndDie(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString appFolder = QString::fromLocal8Bit(argv[2]);
  ScriptedDialogs dialogs;
  MainWindow window(appFolder, &dialogs);
  window.show();
  auto* collection = new SubjectCollection(&window, &dialogs, QString::fromLocal8Bit(argv[3]),
                                           QString::fromLocal8Bit(argv[3]) + QStringLiteral("/versions"));
  polvec::SubjectDraft draft;
  draft.Header = SubjectHeaderForm::NewSubjectHeader();
  draft.Header[1] = "KILL-1";
  draft.Order = polvec::FixedConceptOrder();
  std::reverse(draft.Order.begin(), draft.Order.end());  // an order other than the file's
  OnScreenTest* test = collection->openTest(draft, std::string());
  if (!QTest::qWaitForWindowActive(test)) _exit(3);
  Press(Qt::Key_Return);
  for (int page = 1; page <= kPagesBeforeKill; ++page) {
    for (int k = 1; k <= 18; ++k) Press(Qt::Key_0 + PositionOn(page, k));
    Press(Qt::Key_Return);
  }
  for (int k = 1; k <= kRowsOnTheLastPage; ++k) Press(Qt::Key_0 + PositionOn(kPagesBeforeKill + 1, k));
  // A row's answer is written within a second of the last write.
  QTest::qWait(1300);
  if (test->page() != kPagesBeforeKill + 1) _exit(4);
  kill(getpid(), SIGKILL);
  _exit(5);
}

}  // namespace

class WindowDraftKillTest : public QObject {
  Q_OBJECT

 private slots:
  void draftSurvivesSigkill() {
    QTemporaryDir drafts;
    WindowFixture f;
    const ChildResult child = RunChild({QCoreApplication::applicationFilePath().toStdString(), "--child",
                                        f.folder.path().toStdString(), drafts.path().toStdString()},
                                       ChildOptions{});
    QVERIFY2(child.signal == SIGKILL, child.describe().c_str());
    // Nothing half-written beside the draft.
    QCOMPARE(QDir(drafts.path()).entryList(QDir::Files).size(), 1);

    auto* collection = new SubjectCollection(f.window.get(), &f.dialogs, drafts.path(), drafts.path() + "/versions");
    f.dialogs.choices << 0;  // Resume, the default answer
    collection->offerDrafts();
    QCOMPARE(f.dialogs.questions.size(), 1);
    QCOMPARE(f.dialogs.questions[0].defaultAnswer, 0);
    QVERIFY(f.dialogs.questions[0].text.contains(
        QStringLiteral("%1 of 576").arg(kPagesBeforeKill * 18 + kRowsOnTheLastPage)));
    OnScreenTest* test = f.window->findChild<OnScreenTest*>();
    QVERIFY(test && QTest::qWaitForWindowActive(test));
    QCOMPARE(test->page(), kPagesBeforeKill + 1);
    const auto* sheet = test->findChild<ScaleSheet*>();
    for (int k = 1; k <= 18; ++k)
      QCOMPARE(sheet->positions()[k - 1], k <= kRowsOnTheLastPage ? PositionOn(kPagesBeforeKill + 1, k) : 0);
    QCOMPARE(sheet->currentRow(), kRowsOnTheLastPage);

    // The subject goes on where it stopped and finishes.
    for (int k = kRowsOnTheLastPage + 1; k <= 18; ++k) Press(Qt::Key_0 + PositionOn(kPagesBeforeKill + 1, k));
    Press(Qt::Key_Return);
    for (int page = kPagesBeforeKill + 2; page <= 32; ++page) {
      for (int k = 1; k <= 18; ++k) Press(Qt::Key_0 + PositionOn(page, k));
      Press(Qt::Key_Return);
    }
    const QString saved = f.folder.path() + "/Data/KILL-1.cry";
    f.dialogs.answers << saved;
    Press(Qt::Key_Return);
    QTRY_VERIFY(!f.window->findChild<OnScreenTest*>());
    QVERIFY2(f.dialogs.errors.isEmpty(), qPrintable(f.dialogs.errors.join('\n')));

    polvec::SubjectInfo subject;
    polvec::RatingMatrix ratings;
    polvec::ApplyDataFile(polvec::LoadDataFile(saved.toStdString(), polvec::kDefaultDataFileKey), subject, ratings);
    QCOMPARE(subject.Code, std::string("KILL-1"));
    // Page p showed concept 33 - p; the file keeps concept order.
    for (int page = 1; page <= 32; ++page)
      for (int k = 1; k <= 18; ++k) QCOMPARE(int(ratings.at(33 - page, k)), Keyed(k, PositionOn(page, k)));
    QVERIFY(QDir(drafts.path()).entryList(QDir::Files).isEmpty());
  }
};

int main(int argc, char** argv) {
  if (argc >= 4 && std::string(argv[1]) == "--child") RunChildAndDie(argc, argv);
  QApplication app(argc, argv);
  WindowDraftKillTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "WindowDraftKillTest.moc"
