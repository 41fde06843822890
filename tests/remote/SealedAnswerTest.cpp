// The seal of a remote answer: a known key and an answer sealed by the page's
// Web Crypto code in Chromium, answers sealed here with OpenSSL, and every way an
// answer can arrive spoilt: a flipped bit, another key, another invitation, a
// block cut short or mistyped, a paste far too long.

#include <sys/stat.h>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>
#include <sstream>

#include "AnswerSealer.h"
#include "model/DataFile.h"
#include "model/FileError.h"
#include "model/InputError.h"
#include "remote/AnswerText.h"
#include "remote/InvitationList.h"
#include "remote/PsychologistKey.h"
#include "remote/SealedAnswer.h"

using namespace polvec;
using namespace polvec::remote;

namespace {

// Binary mode keeps line ends as they are. A file that cannot be opened reads as an empty string.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Needs an even number of hex digits: each pair becomes one byte, so "bb" gives 0xBB.
std::string FromHex(const std::string& hex) {
  std::string bytes;
  for (size_t i = 0; i < hex.size(); i += 2) bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return bytes;
}

// A complete answer with ratings from 1 to 7: concept 1, scale 1 gives (5 + 3) % 7 + 1 = 2.
AnswerContent SampleAnswer() {
  AnswerContent answer;
  for (int n = 1; n <= kConceptCount; ++n) {
    for (int k = 1; k <= kScaleCount; ++k) answer.Ratings.set(n, k, static_cast<uint8_t>((n * 5 + k * 3) % 7 + 1));
    // Page 1 gives 1007 and page 2 gives 2007. The values differ and need both bytes, so a swapped
    // byte order or a shifted page would show; 16 bits are enough up to page 65.
    answer.PageSeconds[ConceptIndex(n)] = static_cast<uint16_t>(n * 1000 + 7);
  }
  answer.Started = 1798200000;
  answer.Finished = 1798201234;
  return answer;
}

// Compares all that an answer carries, so a field lost in packing fails the round trip even when
// the ratings are right.
bool SameAnswer(const AnswerContent& a, const AnswerContent& b) {
  for (int n = 1; n <= kConceptCount; ++n)
    for (int k = 1; k <= kScaleCount; ++k)
      if (a.Ratings.at(n, k) != b.Ratings.at(n, k)) return false;
  return a.Started == b.Started && a.Finished == b.Finished && a.PageSeconds == b.PageSeconds;
}

mode_t Mode(const std::filesystem::path& path) {
  // Zeroed first: if stat fails, the mode is 0 and matches none of the expected ones.
  struct stat s {};
  ::stat(path.c_str(), &s);
  // Drops the file type bits and leaves the permissions for owner, group and others.
  return s.st_mode & 0777;
}

}  // namespace

// Tests the seal, its text form, the packing and the key file one by one, without the command
// line. Tests that need a key use a temporary folder of their own, so their order does not matter.
class SealedAnswerTest : public QObject {
  Q_OBJECT
 private slots:
  // Sealed by the page in headless Chromium (Web Crypto) for a key kept in the
  // test data; the ratings are those the browser was given, as the data file held them.
  void webCryptoAnswerOpens() {
    QTemporaryDir dir;
    // The key must be in place before LoadOrCreate, which would otherwise make a new one that
    // cannot open the stored answer.
    std::filesystem::copy_file(POLVEC_TEST_DATA "/remote/webcrypto-key.pem",
                               PsychologistKey::FilePath(dir.path().toStdString()));
    const PsychologistKey key = PsychologistKey::LoadOrCreate(dir.path().toStdString());
    const std::string sealed = AnswerFromText(ReadText(POLVEC_TEST_DATA "/remote/webcrypto.answers"));
    const std::string id = FromHex("bb8b9811c54cdcd22366bc9f58637ee5");
    // The id is readable before the seal is opened, which is how an importer can look up the
    // invitation first.
    QCOMPARE(SealedInvitationId(sealed), id);
    const AnswerContent answer = OpenSealedAnswer(sealed, key.key(), id);
    std::istringstream rows(ReadText(POLVEC_TEST_DATA "/remote/webcrypto-ratings.txt"));
    for (int n = 1; n <= kConceptCount; ++n) {
      for (int k = 1; k <= kScaleCount; ++k) {
        // If the file runs out of numbers the value stays 0, which is no valid rating, so the
        // comparison fails.
        int rating = 0;
        rows >> rating;
        QCOMPARE(static_cast<int>(answer.Ratings.at(n, k)), rating);
      }
    }
    // The exact times are not known here, only that they are plausible seconds since 1970 and in
    // order.
    QVERIFY(answer.Started > 1700000000 && answer.Finished >= answer.Started);
  }

