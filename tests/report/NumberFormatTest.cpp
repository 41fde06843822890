// The report's number fields: printf widths counted in characters, halves
// rounded away from zero on the exact binary value, the user's separator.

#include <QTest>
#include <cmath>
#include <cstdio>
#include <random>

#include "report/NumberFormat.h"

using namespace polvec;

// Checks FormatFixed, FormatInt and PadLeft with tables of exact texts, and FormatFixed also
// against snprintf on 200,000 values. The table rows run through both the double and the long
// double overload, which must give the same text. A second table holds long double values close to
// a tie, where a detour through double would change the result. The metatype declaration lets the
// tables hold std::string, so that odd bytes reach the comparison unchanged.
Q_DECLARE_METATYPE(std::string)

class NumberFormatTest : public QObject {
  Q_OBJECT

 private slots:
  void fixed_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("precision");
    QTest::addColumn<std::string>("separator");
    QTest::addColumn<std::string>("text");
    // 6.25 is exact in binary and lies midway between 6.2 and 6.3. Rounding halves to even, as the
    // C library does, would give 6.2; the next three rows would likewise give 12, 62 and 0.
    QTest::newRow("tie up, one decimal") << 6.25 << 4 << 1 << std::string(".") << std::string(" 6.3");
    QTest::newRow("tie up, no decimals") << 12.5 << 2 << 0 << std::string(".") << std::string("13");
    QTest::newRow("odd tie, no decimals") << 62.5 << 2 << 0 << std::string(".") << std::string("63");
    QTest::newRow("half, no decimals") << 0.5 << 2 << 0 << std::string(".") << std::string(" 1");
    // The nearest double is about 1.00499999999999989, so the first dropped digit is a 4 and
    // nothing is rounded up.
    QTest::newRow("nearest 1.005 lies below") << 1.005 << 0 << 2 << std::string(".") << std::string("1.00");
    QTest::newRow("nearest 9.95 lies below") << 9.95 << 4 << 1 << std::string(".") << std::string(" 9.9");
    QTest::newRow("nearest 0.05 lies above") << 0.05 << 4 << 1 << std::string(".") << std::string(" 0.1");
    QTest::newRow("exact eighth") << 0.125 << 0 << 2 << std::string(".") << std::string("0.13");
    QTest::newRow("exact 2.375") << 2.375 << 5 << 2 << std::string(".") << std::string(" 2.38");
    // The nearest double is 9.99499999..., below the half, so the nines stay and nothing is
    // carried; the carry to a new digit is tested by 99.5 below.
    QTest::newRow("carry through nines") << 9.995 << 5 << 2 << std::string(".") << std::string(" 9.99");
    QTest::newRow("tie carries through nines") << 9.75 << 4 << 1 << std::string(".") << std::string(" 9.8");
    // The field width is a minimum: the result grows to three characters in a field of two and is
    // not cut.
    QTest::newRow("tie carries to a new digit") << 99.5 << 2 << 0 << std::string(".") << std::string("100");
    QTest::newRow("negative tie away from zero") << -2.5 << 3 << 0 << std::string(".") << std::string(" -3");
    QTest::newRow("zero") << 0.0 << 4 << 1 << std::string(".") << std::string(" 0.0");
    QTest::newRow("comma") << 6.25 << 4 << 1 << std::string(",") << std::string(" 6,3");
    QTest::newRow("comma, two decimals") << 4.1666666666666667 << 5 << 2 << std::string(",") << std::string(" 4,17");
    // The field counts characters: a two-byte separator takes one place.
    QTest::newRow("two-byte separator") << 6.25 << 5 << 1 << std::string("\u066B") << std::string("  6\u066B3");
    // "6<->3" is five characters, so a field of seven gets two blanks.
    QTest::newRow("three-character separator") << 6.25 << 7 << 1 << std::string("<->") << std::string("  6<->3");
    // A stray continuation byte starts no character, so it takes no place.
    QTest::newRow("lone continuation byte") << 6.25 << 4 << 1 << std::string("\x80")
                                            << std::string(
                                                   "  6\x80"
                                                   "3");
    QTest::newRow("long separator") << 1.25 << 0 << 1 << std::string(120, '~') << "1" + std::string(120, '~') + "3";
    // "-1.50" takes five of the 200 places, sign included, which leaves 195 blanks in front.
    QTest::newRow("very wide field") << -1.5 << 200 << 2 << std::string(".") << std::string(195, ' ') + "-1.50";
    QTest::newRow("wider than the field") << 100.0 << 4 << 1 << std::string(".") << std::string("100.0");
    QTest::newRow("no width") << 3.14159 << 0 << 3 << std::string(".") << std::string("3.142");
    QTest::newRow("large") << 1e20 << 0 << 1 << std::string(".") << std::string("100000000000000000000.0");
  }
  void fixed() {
    QFETCH(double, value);
    QFETCH(int, width);
    QFETCH(int, precision);
    QFETCH(std::string, separator);
    QFETCH(std::string, text);
    QCOMPARE(FormatFixed(value, width, precision, separator), text);
    // The extended overload agrees on every value a double holds.
    QCOMPARE(FormatFixed(static_cast<long double>(value), width, precision, separator), text);
  }

  // Extended values that no double holds: rounding them to double first would
  // move them onto or off a tie.
  void extendedPrecision_data() {
    // These rows need a long double with more bits than a double. Near 0.125 a double cannot
    // resolve 2^-62, so 0.125 - 2^-62 would become 0.125 itself, a tie, and print 0.13 instead of
    // 0.12.
    QTest::addColumn<long double>("value");
    QTest::addColumn<int>("precision");
    QTest::addColumn<std::string>("text");
    QTest::newRow("just below an eighth") << 0.125L - std::ldexp(1.0L, -62) << 2 << std::string("0.12");
    QTest::newRow("just above an eighth") << 0.125L + std::ldexp(1.0L, -62) << 2 << std::string("0.13");
    QTest::newRow("just below a half") << 12.5L - std::ldexp(1.0L, -59) << 0 << std::string("12");
    QTest::newRow("long double 1.005 lies below") << 1.005L << 2 << std::string("1.00");
    // The double nearest 4.45 lies just above it and would print 4.5; the nearest 64-bit extended
    // value lies just below, hence 4.4.
    QTest::newRow("long double 4.45 lies below") << 4.45L << 1 << std::string("4.4");
    // 6200 / 496 is exactly 12.5, a real tie, so it goes up to 13.
    QTest::newRow("percentage 62 of 496") << 62.0L * 100 / 496 << 0 << std::string("13");
    QTest::newRow("percentage 100 of 96") << 1.0L * 100 / 96 << 1 << std::string("1.0");
  }
  void extendedPrecision() {
    QFETCH(long double, value);
    QFETCH(int, precision);
    QFETCH(std::string, text);
    QCOMPARE(FormatFixed(value, 0, precision, "."), text);
  }

  // Away from ties the digits are the exact decimal rounding, which is what
  // the C library prints; on a tie the C library rounds to even and we round
  // up, which is what it prints for the next double above.
  void agreesWithPrintfOffTies() {
    std::mt19937_64 engine(7);
    std::uniform_real_distribution<double> any(0.0, 14.0);
    for (int n = 0; n < 200000; ++n) {
      // Every fourth value on the 1/16 grid, where the ties of 0..2 decimals lie.
      const double x = n % 4 == 0 ? (n / 4 % 2000) / 16.0 : any(engine);
      for (int precision = 0; precision <= 2; ++precision) {
        // With a 64-bit significand the product is exact: 100 is 25 times a power of two and adds
        // at most five bits to the 53 of x. The test for a fraction of exactly one half therefore
        // finds true ties only.
        const long double scaled = static_cast<long double>(x) * std::pow(10.0L, precision);
        const bool tie = scaled - std::floor(scaled) == 0.5L;
        char expected[64];
        // For 6.25 with one decimal, the scaled value is 62.5, a tie, so snprintf gets the next
        // double above 6.25 and prints 6.3 rather than 6.2.
        std::snprintf(expected, sizeof expected, "%6.*f", precision, tie ? std::nextafter(x, HUGE_VAL) : x);
        const std::string actual = FormatFixed(x, 6, precision, ".");
        if (actual != expected) {
          // QFAIL leaves the slot at the first difference; 17 significant digits are enough to
          // identify the double that caused it.
          QFAIL(qPrintable(QStringLiteral("%1 with %2 decimals: \"%3\", expected \"%4\"")
                               .arg(x, 0, 'g', 17)
                               .arg(precision)
                               .arg(QString::fromStdString(actual), QString::fromLatin1(expected))));
        }
      }
    }
  }

  void integersAndTexts_data() {
    // The formatting calls run while the table is being built, so each row carries a finished
    // result and the slot only compares.
    QTest::addColumn<std::string>("actual");
    QTest::addColumn<std::string>("text");
    QTest::newRow("%2d") << FormatInt(5, 2) << std::string(" 5");
    QTest::newRow("%2d wider") << FormatInt(123, 2) << std::string("123");
    QTest::newRow("%3d negative") << FormatInt(-1, 3) << std::string(" -1");
    QTest::newRow("%10d") << FormatInt(12, 10) << std::string("        12");
    QTest::newRow("%11d") << FormatInt(12, 11) << std::string("         12");
    QTest::newRow("%30d negative") << FormatInt(-42, 30) << std::string(27, ' ') + "-42";
    // The text has 11 characters but 21 bytes. Counting characters leaves 14 blanks; counting
    // bytes would leave 4.
    QTest::newRow("%25s Cyrillic") << PadLeft("Мое будущее", 25) << std::string(14, ' ') + "Мое будущее";
    QTest::newRow("%8s longer") << PadLeft("инженер-конструктор", 8) << std::string("инженер-конструктор");
    QTest::newRow("%8s empty") << PadLeft("", 8) << std::string(8, ' ');
  }
  void integersAndTexts() {
    QFETCH(std::string, actual);
    QFETCH(std::string, text);
    QCOMPARE(actual, text);
  }
};

QTEST_GUILESS_MAIN(NumberFormatTest)
#include "NumberFormatTest.moc"
