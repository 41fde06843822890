// Random ratings and the settings file: the data file key, the folders, its encoding.

#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <set>

#include "model/DataFile.h"
#include "model/FileError.h"
#include "model/InputError.h"
#include "model/ProgramFolders.h"
#include "model/RandomRatings.h"
#include "model/Settings.h"

using namespace polvec;

// Covers GenerateRandomRatings, with a given seed and without one, and the two readers of
// polvec.ini, LoadDataFileKey and LoadProgramFolders. The settings tests write raw bytes to a file
// in a temporary folder and then load it. A malformed key is expected as an InputError, text that
// is not UTF-8 as a FileError, and an absent file or entry gives the default.
class RandomRatingsAndSettingsTest : public QObject {
  Q_OBJECT

 private slots:
  void randomRatingsAreOneToSevenAndUseEveryValue() {
    // The seeds include both ends of the 64-bit range, 0 and all bits set.
    for (uint64_t seed : {0ull, 1ull, 1001ull, ~0ull}) {
      RatingMatrix ratings;
      GenerateRandomRatings(ratings, seed);
      std::set<int> seen;
      for (uint8_t v : ratings.cells()) {
        QVERIFY2(v >= 1 && v <= 7, qPrintable(QString::number(v)));
        seen.insert(v);
      }
      // With every cell already checked to be 1 to 7, seven distinct values mean that each one
      // occurs.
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
    // Lets the clock move on; two calls in the same tick could get the same seed.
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
    // An entry that is present but empty is refused; only a missing entry falls back to the
    // default.
    QTest::newRow("empty key") << QByteArray("[DataFile]\nKey=\n") << "";
  }
  void keyFromTheSettingsFile() {
    QFETCH(QByteArray, ini);
    QFETCH(QString, key);
    QTemporaryDir dir;
    const std::filesystem::path path = dir.filePath("polvec.ini").toStdString();
    // The temporary stream is closed at the end of the statement, so the bytes are on disk before
    // the load.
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

  // polvec.ini is UTF-8 text: a line that is not is refused by every reader of
  // the settings, naming the file and the line and showing the line as
  // Windows-1251 reads it; nothing is made of it, no folder at all.
  void settingsThatAreNotUtf8_data() {
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<int>("badLine");      // 0: the file is sound
    QTest::addColumn<QString>("results");  // the Results folder read, or the refused line as Windows-1251
    // 0xD0 opens a two-byte UTF-8 sequence, but 0xE5 cannot continue it. The expected text also
    // shows that the "\r" is not part of the quoted line.
    QTest::newRow("Results= in Windows-1251")
        << QByteArray("[Folders]\r\nResults=~/\xD0\xE5\xE7\xF3\xEB\xFC\xF2\xE0\xF2\xFB\r\n") << 2
        << "\"Results=~/Результаты\"";
    QTest::newRow("Data= in Windows-1251 after a sound key")
        << QByteArray("[DataFile]\nKey=abcdef\n[Folders]\nData=\xC4\xE0\xED\xED\xFB\xE5\nResults=R\n") << 4
        << "\"Data=Данные\"";
    QTest::newRow("a section name in Windows-1251")
        << QByteArray("[\xCF\xE0\xEF\xEA\xE8]\nResults=R\n") << 1 << "\"[Папки]\"";
    QTest::newRow("a stray continuation byte") << QByteArray("[Folders]\nResults=R\x80\n") << 2 << "\"Results=RЂ\"";
    // A lax decoder would turn C0 AF into "/", a path separator; UTF-8 allows only the shortest
    // form.
    QTest::newRow("an overlong slash") << QByteArray("[Folders]\nResults=\xC0\xAF\n") << 2 << "\"Results=АЇ\"";
    // ED A0 80 would be U+D800, half of a UTF-16 pair, which UTF-8 does not allow.
    QTest::newRow("a surrogate") << QByteArray("[Folders]\nResults=\xED\xA0\x80\n") << 2 << "\"Results=н\u00A0Ђ\"";
    // The file ends, without a newline, right after a lead byte that needs one more.
    QTest::newRow("cut short at the end") << QByteArray("[Folders]\nResults=R\xD0") << 2 << "\"Results=RР\"";
    // If the mark stayed glued to "[Folders]", the section would not be found and Results would be
    // the default.
    QTest::newRow("UTF-8 with a byte-order mark")
        << QByteArray("\xEF\xBB\xBF[Folders]\nResults=Результаты 😀\n") << 0 << "Результаты 😀";
    QTest::newRow("Windows-1251 in a comment")
        << QByteArray("; \xCF\xF0\xE8\xEC\xE5\xF0\n[Folders]\nResults=R\n") << 0 << "R";
  }
  void settingsThatAreNotUtf8() {
    QFETCH(QByteArray, ini);
    QFETCH(int, badLine);
    QFETCH(QString, results);
    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    std::ofstream(SettingsFileIn(folder), std::ios::binary) << ini.toStdString();
    if (badLine == 0) {
      // The sound rows name no key, so the default one is expected along with the folder.
      QCOMPARE(LoadProgramFolders(folder).Results, folder / results.toStdString());
      QCOMPARE(LoadDataFileKey(SettingsFileIn(folder)), std::string(kDefaultDataFileKey));
      return;
    }
    const std::string expected = SettingsFileIn(folder).string() + ": line " + std::to_string(badLine) +
                                 " is not UTF-8 text (as Windows-1251 it reads " + results.toStdString() +
                                 "); save the file as UTF-8";
    // Both readers must give the same message, word for word.
    for (const bool key : {false, true}) {
      try {
        if (key) {
          LoadDataFileKey(SettingsFileIn(folder));
        } else {
          LoadProgramFolders(folder);
        }
        QFAIL("a line that is not UTF-8 was read");
      } catch (const FileError& e) {
        QCOMPARE(std::string(e.what()), expected);
      }
    }
    // polvec.ini is the only entry, so neither refused load has made a folder.
    QCOMPARE(std::distance(std::filesystem::directory_iterator(folder), {}), 1L);
  }
};

QTEST_GUILESS_MAIN(RandomRatingsAndSettingsTest)
#include "RandomRatingsAndSettingsTest.moc"