  void openSslAnswerRoundTrips() {
    QTemporaryDir dir;
    const PsychologistKey key = PsychologistKey::LoadOrCreate(dir.path().toStdString());
    const std::string id = RandomBytes(kInvitationIdBytes);
    const std::string sealed = test::SealAnswer(SampleAnswer(), key.publicKey(), id);
    // The length is fixed, whatever the ratings are.
    QCOMPARE(sealed.size(), kSealedAnswerBytes);
    const std::string text = AnswerToText(sealed);
    // Keeps the text short enough to paste as one block; the text itself is printed when it grows.
    QVERIFY2(text.size() <= 620, text.c_str());
    QVERIFY(SameAnswer(OpenSealedAnswer(AnswerFromText(text), key.key(), id), SampleAnswer()));
  }

  // Every single bit flipped, in the clear part and in the ciphertext, is refused.
  void everyFlippedBitRefused() {
    QTemporaryDir dir;
    const PsychologistKey key = PsychologistKey::LoadOrCreate(dir.path().toStdString());
    const std::string id = RandomBytes(kInvitationIdBytes);
    const std::string sealed = test::SealAnswer(SampleAnswer(), key.publicKey(), id);
    int refused = 0;
    for (size_t bit = 0; bit < 8 * sealed.size(); ++bit) {
      std::string spoilt = sealed;
      // Bit 13, for example, is in byte 1 with the mask 1 << 5. The copy is made anew each time,
      // so exactly one bit differs.
      spoilt[bit / 8] = static_cast<char>(spoilt[bit / 8] ^ (1 << (bit % 8)));
      try {
        // The true id is passed in, so a flip in the clear id must be noticed against it.
        OpenSealedAnswer(spoilt, key.key(), id);
      } catch (const InputError&) {
        // Only an InputError counts. A flip that was accepted would leave the count short, and any
        // other exception ends the test.
        ++refused;
      }
    }
    QCOMPARE(refused, static_cast<int>(8 * sealed.size()));
  }

  void foreignAnswersRefused_data() {
    QTest::addColumn<QString>("which");
    QTest::newRow("sealed for another key") << "key";
    QTest::newRow("sealed for another invitation") << "invitation";
    QTest::newRow("moved to another invitation") << "moved";
  }
  void foreignAnswersRefused() {
    QFETCH(QString, which);
    QTemporaryDir mine, theirs;
    const PsychologistKey key = PsychologistKey::LoadOrCreate(mine.path().toStdString());
    const PsychologistKey other = PsychologistKey::LoadOrCreate(theirs.path().toStdString());
    const std::string id = RandomBytes(kInvitationIdBytes);
    const std::string otherId = RandomBytes(kInvitationIdBytes);
    std::string sealed;
    // The id asked for is the same in all three rows; only the seal changes.
    std::string expected = id;
    if (which == "key") sealed = test::SealAnswer(SampleAnswer(), other.publicKey(), id);
    if (which == "invitation") sealed = test::SealAnswer(SampleAnswer(), key.publicKey(), otherId);
    if (which == "moved") {
      sealed = test::SealAnswer(SampleAnswer(), key.publicKey(), otherId);
      // Bytes 1 to 16 are the clear id, so this answer claims the right invitation. The id also
      // went into the key and the authenticated header, so the seal does not open.
      sealed.replace(1, kInvitationIdBytes, id);
    }
    QVERIFY_THROWS_EXCEPTION(InputError, OpenSealedAnswer(sealed, key.key(), expected));
  }

