// The scrambled data file: how a rating field reads, how the loader treats line
// breaks, zero bytes, short and huge files and bad keys, and that what the
// writer builds reads back as it was.

#include <QTemporaryDir>
#include <QTest>
#include <fstream>

#include "model/Cp1251.h"
#include "model/DataFile.h"
#include "model/FileError.h"
#include "model/InputError.h"

using namespace polvec;

namespace {

// The scrambling of the file format, applied from `offset` on: byte i of the
// text is XORed with byte (i mod 6) of the key.
std::string Scramble(std::string_view plain, size_t offset = 0, std::string_view key = kDefaultDataFileKey) {
  std::string out(plain);
  // `offset` is where the piece will lie in the whole file: a piece that starts at byte 4 begins
  // with key letter 4. XOR undoes itself, so the reader gets the plain text back only if both
  // sides count from the same byte. The key must not be empty, or the remainder divides by zero.
  for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<char>(out[i] ^ key[(offset + i) % key.size()]);
  return out;
}

// A row is kScaleCount fields of a blank and a digit. `first` shifts the cycle 1 to 7, so
// neighbouring rows differ: RatingRow(0) starts " 1 2 3", RatingRow(1) starts " 2 3 4".
std::string RatingRow(int first) {
  std::string row;
  for (int k = 0; k < kScaleCount; ++k) {
    row += ' ';
    row += static_cast<char>('1' + (first + k) % 7);
  }
  return row;
}

}  // namespace

Q_DECLARE_METATYPE(std::string)

class DataFileTest : public QObject {
  Q_OBJECT

 private slots:
  void ratingField_data() {
    QTest::addColumn<std::string>("field");
    QTest::addColumn<int>("stored");
    QTest::newRow("blank and digit") << std::string(" 7") << 7;
    QTest::newRow("plus sign") << std::string("+3") << 3;
    QTest::newRow("dollar hex") << std::string("$5") << 5;
    // After a hex mark letters count as digits; without one, as in "ab" below, they make the field
    // 0.
    QTest::newRow("dollar hex letter") << std::string("$a") << 10;
    QTest::newRow("x hex") << std::string("x6") << 6;
    // The x marks a hex number that then has no digits, so nothing is converted.
    QTest::newRow("digit then x") << std::string("0x") << 0;
    QTest::newRow("minus zero") << std::string("-0") << 0;
    QTest::newRow("leading zero") << std::string("07") << 7;
    // Blanks are skipped before a number but not after it. ratingRowsFillTheMatrix relies on this
    // for its third row.
    QTest::newRow("digit then blank") << std::string("5 ") << 0;
    QTest::newRow("two blanks") << std::string("  ") << 0;
    QTest::newRow("minus one") << std::string("-1") << 255;
    QTest::newRow("ten") << std::string("10") << 10;
    QTest::newRow("ninety-nine") << std::string("99") << 99;
    QTest::newRow("letters") << std::string("ab") << 0;
    QTest::newRow("digit then letter") << std::string("5a") << 0;
    QTest::newRow("lone plus") << std::string(" +") << 0;
    QTest::newRow("lone minus") << std::string("- ") << 0;
    QTest::newRow("lone dollar") << std::string(" $") << 0;
    QTest::newRow("tab is no blank") << std::string("\t5") << 0;
    // The literal is split because "\xA05" would be read as one hex escape, not as the byte A0
    // followed by the digit 5.
    QTest::newRow("no-break space is no blank") << std::string(
                                                       "\xA0"
                                                       "5")
                                                << 0;
    QTest::newRow("empty") << std::string() << 0;
    QTest::newRow("lone digit at the line's end") << std::string("4") << 4;
  }
  void ratingField() {
    QFETCH(std::string, field);
    QFETCH(int, stored);
    // Just the low byte is compared, so "-1" appears in the table as 255.
    QCOMPARE(ConvertRatingField(field) & 0xFF, stored);
  }

