// Random ratings and the data file key setting.

#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <set>

#include "DataFile.h"
#include "FileError.h"
#include "InputError.h"
#include "RandomRatings.h"
#include "Settings.h"

using namespace polvec;

class RandomRatingsAndSettingsTest : public QObject {
  Q_OBJECT

 private slots:
  void randomRatingsAreOneToSevenAndUseEveryValue() {
    for (uint64_t seed : {0ull, 1ull, 1001ull, ~0ull}) {
      RatingMatrix ratings;
      GenerateRandomRatings(ratings, seed);
      std::set<int> seen;
      for (uint8_t v : ratings.cells()) {
        QVERIFY2(v >= 1 && v <= 7, qPrintable(QString::number(v)));
        seen.insert(v);
      }
      QCOMPARE(seen.size(), size_t(7));
    }
  }

  void sameSeedSameMatrixOtherSeedOther() {
    RatingMatrix a, b, c;
    GenerateRandomRatings(a, 42);
    GenerateRandomRatings(b, 42);
    GenerateRandomRatings(c, 43);
    QVERIFY(a == b);
    QVERIFY(!(a == c));
  }

  // The Random command reseeds from the clock at every call.
  void clockSeededCallsDiffer() {
    RatingMatrix a, b;
    GenerateRandomRatings(a);
    QTest::qWait(2);
    GenerateRandomRatings(b);
    QVERIFY(!(a == b));
  }

  void keyFromTheSettingsFile_data() {
    QTest::addColumn<QByteArray>("ini");  // empty: no file at all
    QTest::addColumn<QString>("key");     // empty: an InputError
    QTest::newRow("no file") << QByteArray() << "quibog";
    QTest::newRow("no entry") << QByteArray("[Other]\nName=x\n") << "quibog";
    QTest::newRow("valid key") << QByteArray("[DataFile]\nKey=abcdef\n") << "abcdef";
    QTest::newRow("capitals") << QByteArray("[DataFile]\nKey=ABCDEF\n") << "";
    QTest::newRow("too short") << QByteArray("[DataFile]\nKey=abc\n") << "";
    QTest::newRow("empty key") << QByteArray("[DataFile]\nKey=\n") << "";
  }
  void keyFromTheSettingsFile() {
    QFETCH(QByteArray, ini);
    QFETCH(QString, key);
    QTemporaryDir dir;
    const std::filesystem::path path = dir.filePath("polvec.ini").toStdString();
    if (!ini.isEmpty()) std::ofstream(path, std::ios::binary) << ini.toStdString();
    if (key.isEmpty()) {
      try {
        LoadDataFileKey(path);
        QFAIL("a malformed key was accepted");
      } catch (const InputError& e) {
        QVERIFY(std::string(e.what()).find("polvec.ini") != std::string::npos);
      }
    } else {
      QCOMPARE(QString::fromStdString(LoadDataFileKey(path)), key);
    }
  }
};

QTEST_GUILESS_MAIN(RandomRatingsAndSettingsTest)
#include "RandomRatingsAndSettingsTest.moc"
