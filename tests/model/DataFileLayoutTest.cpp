// The layout of a data file's header: every code and name that some layout can
// hold is written and reads back exactly, in the report and the distance file's
// name too; the rest is refused naming the field and the letter. Checked against
// a reader and a search of our own: the scrambling is undone here by hand, and
// whether a text can be stored is found by trying every number of blanks after
// the date.

#include <QTest>
#include <random>

#include "analysis/DataCommands.h"
#include "model/Cp1251.h"
#include "model/DataFile.h"
#include "model/DataFileLayout.h"
#include "model/InputError.h"
#include "model/OutputFileNames.h"
#include "report/ReportMarkup.h"

using namespace polvec;

namespace {

constexpr std::string_view kDate = "15.04.2024";

DataFileContent Content(const std::string& code, const std::string& name, const std::string& position = "врач") {
  DataFileContent content;
  content.Header = {std::string(kDate), code, name, "Пол", "жен", "Возраст", "35", "Должность", position};
  content.Ratings.fill(4);
  return content;
}

// The plain text of the scrambled bytes split at CR LF, as the format describes it.
std::vector<std::string> PlainLines(const std::string& bytes, std::string_view key) {
  std::string plain = bytes;
  for (size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<char>(plain[i] ^ key[i % key.size()]);
  std::vector<std::string> lines;
  for (size_t start = 0; start < plain.size();) {
    const size_t end = plain.find("\r\n", start);
    lines.push_back(plain.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

bool NoByteTheReaderStopsAt(const std::string& bytes) {
  return bytes.find_first_of(std::string("\0\r\n", 3)) == std::string::npos;
}

// Whether the header can be stored with some number of blanks after the date,
// the only freedom before the code and the name: tried one by one.
bool SomeDateBlanksHold(const std::string& code, const std::string& name, std::string_view key) {
  for (size_t blanks = 0; blanks < 6; ++blanks) {
    std::string plain = std::string(kDate) + std::string(blanks, ' ') + "\r\n" + EncodeCp1251(code) + "\r\n" +
                        EncodeCp1251(name) + "\r\n";
    for (size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<char>(plain[i] ^ key[i % key.size()]);
    if (NoByteTheReaderStopsAt(plain)) return true;
  }
  return false;
}

// Writes, reads back with the program's reader and with the plain split above,
// and compares every text with what was given.
void CheckStoredExactly(const DataFileContent& content, std::string_view key) {
  const std::string bytes = BuildDataFileBytes(content, key);
  QVERIFY(NoByteTheReaderStopsAt(bytes));
  const std::vector<std::string> plain = PlainLines(bytes, key);
  QCOMPARE(plain.size(), size_t(kHeaderLineCount + kConceptCount));
  for (size_t i = 0; i < kHeaderLineCount; ++i) {
    const std::string given = EncodeCp1251(content.Header[i]);
    // Only blanks after the date, a label or a value; the code and name as typed.
    QVERIFY(plain[i].compare(0, given.size(), given) == 0);
    const std::string rest = plain[i].substr(given.size());
    QVERIFY(rest.find_first_not_of(' ') == std::string::npos);
    QVERIFY(rest.empty() || TakesTrailingBlanks(i));
  }
  SubjectInfo subject;
  RatingMatrix ratings;
  ApplyDataFile(UnscrambleDataFile(bytes, key), subject, ratings);
  QCOMPARE(subject.Code, content.Header[1]);
  QCOMPARE(subject.FullName, content.Header[2]);
  QCOMPARE(subject.TestDate, content.Header[0]);
  QVERIFY(ShownHeaderTexts(subject) == content.Header);
  QVERIFY(ratings == content.Ratings);
  QCOMPARE(DistanceFileName(SafeFileStem(subject.Code)), DistanceFileName(SafeFileStem(content.Header[1])));
  ReportLines report;
  AppendOpenHeader(subject, report);
  const FormattedReport formatted = ApplyReportMarkup(report);
  QCOMPARE(formatted.paragraphs[0].plainText(),
           "Код: " + content.Header[1] + "  ФИО: " + content.Header[2] + "  Дата теста: " + content.Header[0]);
  // The third label and value line: the value right-aligned in eight characters.
  const auto width = static_cast<size_t>(QString::fromStdString(content.Header[8]).size());
  QCOMPARE(formatted.paragraphs[4].plainText(),
           content.Header[7] + ": " + std::string(8 - std::min<size_t>(8, width), ' ') + content.Header[8]);
}

}  // namespace

Q_DECLARE_METATYPE(std::string)

class DataFileLayoutTest : public QObject {
  Q_OBJECT

 private slots:
  // Codes, names and positions as psychologists type them. `refused` is the
  // letter the refusal names, empty when the subject is stored.
  void typicalHeaders_data() {
    QTest::addColumn<std::string>("code");
    QTest::addColumn<std::string>("name");
    QTest::addColumn<std::string>("position");
    QTest::addColumn<std::string>("refused");
    const struct {
      const char* code;
      const char* name;
      const char* position;
      const char* refused;
    } rows[] = {
        {"ivanov01", "Иванов Иван Иванович", "инженер", ""},
        {"petrov", "Петров Пётр", "врач", ""},
        {"smirnova", "Смирнова Анна", "врач", ""},
        {"subj07", "", "врач", ""},
        {"client12", "Клиент 12", "врач", ""},
        {"kuznetsova", "Кузнецова Мария", "учитель", ""},
        {"popov", "Попов", "врач", ""},
        {"volkov", "Волков", "врач", ""},
        {"lebedev", "", "врач", ""},
        {"novikov", "", "врач", ""},
        {"pavlov", "", "врач", ""},
        {"kozlov", "", "врач", ""},
        {"egorov", "", "врач", ""},
        {"dmitriev", "Дмитриев Дмитрий", "врач", ""},
        {"orlova2024", "Орлова", "врач", ""},
        {"belova_student", "Белова", "врач", ""},
        {"grp3-s14", "", "врач", ""},
        {"m.ivanova", "Maria Ivanova", "врач", ""},
        {"test", "Test Subject", "врач", ""},
        {"ab01", "John Smith", "врач", ""},
        {"chloe", "Chloe Dubois", "designer", ""},
        {"zoe", "Zoe Brown", "врач", ""},
        {"k-77", "Kim Lee", "manager", ""},
        {"anon", "", "developer", ""},
        {"s01", "", "teacher", ""},
        {"oo", "Oleg Orlov", "engineer", ""},
        {"hello", "", "врач", ""},
        {"qwerty", "", "врач", ""},
        {"jmbo", "", "врач", ""},
        {"obo", "", "врач", ""},
        {"x", "", "врач", ""},
        {"Ivanov01", "Иванов", "врач", ""},
        {"IvAnOv", "", "врач", ""},
        {"Группа7-ivanov", "", "врач", ""},
        {"SOKOLOV", "Соколов", "врач", ""},
        {"sokolov", "Соколов Олег", "врач", "o"},
        {"morozov", "", "врач", "o"},
        {"bbbbbb", "", "врач", "b"},
    };
    for (const auto& row : rows) {
      QTest::newRow(row.code) << std::string(row.code) << std::string(row.name) << std::string(row.position)
                              << std::string(row.refused);
    }
  }
  void typicalHeaders() {
    QFETCH(std::string, code);
    QFETCH(std::string, name);
    QFETCH(std::string, position);
    QFETCH(std::string, refused);
    const DataFileContent content = Content(code, name, position);
    if (refused.empty()) {
      CheckStoredExactly(content, kDefaultDataFileKey);
      return;
    }
    try {
      BuildDataFileBytes(content, kDefaultDataFileKey);
      QFAIL("a header no layout holds was written");
    } catch (const InputError& e) {
      const std::string message = e.what();
      QVERIFY2(message.find("the code \"" + code + "\"") != std::string::npos, e.what());
      QVERIFY2(message.find("\"" + refused + "\" (character") != std::string::npos, e.what());
    }
    // The capital form, which the refusal offers, is always stored.
    CheckStoredExactly(Content(WithLatinCapitals(code), name, position), kDefaultDataFileKey);
  }

  // Codes of Latin letters and digits of up to 12 characters with an empty or a
  // Cyrillic name: stored and read back exactly whenever some number of blanks
  // after the date holds them, refused otherwise. A file that needs no blanks is
  // the plain scrambled text, as before.
  void randomCodesAreStoredWheneverSomeLayoutHoldsThem() {
    std::mt19937 generator(20241225);
    const std::string alphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const std::string names[] = {"", "Иванова Мария Петровна", "Ёж"};
    for (const std::string_view key : {kDefaultDataFileKey, std::string_view("abcdef")}) {
      for (int n = 0; n < 20000; ++n) {
        std::string code(1 + generator() % 12, ' ');
        for (char& c : code) c = alphabet[generator() % alphabet.size()];
        const std::string& name = names[generator() % std::size(names)];
        const DataFileContent content = Content(code, name);
        if (SomeDateBlanksHold(code, name, key)) {
          CheckStoredExactly(content, key);
          if (QTest::currentTestFailed()) QFAIL(code.c_str());
        } else {
          QVERIFY_THROWS_EXCEPTION(InputError, BuildDataFileBytes(content, key));
        }
      }
    }
  }

  // Each label or value line is moved by the blanks after the line before it, so
  // Latin texts there are stored whatever the code does to the first lines.
  void labelsAndValuesMoveOnTheirOwn() {
    DataFileContent content = Content("ivanov01", "Ivanova Olga");
    content.Header = {"01.02.2025", "ivanov01", "Ivanova Olga", "sex", "female", "age", "41", "job", "developer"};
    CheckStoredExactly(content, kDefaultDataFileKey);
  }

  // A file from another program with blanks at the end of these lines shows them
  // no more than ours does; the distance file still copies the bytes.
  void shownTextsDropTheLayoutsBlanks_data() {
    QTest::addColumn<int>("line");
    QTest::addColumn<std::string>("raw");
    QTest::addColumn<std::string>("shown");
    QTest::newRow("date") << 0 << std::string("15.04.2024   ") << std::string("15.04.2024");
    QTest::newRow("code keeps its blanks") << 1 << std::string("AB ") << std::string("AB ");
    QTest::newRow("name keeps its blanks") << 2 << std::string("Иванов  ") << std::string("Иванов  ");
    QTest::newRow("label") << 3 << std::string("Пол ") << std::string("Пол");
    QTest::newRow("value, leading blanks kept") << 8 << std::string(" врач  ") << std::string(" врач");
    QTest::newRow("blank value") << 6 << std::string("   ") << std::string();
    QTest::newRow("tab is not a layout blank") << 0 << std::string("1.1.2024\t") << std::string("1.1.2024\t");
  }
  void shownTextsDropTheLayoutsBlanks() {
    QFETCH(int, line);
    QFETCH(std::string, raw);
    QFETCH(std::string, shown);
    QCOMPARE(ShownHeaderText(EncodeCp1251(raw), static_cast<size_t>(line)), shown);
  }

  // What no data file holds is refused per character, whatever else the line holds.
  void unstorableCharactersAreNamed_data() {
    QTest::addColumn<int>("line");
    QTest::addColumn<std::string>("text");
    QTest::addColumn<std::string>("named");
    QTest::newRow("emoji after a question mark") << 2 << std::string("Кто это? 😀") << std::string("\"😀\" (U+1F600)");
    QTest::newRow("emoji alone") << 2 << std::string("Кто это 😀") << std::string("\"😀\" (U+1F600)");
    QTest::newRow("umlaut") << 1 << std::string("Müller") << std::string("\"ü\" (U+00FC)");
    QTest::newRow("tab") << 4 << std::string("a\tb") << std::string("U+0009");
    QTest::newRow("line break") << 2 << std::string("Иванов\nИван") << std::string("U+000A");
  }
  void unstorableCharactersAreNamed() {
    QFETCH(int, line);
    QFETCH(std::string, text);
    QFETCH(std::string, named);
    DataFileContent content = Content("A1", "Б");
    content.Header[static_cast<size_t>(line)] = text;
    try {
      BuildDataFileBytes(content, kDefaultDataFileKey);
      QFAIL("written");
    } catch (const InputError& e) {
      QVERIFY2(std::string(e.what()).find(named) != std::string::npos, e.what());
      QVERIFY2(std::string(e.what()).find(HeaderFieldName(static_cast<size_t>(line))) == 0, e.what());
    }
  }
};

QTEST_GUILESS_MAIN(DataFileLayoutTest)
#include "DataFileLayoutTest.moc"
