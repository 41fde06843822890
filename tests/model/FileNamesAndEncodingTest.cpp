// The file-name stem made from a subject's code, and the Windows-1251 code page
// of data files and distance files.

#include <QTest>
#include <filesystem>

#include "model/Cp1251.h"
#include "model/OutputFileNames.h"

using namespace polvec;

// Checks SafeFileStem and the Windows-1251 conversion against tables of expected values. Each
// _data slot fills the rows and the slot of the same name fetches one row per run. The rows hold
// std::string, not QString, because the results are compared byte for byte; registering it as a
// metatype lets QTest store it in a column.
Q_DECLARE_METATYPE(std::string)

class FileNamesAndEncodingTest : public QObject {
  Q_OBJECT

 private slots:
  void safeFileStem_data() {
    QTest::addColumn<std::string>("code");
    QTest::addColumn<std::string>("stem");
    QTest::newRow("plain code") << std::string("ИВ-07 Иванов") << std::string("ИВ-07 Иванов");
    // Only the first "." and the slashes are replaced: "." "." "/" becomes "_._", then ".." stays
    // and the next "/" gives "_".
    QTest::newRow("climbs out") << std::string("../../x") << std::string("_._.._x");
    QTest::newRow("slash") << std::string("a/b") << std::string("a_b");
    QTest::newRow("backslash") << std::string("a\\b") << std::string("a_b");
    QTest::newRow("absolute") << std::string("/etc/passwd") << std::string("_etc_passwd");
    QTest::newRow("characters Windows forbids") << std::string("a:b*c?d\"e<f>g|h") << std::string("a_b_c_d_e_f_g_h");
    // One "_" for each character, so "\r\n" gives two and the length stays the same.
    QTest::newRow("control characters") << std::string("a\tb\r\nc\x01\x7F") << std::string("a_b__c__");
    // A file manager hides a name that starts with "."; an empty stem would give ".DNorm...".
    QTest::newRow("empty") << std::string() << std::string("_");
    QTest::newRow("dot") << std::string(".") << std::string("_");
    QTest::newRow("dot dot") << std::string("..") << std::string("_.");
    QTest::newRow("hidden name") << std::string(".profile") << std::string("_profile");
    // Only the first character counts for a leading dot; here it is a blank.
    QTest::newRow("blank then dot stays") << std::string(" .x") << std::string(" .x");
    QTest::newRow("dots inside stay") << std::string("a..b") << std::string("a..b");
  }
  void safeFileStem() {
    QFETCH(std::string, code);
    QFETCH(std::string, stem);
    QCOMPARE(SafeFileStem(code), stem);
    // Whatever the code, the distance file stays in the folder meant for it.
    const std::filesystem::path folder = "/results";
    // operator/ drops the left side when the right side is absolute, so an unchanged "/etc/passwd"
    // would leave the folder. An unchanged "../../x" would normalize to "/x.DNorm.Polvec.txt",
    // whose parent is "/".
    const std::filesystem::path file = folder / (SafeFileStem(code) + ".DNorm.Polvec.txt");
    QCOMPARE(file.lexically_normal().parent_path(), folder);
  }

  void longCodeIsCutOnACharacterBoundary_data() {
    QTest::addColumn<std::string>("code");
    std::string cyrillic;
    for (int i = 0; i < 10000; ++i) cyrillic += "Я";
    QTest::newRow("10000 ASCII") << std::string(10000, 'a');
    QTest::newRow("10000 Cyrillic") << cyrillic;
    // The "a" moves each two-byte letter to an odd offset. Whether a byte limit is even or odd, it
    // falls inside a letter in one of the two Cyrillic rows.
    QTest::newRow("odd offset Cyrillic") << "a" + cyrillic;
  }
  void longCodeIsCutOnACharacterBoundary() {
    QFETCH(std::string, code);
    const std::string stem = SafeFileStem(code);
    // Room for the longest suffix within the 255-byte name limit.
    QVERIFY(stem.size() + std::string(".DNorm.Polvec.txt").size() <= 255);
    // The suffix takes 17 bytes, so a stem may have 238. The lower bound keeps an empty or tiny
    // stem from passing.
    QVERIFY(stem.size() >= 100);
    QCOMPARE(code.substr(0, stem.size()), stem);
    // A cut inside a two-byte letter would leave a stray lead byte.
    QCOMPARE(QString::fromUtf8(stem).toUtf8().toStdString(), stem);
    QVERIFY(!QString::fromUtf8(stem).contains(QChar::ReplacementCharacter));
  }

  void everyByteSurvivesARoundTrip() {
    std::string all;
    // Byte 0 is left out. 0x98, which Windows-1251 leaves unassigned, is included and must come
    // back too.
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    const std::string utf8 = DecodeCp1251(all);
    QCOMPARE(EncodeCp1251(utf8), all);
    QVERIFY(!QString::fromUtf8(utf8).contains(QChar::ReplacementCharacter));
  }

  void cyrillicLettersAndSigns_data() {
    QTest::addColumn<std::string>("utf8");
    QTest::addColumn<std::string>("cp1251");
    QTest::newRow("А") << std::string("А") << std::string("\xC0");
    QTest::newRow("Я") << std::string("Я") << std::string("\xDF");
    QTest::newRow("я") << std::string("я") << std::string("\xFF");
    QTest::newRow("Ё ё") << std::string("Ё ё") << std::string("\xA8 \xB8");
    QTest::newRow("№") << std::string("№") << std::string("\xB9");
    QTest::newRow("no-break space") << std::string("\u00A0") << std::string("\xA0");
    QTest::newRow("guillemets") << std::string("«»") << std::string("\xAB\xBB");
    // One "?" per character, not per byte: the two letters take five bytes in UTF-8.
    QTest::newRow("outside the code page") << std::string("ü日") << std::string("??");
  }
  void cyrillicLettersAndSigns() {
    QFETCH(std::string, utf8);
    QFETCH(std::string, cp1251);
    QCOMPARE(EncodeCp1251(utf8), cp1251);
    // "?" has lost the original character, so such a row is checked in one direction only.
    if (cp1251.find('?') == std::string::npos) QCOMPARE(DecodeCp1251(cp1251), utf8);
  }
};

QTEST_GUILESS_MAIN(FileNamesAndEncodingTest)
#include "FileNamesAndEncodingTest.moc"