  void damagedTextRefused_data() {
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("said");
    QTest::newRow("one character mistyped") << "mistype"
                                            << "incomplete or mistyped";
    QTest::newRow("last line lost") << "truncate"
                                    << "incomplete or mistyped";
    QTest::newRow("END line lost") << "no end"
                                   << "cut short";
    QTest::newRow("a control character") << "control"
                                         << "character that no answer has";
    QTest::newRow("not an answer") << "garbage"
                                   << "not a Polvec answer";
    QTest::newRow("a 10 MB paste") << "huge"
                                   << "far too long";
  }
  void damagedTextRefused() {
    QFETCH(QString, damage);
    QFETCH(QString, said);
    QTemporaryDir dir;
    const PsychologistKey key = PsychologistKey::LoadOrCreate(dir.path().toStdString());
    // The id is not kept, because the text must be refused before anyone asks for it.
    std::string text = AnswerToText(test::SealAnswer(SampleAnswer(), key.publicKey(), RandomBytes(16)));
    // The first character after the opening line, so the damage below falls in the body.
    const size_t body = text.find('\n') + 1;
    // The replacement is always a different letter of the Base64 alphabet, so only a check of the
    // content can notice it.
    if (damage == "mistype") text[body + 10] = text[body + 10] == 'A' ? 'B' : 'A';
    if (damage == "truncate") {
      const size_t end = text.find("-----END");
      // end - 1 is the line break before the END line. Searching from end - 2 skips it and finds
      // the break before the last body line, so that whole line is cut and the END line stays.
      const size_t lastLine = text.rfind('\n', end - 2) + 1;
      text.erase(lastLine, end - lastLine);
    }
    if (damage == "no end") text.erase(text.find("-----END"));
    if (damage == "control") text[body + 5] = '\x07';
    if (damage == "garbage") text = "Hello, here are my answers: 1 2 3";
    if (damage == "huge") text = std::string(10 << 20, 'A');
    QElapsedTimer timer;
    timer.start();
    try {
      AnswerFromText(text);
      QFAIL("a damaged answer was taken");
    } catch (const InputError& e) {
      QVERIFY2(QString::fromStdString(e.what()).contains(said), e.what());
    }
    // Even the 10 MB paste must be refused this quickly, which leaves no room for slow work on
    // each character.
    QVERIFY(timer.elapsed() < 200);
  }

  void incompleteTestRefused_data() {
    QTest::addColumn<QString>("fault");
    QTest::newRow("a rating missing") << "rating";
    QTest::newRow("ends before it starts") << "times";
    QTest::newRow("too short") << "short";
  }
  // These faults lie inside the plaintext, where a seal would open without complaint, so unpacking
  // has to find them.
  void incompleteTestRefused() {
    QFETCH(QString, fault);
    AnswerContent answer = SampleAnswer();
    // 0 stands for a rating that was not given.
    if (fault == "rating") answer.Ratings.set(17, 9, 0);
    if (fault == "times") answer.Finished = answer.Started - 1;
    // Packing takes the faulty answers as they are; it runs outside the check below, so an
    // exception here would fail the test.
    std::string plaintext = PackAnswer(answer);
    // One byte less than the fixed layout needs.
    if (fault == "short") plaintext.pop_back();
    QVERIFY_THROWS_EXCEPTION(InputError, UnpackAnswer(plaintext));
  }

  void keyFileKeptPrivate() {
    QTemporaryDir dir;
    // This subfolder does not exist yet, so the first call has to create it with its permissions.
    const std::filesystem::path folder = std::filesystem::path(dir.path().toStdString()) / "remote";
    const std::string first = PsychologistKey::LoadOrCreate(folder).publicKey();
    QCOMPARE(Mode(PsychologistKey::FilePath(folder)), mode_t{0600});
    QCOMPARE(Mode(folder), mode_t{0700});
    // The second call must load the saved key. A new one would make all answers to pages already
    // sent unreadable.
    QCOMPARE(PsychologistKey::LoadOrCreate(folder).publicKey(), first);
    // An uncompressed P-256 point: one leading byte and two coordinates of 32 bytes.
    QCOMPARE(first.size(), size_t{65});
  }

  // A key file that is not a key is never replaced: the answers still out need it.
  void foreignKeyFileLeftAlone() {
    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    // The temporary stream is destroyed at the end of the statement, so the text is on disk before
    // the key is loaded.
    std::ofstream(PsychologistKey::FilePath(folder)) << "not a key";
    QVERIFY_THROWS_EXCEPTION(FileError, PsychologistKey::LoadOrCreate(folder));
    // The error alone is not enough; the content must be untouched as well.
    QCOMPARE(ReadText(PsychologistKey::FilePath(folder).string()), std::string("not a key"));
  }

  // An empty file is a first writing cut off: a key is made.
  void emptyKeyFileReplaced() {
    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    std::ofstream(PsychologistKey::FilePath(folder)).close();
    QCOMPARE(PsychologistKey::LoadOrCreate(folder).publicKey().size(), size_t{65});
    // The empty file was made with ordinary permissions, so writing the key must also narrow them.
    QCOMPARE(Mode(PsychologistKey::FilePath(folder)), mode_t{0600});
  }
};

QTEST_GUILESS_MAIN(SealedAnswerTest)
#include "SealedAnswerTest.moc"
