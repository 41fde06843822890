// The draft of an unfinished subject: written and read back whole, damaged files never offered but named.

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <set>

#include "model/InputError.h"
#include "model/SubjectDraft.h"

using namespace polvec;

// Checks that a SubjectDraft survives SerializeDraft() and ParseDraft() field by field, that
// damaged text raises InputError, and that a DraftFolder keeps several drafts apart by id. The
// folder test runs as one sequence on a temporary directory: list before anything exists, save two
// drafts, add a broken file, list again, remove one. The broken file must be reported by path
// without hiding the good drafts.
class SubjectDraftTest : public QObject {
  Q_OBJECT

 private slots:
  void draftRoundTrip() {
    SubjectDraft draft;
    draft.DraftKind = SubjectDraft::Kind::Edit;
    draft.Header = {"02.04.2024", "ОР-03 \"x\"", "Орлов", "Пол", "муж", "Возраст", "29", "Должность", ""};
    // Values cycle through 0 to 8, so a cell read back from the wrong row or column shows up: (1,
    // 7) holds 8 and (1, 8) holds 0.
    for (int r = 1; r <= kConceptCount; ++r)
      for (int k = 1; k <= kScaleCount; ++k) draft.Ratings.set(r, k, static_cast<uint8_t>((r + k) % 9));
    draft.Order = ShuffledConceptOrder();
    draft.Page = 17;
    draft.Row = 31;
    draft.Column = 17;
    draft.SourceFile = "/home/п/Data/orlov.cry";
    // Compared only as text: it must come back character for character.
    draft.SourceStamp = "2049:1234:5120:1735120000.123456789";
    const SubjectDraft back = ParseDraft(SerializeDraft(draft));
    QCOMPARE(back.DraftKind, draft.DraftKind);
    QVERIFY(back.Header == draft.Header);
    QVERIFY(back.Ratings == draft.Ratings);
    QVERIFY(back.Order == draft.Order);
    QCOMPARE(back.Page, 17);
    QCOMPARE(back.Row, 31);
    QCOMPARE(back.Column, 17);
    QCOMPARE(back.SourceFile, draft.SourceFile);
    QCOMPARE(back.SourceStamp, draft.SourceStamp);
    QCOMPARE(std::set<int>(back.Order.begin(), back.Order.end()).size(), size_t(kConceptCount));
    QVERIFY(!back.complete());
  }

  void damagedDraftsAreNotOffered_data() {
    QTest::addColumn<QByteArray>("text");
    SubjectDraft good;
    good.Order = FixedConceptOrder();
    const QByteArray text = QByteArray::fromStdString(SerializeDraft(good));
    QVERIFY(ParseDraft(text.toStdString()).Order == good.Order);
    // Each call starts from the good text and replaces one key, so a row carries a single fault.
    auto changed = [&](const char* key, const QJsonValue& value) {
      QJsonObject object = QJsonDocument::fromJson(text).object();
      object.insert(QLatin1String(key), value);
      return QJsonDocument(object).toJson();
    };
    QJsonArray repeated;
    // Puts 1 in the second place instead of 2, keeping the length right while one concept is
    // doubled and another lost.
    for (int i = 0; i < kConceptCount; ++i) repeated.append(i == 1 ? 1 : i + 1);
    QTest::newRow("not JSON") << QByteArray("{\"format\":1,");
    QTest::newRow("cut short") << text.left(text.size() / 2);
    QTest::newRow("order repeats a concept") << changed("order", repeated);
    QTest::newRow("page past the end") << changed("page", 34);
    QTest::newRow("unknown kind") << changed("kind", QStringLiteral("group"));
    QTest::newRow("other program's JSON") << QByteArray("{\"name\": \"x\"}");
  }
  void damagedDraftsAreNotOffered() {
    QFETCH(QByteArray, text);
    QVERIFY_THROWS_EXCEPTION(InputError, ParseDraft(text.toStdString()));
  }

  void draftFolder() {
    QTemporaryDir root;
    const DraftFolder folder(std::filesystem::path(root.path().toStdString()) / "a" / "drafts");
    QVERIFY(folder.list().empty());  // no folder yet
    SubjectDraft first;
    first.Order = FixedConceptOrder();
    first.Header[1] = "A";
    const std::string a = folder.newDraftId();
    folder.save(a, first);
    SubjectDraft second = first;
    second.Header[1] = "B";
    const std::string b = folder.newDraftId();
    // The second id is requested after the first draft was saved; equal ids would make the second
    // save overwrite the first.
    QVERIFY(a != b);
    folder.save(b, second);
    QFile junk(QString::fromStdString((folder.path() / "junk.json").string()));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("garbage");
    junk.close();
    // Passing a list is optional, as the other calls show; when given, it receives the files that
    // could not be read as drafts.
    std::vector<std::filesystem::path> unreadable;
    auto drafts = folder.list(&unreadable);
    QCOMPARE(drafts.size(), size_t(2));
    QCOMPARE(unreadable, std::vector<std::filesystem::path>{folder.path() / "junk.json"});
    QStringList codes;
    for (const auto& d : drafts) codes << QString::fromStdString(d.Draft.Header[1]);
    // The codes are sorted because the order of the listing is not part of what is tested.
    codes.sort();
    QCOMPARE(codes, QStringList({"A", "B"}));
    folder.remove(a);
    drafts = folder.list();
    QCOMPARE(drafts.size(), size_t(1));
    // The surviving id must be the second one, which shows that remove() took the draft it was
    // given.
    QCOMPARE(drafts[0].Id, b);
    QVERIFY(junk.exists());  // not ours to delete
  }
};

QTEST_GUILESS_MAIN(SubjectDraftTest)
#include "SubjectDraftTest.moc"
