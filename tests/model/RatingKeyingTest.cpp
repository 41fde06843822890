// The direction of a stored rating on every scale, and what a person's choice
// on screen or on paper becomes; then the paste block and the draft file that
// carry ratings on their way into a data file.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <set>

#include "InputError.h"
#include "RatingBlock.h"
#include "SubjectDraft.h"
#include "QuestionnaireTables.h"

using namespace polvec;

// Checks the path of a rating from a chosen position to a stored draft. The keying test ties the
// pole names to the conversion between positions and ratings, in both directions. The paste test
// parses blocks of text into rows or a located error. The draft tests write a subject's unfinished
// entry to JSON and back, demand an InputError for damaged text, and exercise a folder holding
// several drafts. Qt Test pairs each slot with the _data slot of the same name, where there is
// one.
class RatingKeyingTest : public QObject {
  Q_OBJECT

 private slots:
  void keying_data() {
    QTest::addColumn<int>("scale");
    QTest::addColumn<QString>("pole7");
    QTest::addColumn<QString>("pole1");
    // Written out from the poles' meaning, not from the table under test:
    // 7 is the positive, strong or active pole.
    QTest::newRow("1") << 1 << "Радостное" << "Печальное";
    QTest::newRow("2") << 2 << "Глубокое" << "Мелкое";
    QTest::newRow("3") << 3 << "Горячее" << "Холодное";
    QTest::newRow("4") << 4 << "Приятное" << "Противное";
    QTest::newRow("5") << 5 << "Тяжелое" << "Легкое";
    QTest::newRow("6") << 6 << "Быстрое" << "Медленное";
    QTest::newRow("7") << 7 << "Сладкое" << "Горькое";
    QTest::newRow("8") << 8 << "Сильное" << "Слабое";
    QTest::newRow("9") << 9 << "Бурное" << "Спокойное";
    QTest::newRow("10") << 10 << "Хорошее" << "Плохое";
    QTest::newRow("11") << 11 << "Большое" << "Маленькое";
    QTest::newRow("12") << 12 << "Активное" << "Пассивное";
    QTest::newRow("13") << 13 << "Чистое" << "Грязное";
    QTest::newRow("14") << 14 << "Твердое" << "Мягкое";
    QTest::newRow("15") << 15 << "Бодрое" << "Вялое";
    QTest::newRow("16") << 16 << "Красивое" << "Уродливое";
    QTest::newRow("17") << 17 << "Суровое" << "Нежное";
    QTest::newRow("18") << 18 << "Острое" << "Тупое";
  }
  void keying() {
    QFETCH(int, scale);
    QFETCH(QString, pole7);
    QFETCH(QString, pole1);
    QCOMPARE(QString::fromUtf8(PoleOfSeven(scale)), pole7);
    QCOMPARE(QString::fromUtf8(PoleOfOne(scale)), pole1);
    // The screen shows the first pole on the left: position 1 is next to it.
    const QString first = QString::fromUtf8(ScalePoles[static_cast<size_t>(2 * scale - 2)]);
    // The poles lie in pairs, the first pole of a scale at index 2 * scale - 2: scale 1 reads
    // entry 0, scale 3 reads entry 4. If that pole is the one meaning 7, position 1 must give 7,
    // otherwise 1.
    const int ratingAtFirstPole = RatingOfPosition(scale, 1);
    QCOMPARE(ratingAtFirstPole, first == pole7 ? 7 : 1);
    // Together with the value at position 1, the steps fix the whole scale: ratings run 7, 6, ...
    // 1 when the first pole means 7, and 1, 2, ... 7 when the second does.
    for (int p = 1; p <= 7; ++p) {
      const int rating = RatingOfPosition(scale, p);
      QVERIFY(rating >= 1 && rating <= 7);
      // Getting each position back also shows that no two positions share a rating.
      QCOMPARE(PositionOfRating(scale, rating), p);
      // One step towards the second pole moves the rating one step towards its meaning.
      if (p > 1) QCOMPARE(rating - RatingOfPosition(scale, p - 1), SevenMeansSecondPole(scale) ? 1 : -1);
    }
  }

