// New > Invite to test remotely... and Open answers...: the header form, the
// page saved where the user says (without the full name), and the sealed answer
// taken back as a data file in Data, opened at once; the same answer a second
// time only asks, and nothing is saved unless the user says so.

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include "AnswerSealer.h"
#include "WindowFixture.h"
#include "app/collect/SubjectCollection.h"
#include "app/collect/SubjectHeaderForm.h"
#include "model/DataFile.h"
#include "remote/AnswerText.h"
#include "remote/InvitationList.h"

using namespace polvec;

// Walks one invitation through its whole life in a single test, since each step needs what the one
// before left behind. The test plays the subject's part itself: it reads the key and id from the
// saved page and seals an answer with them.
class RemoteMenuTest : public QObject {
  Q_OBJECT
 private slots:
  void invitationAnsweredAndImported() {
    QTemporaryDir home;
    // Set before the window is built, so the key and the list of invitations land in a temporary
    // folder and not in the user's own data.
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
    WindowFixture f;
    QTemporaryDir drafts, versions;
    // No pointer is kept, as the test reaches the collection only through the menu items.
    new SubjectCollection(f.window.get(), &f.dialogs, drafts.path(), versions.path());
    QApplication::setActiveWindow(f.window.get());
    const QList<QAction*> items = f.find<QMenu>("mmNew")->actions();
    // Counted from the end, so entries added higher up in the menu don't disturb the check.
    QCOMPARE(items.value(items.size() - 3)->objectName(), QStringLiteral("mmInviteRemotely"));
    QCOMPARE(items.value(items.size() - 2)->objectName(), QStringLiteral("mmOpenAnswers"));
    QCOMPARE(items.last()->objectName(), QStringLiteral("mmInvitations"));

    const QString page = home.filePath(QStringLiteral("RM01.html"));
    f.dialogs.answers << page;
    f.trigger("mmInviteRemotely");
    SubjectHeaderForm* form = nullptr;
    // The inner parentheses keep the assignment one expression for the macro, which repeats it
    // until the form exists.
    QTRY_VERIFY((form = f.window->findChild<SubjectHeaderForm*>()));
    QTRY_VERIFY(QTest::qWaitForWindowActive(form));
    // Keys go to whatever has the focus, so this also checks the form's order: code first, Tab to
    // the full name, Return to accept.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("RM01"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Smirnov Oleg"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_VERIFY(QFile::exists(page));
    QCOMPARE(f.dialogs.requests.last().proposedName, QStringLiteral("RM01.html"));
    QFile file(page);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    QVERIFY(!html.contains(QStringLiteral("Smirnov")));
    // The lazy match stops at the first closing tag. A dot does not match a line break, so the
    // JSON has to stand on one line.
    const auto block = QRegularExpression(QStringLiteral("id=\"invitation\">(.*?)</script>")).match(html);
    const QJsonObject data = QJsonDocument::fromJson(block.captured(1).toUtf8()).object();
    // The page carries the key as Base64url and the id as hex; both are turned back into raw bytes
    // for sealing.
    const QByteArray point =
        QByteArray::fromBase64(data.value(QStringLiteral("key")).toString().toLatin1(), QByteArray::Base64UrlEncoding);
    const QByteArray id = QByteArray::fromHex(data.value(QStringLiteral("id")).toString().toLatin1());

    remote::AnswerContent answer;
    // Fills the matrix with values from 1 to 7: n = 2, k = 3 gives 6 % 7 + 1 = 7, and n = 7 gives
    // 1 throughout.
    for (int n = 1; n <= kConceptCount; ++n)
      for (int k = 1; k <= kScaleCount; ++k) answer.Ratings.set(n, k, static_cast<uint8_t>((n * k) % 7 + 1));
    answer.Started = 1798200000;
    answer.Finished = 1798202000;
    const QString answerFile = home.filePath(QStringLiteral("RM01.answers"));
    QFile out(answerFile);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(QByteArray::fromStdString(
        remote::AnswerToText(remote::test::SealAnswer(answer, point.toStdString(), id.toStdString()))));
    out.close();

    const QString saved = f.folder.filePath(QStringLiteral("Data/RM01.cry"));
    // Used up in order: the dialog that opens the answer file takes the first path, the save
    // dialog the second.
    f.dialogs.answers << answerFile << saved;
    f.dialogs.answerEntries << AnswerEntry{AnswerEntry::Source::File, {}};
    f.trigger("mmOpenAnswers");
    QVERIFY2(f.dialogs.errors.isEmpty(), qPrintable(f.dialogs.errors.join('\n')));
    QCOMPARE(f.dialogs.requests.last().proposedName, QStringLiteral("RM01.cry"));
    QCOMPARE(f.window->currentDataFile(), saved);
    SubjectInfo subject;
    RatingMatrix ratings;
    ApplyDataFile(LoadDataFile(saved.toStdString(), kDefaultDataFileKey), subject, ratings);
    // The page did not hold the name, so it can only have come from the invitation kept on this
    // side.
    QCOMPARE(subject.FullName, std::string("Smirnov Oleg"));
    for (int n = 1; n <= kConceptCount; ++n)
      for (int k = 1; k <= kScaleCount; ++k) QCOMPARE(ratings.at(n, k), answer.Ratings.at(n, k));

    const QString again = f.folder.filePath(QStringLiteral("Data/RM01 again.cry"));
    // The same answer again is only a question, and no file unless the user says so.
    f.dialogs.answers << answerFile << again;
    f.dialogs.answerEntries << AnswerEntry{AnswerEntry::Source::File, {}};
    // No choice is queued for the question, so it is closed without consent and the second path
    // must stay unused.
    f.trigger("mmOpenAnswers");
    QVERIFY(f.dialogs.errors.isEmpty());
    QVERIFY(f.dialogs.questions.last().text.contains(QStringLiteral("already imported")));
    QVERIFY(!QFile::exists(again));
  }
};

QTEST_MAIN(RemoteMenuTest)
#include "RemoteMenuTest.moc"