  // Fields are read at fixed positions; a line shorter than 36 characters gives
  // 0 for the fields it lacks, and text after character 36 is ignored.
  void ratingRowsFillTheMatrix() {
    DataFileText text;
    text.Lines.resize(kDataFileLineCount);
    text.Lines[9] = RatingRow(0) + "  7 7 trailing text";
    text.Lines[10] = " 1 2 3";
    text.Lines[11] = "1 2 3 4 5 6 7 1 2 3 4 5 6 7 1 2 3 4";  // digit first, blank after: the last field is "4"
    text.Lines.resize(12);                                   // rows 4..32 missing
    SubjectInfo subject;
    RatingMatrix ratings;
    // A value that no row below expects, so that a 0 in the matrix must have been put there by
    // ApplyDataFile.
    ratings.fill(9);
    ApplyDataFile(text, subject, ratings);
    for (int k = 1; k <= kScaleCount; ++k) {
      QCOMPARE(int(ratings.at(1, k)), 1 + (k - 1) % 7);
      QCOMPARE(int(ratings.at(2, k)), k <= 3 ? k : 0);
      // The third row is 35 characters long: its first 17 fields read "1 ", "2 " and so on, a
      // digit before a blank, which gives 0. The last field is cut to the lone "4" and counts.
      QCOMPARE(int(ratings.at(3, k)), k == kScaleCount ? 4 : 0);
      QCOMPARE(int(ratings.at(32, k)), 0);
    }
    QVERIFY(subject.Code.empty());
    QVERIFY(subject.HeaderLines[8].empty());
  }

  // Breaks in the scrambled bytes are normalised to CR LF before unscrambling,
  // so each one costs two key positions and reads as two letters, not a break.
  void lineBreaksOfTheScrambledBytes_data() {
    QTest::addColumn<std::string>("breakBytes");
    QTest::addColumn<std::string>("line0");
    // With "quibog", a CR LF pair at positions 2, 3 unscrambles to "dh", at 4, 5 to "bm".
    QTest::newRow("CR LF") << std::string("\r\n") << std::string("abdhcd");
    QTest::newRow("lone CR") << std::string("\r") << std::string("abdhcd");
    QTest::newRow("lone LF") << std::string("\n") << std::string("abdhcd");
    // Only CR followed by LF is one break. In this order each byte is a break of its own and
    // becomes a pair, which adds four letters.
    QTest::newRow("LF then CR: two breaks") << std::string("\n\r") << std::string("abdhbmcd");
    QTest::newRow("CR CR: two breaks") << std::string("\r\r") << std::string("abdhbmcd");
  }
  void lineBreaksOfTheScrambledBytes() {
    QFETCH(std::string, breakBytes);
    QFETCH(std::string, line0);
    // The length of the breaks once normalised: 2 for one break, 4 for two.
    const size_t normalisedLength = 2 * ((breakBytes == "\r\n") ? 1 : breakBytes.size());
    // "cd" is scrambled for the place it has after normalising, key position 4 or 6, not for its
    // place in these bytes. Otherwise a lone CR would shift the key by one and garble it.
    const std::string bytes = Scramble("ab") + breakBytes + Scramble("cd", 2 + normalisedLength);
    const DataFileText text = UnscrambleDataFile(bytes, kDefaultDataFileKey);
    QCOMPARE(text.Lines.size(), size_t(1));
    QCOMPARE(text.line(0), line0);
  }

  void plainTextSplitsOnlyAtCrLf() {
    // The key runs on from byte 0 across the line ends (line 1 starts at key position 1).
    const DataFileText text = UnscrambleDataFile(Scramble("12345\r\nA\nB\rC\r\n\r\nLAST"), kDefaultDataFileKey);
    QCOMPARE(text.Lines.size(), size_t(4));
    QCOMPARE(text.line(0), std::string("12345"));
    QCOMPARE(text.line(1), std::string("A\nB\rC"));
    QCOMPARE(text.line(2), std::string());
    QCOMPARE(text.line(3), std::string("LAST"));
    // line() may be asked for an index past the end of Lines and then gives an empty text, which
    // is how short files get by.
    QCOMPARE(text.line(40), std::string());
  }

  void textEndsAtTheFirstZeroByte() {
    std::string bytes = Scramble("01.02.2024\r\nCODE\r\nNAME");
    // "01.02.2024" and its CR LF take 12 bytes, so "CO" ends at 14. The zero goes in after
    // scrambling because the reader stops at a zero in the file's own bytes, not at one in the
    // plain text.
    bytes.insert(14, 1, '\0');  // after "CO"
    const DataFileText text = UnscrambleDataFile(bytes, kDefaultDataFileKey);
    QCOMPARE(text.Lines.size(), size_t(2));
    QCOMPARE(text.line(0), std::string("01.02.2024"));
    QCOMPARE(text.line(1), std::string("CO"));
  }