  void pasteBlock_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("rows");  // "1 2|3 4" or "bad R C field"
    QTest::newRow("spreadsheet tabs, CR LF, last line end") << "1\t2\t3\r\n4\t5\t6\r\n" << "1 2 3|4 5 6";
    QTest::newRow("semicolons") << "7;6;5\n1;2;3" << "7 6 5|1 2 3";
    QTest::newRow("commas with blanks") << "1, 2 ,3\n" << "1 2 3";
    QTest::newRow("blanks, runs of them") << "1 2   3\n4 5 6\n\n  \n" << "1 2 3|4 5 6";
    // A tab that ends a row closes its last field and opens no empty one; an empty field between
    // two tabs is an error, as a later row shows.
    QTest::newRow("trailing tab of a spreadsheet row") << "1\t2\t\n3\t4\t\n" << "1 2|3 4";
    QTest::newRow("old Mac line ends") << "1 2\r3 4" << "1 2|3 4";
    QTest::newRow("a single value") << "5" << "5";
    QTest::newRow("eight") << "1 2 3\n4 8 6" << "bad 2 2 8";
    QTest::newRow("zero") << "0" << "bad 1 1 0";
    QTest::newRow("two digits") << "1 23" << "bad 1 2 23";
    QTest::newRow("a letter") << "1\t2\n3\tx" << "bad 2 2 x";
    QTest::newRow("empty cell between tabs") << "1\t\t3" << "bad 1 2 ";
    QTest::newRow("blank line inside") << "1 2\n\n3 4" << "bad 2 1 ";
    // The semicolon separates the fields here, so the comma belongs to the field and "2,5" is
    // reported in one piece.
    QTest::newRow("decimal") << "1;2,5" << "bad 1 2 2,5";
  }
  void pasteBlock() {
    QFETCH(QString, text);
    QFETCH(QString, rows);
    const RatingBlock block = ParseRatingBlock(text.toStdString());
    if (rows.startsWith(QLatin1String("bad "))) {
      const QStringList bad = rows.split(' ');
      QVERIFY(!block.ok());
      QVERIFY(block.rows.empty());
      QCOMPARE(block.badRow, bad[1].toInt());
      QCOMPARE(block.badColumn, bad[2].toInt());
      // For an expectation such as "bad 2 1 " the part after the last blank is empty, which
      // matches the empty text of the bad field.
      QCOMPARE(QString::fromStdString(block.badText), bad.value(3));
      return;
    }
    QVERIFY(block.ok());
    QStringList got;
    for (const auto& row : block.rows) {
      QStringList values;
      for (int v : row) values << QString::number(v);
      got << values.join(' ');
    }
    QCOMPARE(got.join('|'), rows);
  }

  void draftRoundTrip() {
    SubjectDraft draft;
    draft.kind = SubjectDraft::Kind::Edit;
    // The quotes must be escaped in JSON, the Cyrillic must survive the encoding, and the empty
    // last field must not be dropped.
    draft.header = {"02.04.2024", "ОР-03 \"x\"", "Орлов", "Пол", "муж", "Возраст", "29", "Должность", ""};
    // The pattern runs through 0 to 8, so neighbouring cells differ and a shifted or transposed
    // table is noticed: row 1, column 1 holds 2, and row 1, column 8 holds 0.
    for (int r = 1; r <= kConceptCount; ++r)
      for (int k = 1; k <= kScaleCount; ++k) draft.ratings.set(r, k, static_cast<uint8_t>((r + k) % 9));
    // A shuffled order can show that the order itself is stored; a fixed one could be rebuilt on
    // reading without anyone noticing.
    draft.order = ShuffledConceptOrder();
    draft.page = 17;
    draft.row = 31;
    draft.column = 17;
    draft.sourceFile = "/home/п/Data/orlov.cry";
    const SubjectDraft back = ParseDraft(SerializeDraft(draft));
    QCOMPARE(back.kind, draft.kind);
    QVERIFY(back.header == draft.header);
    QVERIFY(back.ratings == draft.ratings);
    QVERIFY(back.order == draft.order);
    QCOMPARE(back.page, 17);
    QCOMPARE(back.row, 31);
    QCOMPARE(back.column, 17);
    QCOMPARE(back.sourceFile, draft.sourceFile);
    // The set drops duplicates, so its size equals the concept count only if no concept is
    // repeated.
    QCOMPARE(std::set<int>(back.order.begin(), back.order.end()).size(), size_t(kConceptCount));
    QVERIFY(!back.complete());
  }

  void damagedDraftsAreNotOffered_data() {
    QTest::addColumn<QByteArray>("text");
    SubjectDraft good;
    good.order = FixedConceptOrder();
    const QByteArray text = QByteArray::fromStdString(SerializeDraft(good));
    // The undamaged text must parse first; otherwise the rows below could fail for a reason other
    // than their own damage.
    QVERIFY(ParseDraft(text.toStdString()).order == good.order);
    // Parses the good text afresh on each call, so one row's change never carries over into the
    // next.
    auto changed = [&](const char* key, const QJsonValue& value) {
      QJsonObject object = QJsonDocument::fromJson(text).object();
      object.insert(QLatin1String(key), value);
      return QJsonDocument(object).toJson();
    };
    // Gives 1, 1, 3, 4 and so on: the length is right, but concept 1 appears twice and concept 2
    // is missing, so checking the length alone would not catch it.
    QJsonArray repeated;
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
    // Neither "a" nor "drafts" exists yet, so listing must cope with a missing folder and the
    // first save has to create both levels.
    const DraftFolder folder(std::filesystem::path(root.path().toStdString()) / "a" / "drafts");
    QVERIFY(folder.list().empty());  // no folder yet
    SubjectDraft first;
    first.order = FixedConceptOrder();
    first.header[1] = "A";
    const std::string a = folder.newDraftId();
    folder.save(a, first);
    SubjectDraft second = first;
    second.header[1] = "B";
    const std::string b = folder.newDraftId();
    QVERIFY(a != b);
    folder.save(b, second);
    // Lies among the drafts with a .json name but does not parse; list() must pass over it and
    // still return the two good ones.
    QFile junk(QString::fromStdString((folder.path() / "junk.json").string()));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("garbage");
    junk.close();
    auto drafts = folder.list();
    QCOMPARE(drafts.size(), size_t(2));
    QStringList codes;
    for (const auto& d : drafts) codes << QString::fromStdString(d.draft.header[1]);
    // Sorted so that the test does not depend on the order in which list() returns the drafts.
    codes.sort();
    QCOMPARE(codes, QStringList({"A", "B"}));
    folder.remove(a);
    drafts = folder.list();
    QCOMPARE(drafts.size(), size_t(1));
    QCOMPARE(drafts[0].id, b);
    QVERIFY(junk.exists());  // not ours to delete
  }
};

QTEST_GUILESS_MAIN(RatingKeyingTest)
#include "RatingKeyingTest.moc"
