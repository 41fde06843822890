// The direction of a stored rating on every scale, and what a choice on screen or on paper becomes.

#include <QTest>

#include "model/QuestionnaireTables.h"

using namespace polvec;

class QuestionnaireTablesTest : public QObject {
  Q_OBJECT

 private slots:
  void keying_data() {
    QTest::addColumn<int>("scale");
    QTest::addColumn<QString>("pole7");
    QTest::addColumn<QString>("pole1");
    // Written out from the poles' meaning, not from the table under test:
    // 7 is the positive, strong or active pole.
    QTest::newRow("1") << 1 << "Радостное"
                       << "Печальное";
    QTest::newRow("2") << 2 << "Глубокое"
                       << "Мелкое";
    QTest::newRow("3") << 3 << "Горячее"
                       << "Холодное";
    QTest::newRow("4") << 4 << "Приятное"
                       << "Противное";
    QTest::newRow("5") << 5 << "Тяжелое"
                       << "Легкое";
    QTest::newRow("6") << 6 << "Быстрое"
                       << "Медленное";
    QTest::newRow("7") << 7 << "Сладкое"
                       << "Горькое";
    QTest::newRow("8") << 8 << "Сильное"
                       << "Слабое";
    QTest::newRow("9") << 9 << "Бурное"
                       << "Спокойное";
    QTest::newRow("10") << 10 << "Хорошее"
                        << "Плохое";
    QTest::newRow("11") << 11 << "Большое"
                        << "Маленькое";
    QTest::newRow("12") << 12 << "Активное"
                        << "Пассивное";
    QTest::newRow("13") << 13 << "Чистое"
                        << "Грязное";
    QTest::newRow("14") << 14 << "Твердое"
                        << "Мягкое";
    QTest::newRow("15") << 15 << "Бодрое"
                        << "Вялое";
    QTest::newRow("16") << 16 << "Красивое"
                        << "Уродливое";
    QTest::newRow("17") << 17 << "Суровое"
                        << "Нежное";
    QTest::newRow("18") << 18 << "Острое"
                        << "Тупое";
  }
  void keying() {
    QFETCH(int, scale);
    QFETCH(QString, pole7);
    QFETCH(QString, pole1);
    QCOMPARE(QString::fromUtf8(PoleOfSeven(scale)), pole7);
    QCOMPARE(QString::fromUtf8(PoleOfOne(scale)), pole1);
    // The screen shows the first pole on the left: position 1 is next to it.
    const QString first = QString::fromUtf8(ScalePoles[static_cast<size_t>(2 * scale - 2)]);
    const int ratingAtFirstPole = RatingOfPosition(scale, 1);
    QCOMPARE(ratingAtFirstPole, first == pole7 ? 7 : 1);
    for (int p = 1; p <= 7; ++p) {
      const int rating = RatingOfPosition(scale, p);
      QVERIFY(rating >= 1 && rating <= 7);
      QCOMPARE(PositionOfRating(scale, rating), p);
      // One step towards the second pole moves the rating one step towards its meaning.
      if (p > 1) QCOMPARE(rating - RatingOfPosition(scale, p - 1), SevenMeansSecondPole(scale) ? 1 : -1);
    }
  }
};

QTEST_GUILESS_MAIN(QuestionnaireTablesTest)
#include "QuestionnaireTablesTest.moc"
