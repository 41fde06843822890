// The answers taken back in the window, by every road: pasted in Open
// answers..., dropped as a file on the window, and again after an import (only
// when the user says so, as a new file). Every hostile answer is refused with
// one message and nothing written; New > Invitations... shows each
// invitation's state and withdraws one, whose answer is then refused.

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

#include "AnswerSealer.h"
#include "HostileAnswers.h"
#include "TestFiles.h"
#include "WindowFixture.h"
#include "app/collect/SubjectCollection.h"
#include "model/DataFile.h"
#include "model/DataFileLayout.h"
#include "remote/AnswerText.h"
#include "remote/InvitationList.h"
#include "remote/PsychologistKey.h"
#include "remote/RemoteImport.h"
#include "remote/RemoteInvite.h"

using namespace polvec;
using namespace polvec::remote;

namespace {

// An invitation in the list of $XDG_DATA_HOME, as New > Invite... makes it.
Invitation Invite(const std::string& code, const std::string& name) {
  std::array<std::string, kHeaderLineCount> header{"25.12.2026", code, name, "Отдел", "Снабжение", "", "", "", ""};
  return SendInvitation(DefaultRemoteFolder(), header, false, [](const std::string&) {});
}

AnswerContent Sample(int seed) {
  AnswerContent answer;
  for (int n = 1; n <= kConceptCount; ++n)
    for (int k = 1; k <= kScaleCount; ++k) answer.Ratings.set(n, k, static_cast<uint8_t>((seed * n + k) % 7 + 1));
  answer.Started = 1798200000;
  answer.Finished = 1798201900;
  return answer;
}

std::string Sealed(const Invitation& invitation, int seed = 1) {
  return test::SealAnswer(Sample(seed), PsychologistKey::LoadOrCreate(DefaultRemoteFolder()).publicKey(),
                          QByteArray::fromHex(QByteArray::fromStdString(invitation.Id)).toStdString());
}

QByteArray ListBytes() {
  QFile list(QFile::decodeName(QByteArray::fromStdString((DefaultRemoteFolder() / "invitations.json").string())));
  return list.open(QIODevice::ReadOnly) ? list.readAll() : QByteArray();
}

Invitation::State StateOf(const std::string& id) {
  InvitationList list = InvitationList::Load(DefaultRemoteFolder());
  return list.find(id)->InvitationState;
}

AnswerEntry Pasted(const std::string& text) {
  return {AnswerEntry::Source::Pasted, QString::fromUtf8(text.data(), qsizetype(text.size()))};
}

}  // namespace

class RemoteAnswersTest : public QObject {
  Q_OBJECT
 private:
  QTemporaryDir home_;
  std::unique_ptr<WindowFixture> f_;
  SubjectCollection* collection_ = nullptr;
  QTemporaryDir drafts_, versions_;
  Invitation open_, other_, withdrawn_, imported_;

  void paste(const std::string& text) {
    f_->dialogs.answerEntries << Pasted(text);
    f_->trigger("mmOpenAnswers");
  }
  void resetDialogs() {
    f_->dialogs.errors.clear();
    f_->dialogs.questions.clear();
    f_->dialogs.requests.clear();
    f_->dialogs.lists.clear();
  }

 private slots:
  void initTestCase() {
    qputenv("XDG_DATA_HOME", home_.path().toLocal8Bit());
    f_ = std::make_unique<WindowFixture>();
    collection_ = new SubjectCollection(f_->window.get(), &f_->dialogs, drafts_.path(), versions_.path());
    open_ = Invite("RA01", "Лебедева Ольга");
    other_ = Invite("RA02", "Гусев Илья");
    withdrawn_ = Invite("RA03", "Фомин Артём");
    imported_ = Invite("RA04", "Белова Нина");
    InvitationList list = InvitationList::Load(DefaultRemoteFolder());
    WithdrawInvitation(list, withdrawn_.Id);
    MarkImported(list, imported_.Id, (f_->dataFolder + QStringLiteral("/RA04.cry")).toStdString());
  }
  void init() { resetDialogs(); }