  // A file that ends early is no error: the missing texts are empty, the missing ratings 0.
  void shortFileGivesEmptyTextsAndZeroRatings() {
    QTemporaryDir dir;
    const std::string path = dir.filePath("short.cry").toStdString();
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // it is loaded.
    std::ofstream(path, std::ios::binary)
        << Scramble("01.02.2024\r\nK-1\r\n\xCF\xE5\xF2\xF0\xEE\xE2\r\n\xCF\xEE\xEB\r\n" + RatingRow(0) + "\r\n");
    const DataFileText text = LoadDataFile(path, kDefaultDataFileKey);
    QCOMPARE(text.Lines.size(), size_t(6));  // the last CR LF opens an empty line 5
    SubjectInfo subject;
    RatingMatrix ratings;
    ratings.fill(3);
    ApplyDataFile(text, subject, ratings);
    QCOMPARE(subject.Code, std::string("K-1"));
    QCOMPARE(subject.FullName, std::string("Петров"));
    QCOMPARE(subject.HeaderLines[3], std::string("\xCF\xEE\xEB"));  // raw Windows-1251, kept for the distance file
    QCOMPARE(subject.HeaderLines[4], RatingRow(0));
    QCOMPARE(subject.HeaderLines[8], std::string());
    RatingMatrix zero;
    QVERIFY(ratings == zero);
  }

  // With bare LF there is no CR LF to split at, so the whole text, its last LF included, becomes
  // the date and the matrix is cleared to 0.
  void unixLineEndsLandInLineZero() {
    std::string plain = "01.02.2024\nIV\nIVANOV\n";
    for (int r = 0; r < kConceptCount; ++r) plain += RatingRow(r) + "\n";
    const DataFileText text = UnscrambleDataFile(Scramble(plain), kDefaultDataFileKey);
    SubjectInfo subject;
    RatingMatrix ratings;
    ratings.fill(4);
    ApplyDataFile(text, subject, ratings);
    QCOMPARE(subject.TestDate, plain);
    QVERIFY(subject.Code.empty());
    QVERIFY(subject.FullName.empty());
    RatingMatrix zero;
    QVERIFY(ratings == zero);
  }

  // Only 41 lines are ever read, however much follows.
  void hugeInputStopsAfterLine40() {
    std::string plain;
    for (int i = 0; i < 41; ++i) plain += "LINE " + std::to_string(i) + "\r\n";
    const std::string filler(100, 'Z');
    while (plain.size() < 8'000'000) plain += filler + "\r\n";
    const DataFileText text = UnscrambleDataFile(Scramble(plain), kDefaultDataFileKey);
    QCOMPARE(text.Lines.size(), size_t(kDataFileLineCount));
    QCOMPARE(text.line(40), std::string("LINE 40"));

    QTemporaryDir dir;
    const std::string path = dir.filePath("huge.cry").toStdString();
    std::ofstream(path, std::ios::binary) << Scramble(plain);
    const DataFileText loaded = LoadDataFile(path, kDefaultDataFileKey);
    // Loading from disk must give the same lines as unscrambling the bytes in memory.
    QCOMPARE(loaded.Lines, text.Lines);
  }

  void missingFileNamesTheFileAndTheReason() {
    QTemporaryDir dir;
    const std::string path = dir.filePath("absent.cry").toStdString();
    try {
      LoadDataFile(path, kDefaultDataFileKey);
      QFAIL("a missing file was read");
    } catch (const FileError& e) {
      QCOMPARE(e.path(), path);
      // The wording of the reason is left open; it just has to be there.
      QVERIFY(!e.reason().empty());
      QVERIFY(std::string(e.what()).find("absent.cry") != std::string::npos);
    }
  }

  // A key is exactly six small Latin letters; each row breaks that in one way or more.
  void malformedKeyIsAnError_data() {
    QTest::addColumn<std::string>("key");
    QTest::newRow("capital") << std::string("Quibog");
    QTest::newRow("five letters") << std::string("quibo");
    QTest::newRow("seven letters") << std::string("quibogg");
    QTest::newRow("digit") << std::string("qu1bog");
    QTest::newRow("empty") << std::string();
    QTest::newRow("Cyrillic") << std::string("ключ");
  }
  void malformedKeyIsAnError() {
    QFETCH(std::string, key);
    // Scramble() runs with the default key here, as the empty key of one row would make it divide
    // by zero.
    QVERIFY_THROWS_EXCEPTION(InputError, UnscrambleDataFile(Scramble("x"), key));
    QVERIFY_THROWS_EXCEPTION(InputError, LoadDataFile("/nonexistent.cry", key));
    QVERIFY_THROWS_EXCEPTION(InputError, BuildDataFileBytes(DataFileContent{}, key));
  }

