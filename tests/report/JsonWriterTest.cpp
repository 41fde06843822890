// JSON for scripts: shortest round-trip numbers, null for undefined figures,
// valid UTF-8 strings, and the layout of objects and arrays.

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>

#include "report/JsonWriter.h"

using namespace polvec;

// Checks number texts, string escaping and the layout of whole documents, each against exact
// expected text. Numbers are also tested by a property: thousands of random doubles must read back
// unchanged through strtod, and the same value with one significant digit fewer must not. The
// layout slot builds one document through chained calls, compares it byte for byte and then has Qt
// parse it. Declaring std::string as a metatype lets the data tables carry it to QFETCH.
Q_DECLARE_METATYPE(std::string)

class JsonWriterTest : public QObject {
  Q_OBJECT

 private slots:
  void shortestDouble_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<std::string>("text");
    QTest::newRow("whole") << 4.0 << std::string("4");
    QTest::newRow("zero") << 0.0 << std::string("0");
    // The comparison is between texts, so the lost sign of a negative zero would show here,
    // although -0.0 == 0.0 as numbers.
    QTest::newRow("negative zero") << -0.0 << std::string("-0");
    QTest::newRow("a tenth") << 0.1 << std::string("0.1");
    QTest::newRow("25/6") << 25.0 / 6 << std::string("4.166666666666667");
    QTest::newRow("1/3") << 1.0 / 3 << std::string("0.3333333333333333");
    QTest::newRow("small") << 1e-300 << std::string("1e-300");
    // This is the smallest subnormal double; one digit is enough to tell it from its neighbours,
    // zero and 1e-323.
    QTest::newRow("smallest") << 5e-324 << std::string("5e-324");
    QTest::newRow("negative") << -0.763157894736842 << std::string("-0.763157894736842");
  }
  void shortestDouble() {
    QFETCH(double, value);
    QFETCH(std::string, text);
    QCOMPARE(ShortestDouble(value), text);
  }

  // Every double reads back exactly, and no shorter text would.
  void numbersReadBackExactly() {
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> unit(-8, 8);
    for (int i = 0; i < 20000; ++i) {
      // Odd rounds stay between -8 and 8; even rounds scale by 2^-300 to 2^39, which also brings
      // in very small values.
      const double x = i % 2 ? unit(random) : std::ldexp(unit(random), static_cast<int>(random() % 340) - 300);
      const std::string text = ShortestDouble(x);
      QCOMPARE(std::strtod(text.c_str(), nullptr), x);
      // The significant digits of the text; one fewer, rounded to nearest, no longer reads back.
      std::string digits = text.substr(0, text.find('e'));
      // With the exponent already cut off, -0.0625 becomes 00625 here and 625 after the next step,
      // so three digits count.
      std::erase_if(digits, [](char c) { return c == '-' || c == '.'; });
      digits.erase(0, digits.find_first_not_of('0'));
      digits.erase(digits.find_last_not_of('0') + 1);
      // A single digit cannot be shortened: "%.0g" is treated as "%.1g" and would print the same
      // digit again.
      if (digits.size() < 2) continue;
      char shorter[400];
      std::snprintf(shorter, sizeof shorter, "%.*g", static_cast<int>(digits.size()) - 1, x);
      QVERIFY2(std::strtod(shorter, nullptr) != x, shorter);
    }
  }

  void strings_data() {
    QTest::addColumn<std::string>("text");
    QTest::addColumn<std::string>("json");
    QTest::newRow("Cyrillic") << std::string("Белова Анна") << std::string("\"Белова Анна\"");
    QTest::newRow("quote and backslash") << std::string("a\"b\\c") << std::string("\"a\\\"b\\\\c\"");
    QTest::newRow("controls") << std::string("a\tb\nc\x01") << std::string("\"a\\tb\\nc\\u0001\"");
    QTest::newRow("malformed UTF-8") << std::string("x\xC0y\xFF") << std::string("\"x\xEF\xBF\xBDy\xEF\xBF\xBD\"");
    // These three bytes encode U+D800, which UTF-8 does not allow; the whole sequence gives one
    // replacement character, whereas the two stray bytes in the row above give one each.
    QTest::newRow("a surrogate in UTF-8") << std::string("\xED\xA0\x80") << std::string("\"\xEF\xBF\xBD\"");
    QTest::newRow("markup is text") << std::string("#351x$") << std::string("\"#351x$\"");
  }
  void strings() {
    QFETCH(std::string, text);
    QFETCH(std::string, json);
    std::string out;
    AppendJsonString(out, text);
    QCOMPARE(out, json);
  }

  void layout() {
    JsonWriter json;
    json.beginObject();
    // Passing true keeps the object on one line; without it each member gets its own line,
    // indented by two blanks per level.
    json.key("a").beginObject(true).key("code").value("X").key("file").null().endObject();
    json.key("list").beginArray();
    json.beginObject(true).key("n").value(1).key("r").value(std::optional<double>()).endObject();
    json.beginObject(true).key("n").value(2).key("r").value(std::optional(0.5)).endObject();
    json.endArray();
    json.key("empty").beginArray(true).endArray();
    // JSON has no NaN, so it is written as null, like the empty optional above.
    json.key("nan").value(std::numeric_limits<double>::quiet_NaN());
    json.key("flags").beginArray(true).boolean(true).boolean(false).endArray();
    json.endObject();
    const std::string text = json.take();
    QCOMPARE(text, std::string("{\n"
                               "  \"a\": {\"code\": \"X\", \"file\": null},\n"
                               "  \"list\": [\n"
                               "    {\"n\": 1, \"r\": null},\n"
                               "    {\"n\": 2, \"r\": 0.5}\n"
                               "  ],\n"
                               "  \"empty\": [],\n"
                               "  \"nan\": null,\n"
                               "  \"flags\": [true, false]\n"
                               "}\n"));
    // The comparison above fixes the layout; a separate parser confirms that the text is valid
    // JSON.
    QJsonParseError error;
    QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
  }
};

QTEST_APPLESS_MAIN(JsonWriterTest)
#include "JsonWriterTest.moc"
