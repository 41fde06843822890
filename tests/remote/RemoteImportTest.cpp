// Taking an answer back: its invitation must be one this Polvec sent, not
// withdrawn and not yet imported; the data file's header comes from the list,
// never from the page.

#include <QTemporaryDir>
#include <QTest>

#include "AnswerSealer.h"
#include "model/InputError.h"
#include "remote/AnswerText.h"
#include "remote/InvitationList.h"
#include "remote/PsychologistKey.h"
#include "remote/RemoteImport.h"

using namespace polvec;
using namespace polvec::remote;

// Calls ReceiveAnswer directly, with a key, a list and an answer made afresh for each row, so no
// row depends on another.
class RemoteImportTest : public QObject {
  Q_OBJECT
 private slots:
  // An empty "said" marks the row whose answer must be taken; the others hold a piece of the
  // refusal.
  void answerChecked_data() {
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("said");
    QTest::newRow("sent") << "sent"
                          << "";
    QTest::newRow("never sent") << "unknown"
                                << "never sent";
    QTest::newRow("withdrawn") << "withdrawn"
                               << "(code KB07), which was withdrawn";
    QTest::newRow("already imported") << "imported"
                                      << "(code KB07) was already imported";
  }
  void answerChecked() {
    QFETCH(QString, state);
    QFETCH(QString, said);
    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    // Creates the key in the folder. ReceiveAnswer is later given only the folder, so the answer
    // must be sealed for this very key.
    const PsychologistKey key = PsychologistKey::LoadOrCreate(folder);
    const std::string rawId = RandomBytes(kInvitationIdBytes);
    InvitationList list = InvitationList::Load(folder);
    Invitation invitation;
    invitation.Id = HexId(rawId);
    invitation.Header = {"01.01.2026", "KB07", "Иванова Мария", "Отдел", "Продажи", "", "", "", ""};
    if (state == "withdrawn") invitation.InvitationState = Invitation::State::Withdrawn;
    if (state == "imported") invitation.InvitationState = Invitation::State::Imported;
    // For "unknown" the saved list is empty, though the answer itself is sealed correctly.
    if (state != "unknown") list.add(invitation);
    list.save();
    // Read back from disk, so the state and header must survive saving.
    InvitationList reread = InvitationList::Load(folder);

    AnswerContent answer;
    for (int n = 1; n <= kConceptCount; ++n)
      for (int k = 1; k <= kScaleCount; ++k) answer.Ratings.set(n, k, static_cast<uint8_t>((n + k) % 7 + 1));
    answer.Started = 1798200000;
    answer.Finished = 1798203600;
    const std::string text = AnswerToText(test::SealAnswer(answer, key.publicKey(), rawId));
    if (!said.isEmpty()) {
      try {
        ReceiveAnswer(text, folder, reread);
        QFAIL("the answer was taken");
      } catch (const InputError& e) {
        const QString message = QString::fromStdString(e.what());
        // Each refusal must also name the id in hex, so that the user can find the invitation.
        QVERIFY2(message.contains(said) && message.contains(QString::fromStdString(invitation.Id)), e.what());
      }
      return;
    }
    const ReceivedAnswer received = ReceiveAnswer(text, folder, reread);
    // The date is that of the finished test, not the one stored with the invitation.
    QCOMPARE(received.Content.Header[0], TestDate(answer.Finished));
    for (size_t line = 1; line < kHeaderLineCount; ++line)
      QCOMPARE(received.Content.Header[line], invitation.Header[line]);
    // (32 + 18) % 7 + 1 is 50 % 7 + 1 = 2.
    QCOMPARE(received.Content.Ratings.at(32, 18), uint8_t{(32 + 18) % 7 + 1});
    // Once imported, the same answer is refused as a replay.
    MarkImported(reread, invitation.Id, "/data/KB07.cry");
    InvitationList after = InvitationList::Load(folder);
    QCOMPARE(after.find(invitation.Id)->InvitationState, Invitation::State::Imported);
    QVERIFY_THROWS_EXCEPTION(InputError, ReceiveAnswer(text, folder, after));
  }
};

QTEST_GUILESS_MAIN(RemoteImportTest)
#include "RemoteImportTest.moc"