  void writtenFileReadsBack() {
    DataFileContent content;
    content.Header = {"15.04.2024", "ИВ-07",     "Иванов Иван Петрович", "Пол", "муж", "Возраст",
                      "34",         "Должность", "инженер №2 «НИИ»"};
    for (int r = 1; r <= kConceptCount; ++r) {
      // The values stay within 0 to 99, the most a two-character field holds, with one and two
      // digits mixed: row 1, scale 1 gives 10, row 10, scale 10 gives 0.
      for (int k = 1; k <= kScaleCount; ++k) content.Ratings.set(r, k, static_cast<uint8_t>((r * 7 + k * 3) % 100));
    }
    for (const std::string_view key : {std::string_view("quibog"), std::string_view("abcdef")}) {
      const std::string bytes = BuildDataFileBytes(content, key);
      // The length 3 is given because a string built from the bare literal would end before its
      // zero and leave that byte unchecked.
      QVERIFY(bytes.find_first_of(std::string("\r\n\0", 3)) == std::string::npos);
      SubjectInfo subject;
      RatingMatrix ratings;
      ApplyDataFile(UnscrambleDataFile(bytes, key), subject, ratings);
      QCOMPARE(subject.TestDate, content.Header[0]);
      QCOMPARE(subject.Code, content.Header[1]);
      QCOMPARE(subject.FullName, content.Header[2]);
      // HeaderLines keeps the raw Windows-1251 bytes while Code and FullName are decoded, so the
      // expected text is encoded first. The match is exact: even a blank added behind a text would
      // fail.
      for (int i = 0; i < kHeaderLineCount; ++i) QCOMPARE(subject.HeaderLines[i], EncodeCp1251(content.Header[i]));
      QVERIFY(ratings == content.Ratings);
    }
  }

  // The writer refuses what could not be read back as written.
  void writerRefusals_data() {
    QTest::addColumn<int>("line");
    QTest::addColumn<std::string>("text");
    QTest::addColumn<int>("rating");
    QTest::newRow("line break in a text") << 2 << std::string("Иванов\nИван") << 4;
    QTest::newRow("character outside Windows-1251") << 2 << std::string("Müller") << 4;
    QTest::newRow("scrambles to 0x00") << 0 << std::string("q") << 4;  // 'q' ^ 'q'
    QTest::newRow("scrambles to CR") << 0 << std::string("|") << 4;    // '|' ^ 'q' = 0x0D
    QTest::newRow("scrambles to LF") << 0 << std::string("12c") << 4;  // 'c' ^ 'i' = 0x0A; nothing moves the date
    // 100 needs three characters and a field has two. The text of this row can be stored, so the
    // rating alone is at fault.
    QTest::newRow("rating above 99") << 3 << std::string("Пол") << 100;
  }
  void writerRefusals() {
    QFETCH(int, line);
    QFETCH(std::string, text);
    QFETCH(int, rating);
    DataFileContent content;
    content.Ratings.fill(4);
    // One cell takes the row's rating and the rest stay 4. questionMarkInATextIsWritten stores
    // content that is otherwise just as empty, so a refusal here comes from the row's own text or
    // rating.
    content.Ratings.set(5, 5, static_cast<uint8_t>(rating));
    content.Header[line] = text;
    QVERIFY_THROWS_EXCEPTION(InputError, BuildDataFileBytes(content, kDefaultDataFileKey));
  }

  void questionMarkInATextIsWritten() {
    DataFileContent content;
    content.Ratings.fill(4);
    // "?" is an ordinary Windows-1251 character and must not be mistaken for one that cannot be
    // encoded.
    content.Header[2] = "Кто?";
    SubjectInfo subject;
    RatingMatrix ratings;
    ApplyDataFile(UnscrambleDataFile(BuildDataFileBytes(content, kDefaultDataFileKey), kDefaultDataFileKey), subject,
                  ratings);
    QCOMPARE(subject.FullName, std::string("Кто?"));
  }
};

QTEST_GUILESS_MAIN(DataFileTest)
#include "DataFileTest.moc"