  void hostileAnswerRefused_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("said");
    for (const test::HostileAnswer& hostile :
         test::HostileAnswers(Sealed(open_), QByteArray::fromHex(QByteArray::fromStdString(other_.Id)).toStdString())) {
      QTest::newRow(hostile.name.c_str())
          << QByteArray::fromStdString(hostile.text) << QString::fromStdString(hostile.said);
    }
    QTest::newRow("withdrawn invitation")
        << QByteArray::fromStdString(AnswerToText(Sealed(withdrawn_)))
        << QString::fromStdString(withdrawn_.Id + " (code RA03), which was withdrawn");
    // A replay only asks; closing the question writes nothing.
    QTest::newRow("replayed") << QByteArray::fromStdString(AnswerToText(Sealed(imported_)))
                              << QString::fromStdString(imported_.Id + " (code RA04) was already imported");
  }
  void hostileAnswerRefused() {
    QFETCH(QByteArray, text);
    QFETCH(QString, said);
    const QStringList data = FolderListing(f_->dataFolder);
    const QByteArray list = ListBytes();
    paste(text.toStdString());
    QStringList shown = f_->dialogs.errors;
    for (const ChoiceRequest& question : f_->dialogs.questions) shown << question.text;
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown.first().contains(said), qPrintable(shown.first()));
    QVERIFY(f_->dialogs.requests.isEmpty());  // no save dialog
    QCOMPARE(FolderListing(f_->dataFolder), data);
    QCOMPARE(ListBytes(), list);
    QVERIFY(f_->window->currentDataFile().isEmpty());
  }

  // A pasted block becomes a data file; the same block again asks, proposes a
  // new name, never lets the earlier file be replaced, and saves a second file.
  void pastedAnswerImportedThenAgain() {
    const std::string text = AnswerToText(Sealed(open_, 3));
    const QString first = f_->dataFolder + QStringLiteral("/RA01.cry");
    f_->dialogs.answers << first;
    paste(text);
    QVERIFY2(f_->dialogs.errors.isEmpty(), qPrintable(f_->dialogs.errors.join('\n')));
    QCOMPARE(f_->window->currentDataFile(), first);
    SubjectInfo subject;
    RatingMatrix ratings;
    ApplyDataFile(LoadDataFile(first.toStdString(), kDefaultDataFileKey), subject, ratings);
    QCOMPARE(subject.FullName, std::string("Лебедева Ольга"));
    QCOMPARE(ShownHeaderTexts(subject)[4], std::string("Снабжение"));
    for (int n = 1; n <= kConceptCount; ++n)
      for (int k = 1; k <= kScaleCount; ++k) QCOMPARE(ratings.at(n, k), Sample(3).Ratings.at(n, k));
    QCOMPARE(StateOf(open_.Id), Invitation::State::Imported);
    const QByteArray firstBytes = ReadFileBytes(first);

    // Declined: nothing.
    resetDialogs();
    paste(text);
    QCOMPARE(f_->dialogs.questions.size(), 1);
    QVERIFY(f_->dialogs.requests.isEmpty());
    // Accepted, but aimed at the earlier file: refused, that file unchanged.
    resetDialogs();
    f_->dialogs.choices << 0;
    f_->dialogs.answers << first;
    paste(text);
    QCOMPARE(f_->dialogs.requests.last().proposedName, QStringLiteral("RA01 (2).cry"));
    QCOMPARE(f_->dialogs.errors.size(), 1);
    QVERIFY2(f_->dialogs.errors.first().contains(QStringLiteral("earlier import")),
             qPrintable(f_->dialogs.errors.first()));
    QCOMPARE(ReadFileBytes(first), firstBytes);
    // Accepted with a new name: a second file, the list pointing at it.
    resetDialogs();
    const QString second = f_->dataFolder + QStringLiteral("/RA01 (2).cry");
    f_->dialogs.choices << 0;
    f_->dialogs.answers << second;
    paste(text);
    QVERIFY2(f_->dialogs.errors.isEmpty(), qPrintable(f_->dialogs.errors.join('\n')));
    QCOMPARE(ReadFileBytes(second), firstBytes);
    QCOMPARE(ReadFileBytes(first), firstBytes);
    InvitationList list = InvitationList::Load(DefaultRemoteFolder());
    QCOMPARE(QString::fromStdString(list.find(open_.Id)->DataFile), second);
  }

  // An .answers file dropped on the window takes the Open answers road; a save
  // cancelled leaves the invitation answered, not imported.
  void droppedAnswerFileImported() {
    const QString file = home_.filePath(QStringLiteral("RA02.answers"));
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(QByteArray::fromStdString(AnswerToText(Sealed(other_, 5))));
    out.close();
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(file)});
    const QPoint at = f_->window->rect().center();
    for (const QString& saved : {QString(), f_->dataFolder + QStringLiteral("/RA02.cry")}) {
      resetDialogs();
      if (!saved.isEmpty()) f_->dialogs.answers << saved;
      QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(f_->window.get(), &enter);
      QVERIFY(enter.isAccepted());
      QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(f_->window.get(), &drop);
      QVERIFY(drop.isAccepted());
      QTRY_COMPARE(f_->dialogs.requests.size(), 1);
      QCOMPARE(f_->dialogs.requests.first().proposedName, QStringLiteral("RA02.cry"));
      QVERIFY2(f_->dialogs.errors.isEmpty(), qPrintable(f_->dialogs.errors.join('\n')));
      if (saved.isEmpty()) {
        QCOMPARE(StateOf(other_.Id), Invitation::State::Answered);
      } else {
        QCOMPARE(f_->window->currentDataFile(), saved);
        QCOMPARE(StateOf(other_.Id), Invitation::State::Imported);
      }
    }
  }

  // The list shows every invitation's state and withdraws one not imported,
  // after a confirmation; its answer is refused from then on.
  void invitationWithdrawnFromTheList() {
    const Invitation fresh = Invite("RA05", "Зуева Дарья");
    const int row = 4;  // the fifth sent
    // Declined at the confirmation: nothing changes.
    f_->dialogs.listChoices << ListChoice{0, row};
    f_->trigger("mmInvitations");
    QCOMPARE(f_->dialogs.questions.size(), 1);
    QCOMPARE(f_->dialogs.lists.size(), 2);  // shown again after the question
    QCOMPARE(StateOf(fresh.Id), Invitation::State::Sent);
    const ListChoiceRequest& shown = f_->dialogs.lists.first();
    QCOMPARE(shown.rows.size(), 5);
    const QStringList states = {"imported", "imported", "withdrawn", "imported", "sent"};
    for (int r = 0; r < 5; ++r) {
      QVERIFY2(shown.rows[r][3].startsWith(states[r]), qPrintable(shown.rows[r][3]));
      QCOMPARE(shown.offAnswers[r].contains(0), states[r] != "sent");
    }
    QCOMPARE(shown.rows[row].mid(0, 2), (QStringList{"RA05", "Зуева Дарья"}));
    QCOMPARE(shown.rows[row][4], QString::fromStdString(fresh.Id));

    resetDialogs();
    f_->dialogs.listChoices << ListChoice{0, row};
    f_->dialogs.choices << 0;
    f_->trigger("mmInvitations");
    QVERIFY(f_->dialogs.questions.first().text.contains(QStringLiteral("RA05")));
    QCOMPARE(StateOf(fresh.Id), Invitation::State::Withdrawn);
    QCOMPARE(f_->dialogs.lists.size(), 2);
    QVERIFY(f_->dialogs.lists.last().rows[row][3].startsWith(QStringLiteral("withdrawn")));
    QVERIFY(f_->dialogs.lists.last().offAnswers[row].contains(0));

    resetDialogs();
    const QStringList data = FolderListing(f_->dataFolder);
    paste(AnswerToText(Sealed(fresh)));
    QCOMPARE(f_->dialogs.errors.size(), 1);
    QVERIFY(f_->dialogs.errors.first().contains(QString::fromStdString(fresh.Id)));
    QVERIFY(f_->dialogs.errors.first().contains(QStringLiteral("withdrawn")));
    QCOMPARE(FolderListing(f_->dataFolder), data);
  }

  // The real dialog: a paste far too long is refused in the dialog at once and
  // the box stays empty; a block pasted and opened is handed on.
  void pasteDialogRefusesAHugePaste() {
    QApplication::clipboard()->setText(QString(10 << 20, QLatin1Char('Q')));
    const QString block = QString::fromStdString(AnswerToText(Sealed(open_)));
    bool checked = false;
    QTimer::singleShot(0, this, [&] {
      QWidget* dialog = QApplication::activeModalWidget();
      auto* box = dialog ? dialog->findChild<QPlainTextEdit*>(QStringLiteral("answerText")) : nullptr;
      auto* refusal = dialog ? dialog->findChild<QLabel*>(QStringLiteral("answerRefusal")) : nullptr;
      auto* open = dialog ? dialog->findChild<QPushButton*>(QStringLiteral("answerOpen")) : nullptr;
      if (!box || !refusal || !open) {
        if (dialog) dialog->close();
        return;
      }
      box->paste();
      checked = box->toPlainText().isEmpty() && refusal->isVisible() &&
                refusal->text().contains(QStringLiteral("far too long")) && !open->isEnabled();
      QApplication::clipboard()->setText(block);
      box->paste();
      checked = checked && refusal->text().isEmpty() && open->isEnabled();
      open->click();
    });
    const AnswerEntry entry = f_->dialogs.DialogProvider::askAnswerEntry(f_->window.get());
    QVERIFY(checked);
    QCOMPARE(entry.source, AnswerEntry::Source::Pasted);
    QCOMPARE(entry.text, block);
  }

  void cleanupTestCase() { f_.reset(); }
};

QTEST_MAIN(RemoteAnswersTest)
#include "RemoteAnswersTest.moc"
