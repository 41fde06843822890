// The report's "%W.Pf" fields round half away from zero on the exact binary
// value, and their fast integer method must agree with that everywhere. The
// oracle here works on the exact decimal expansion that the C library prints
// with enough digits: round up exactly when the first dropped digit is 5 or more.

#include <QTest>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include "report/NumberFormat.h"

namespace {

// Checks polvec::FormatFixed against an oracle and against a table of results written by hand. The
// oracle prints the absolute value with 1100 decimals, cuts the text after the wanted ones,
// carries the rounding through it digit by digit, and then adds separator, sign and padding. The
// random slot gives the same seeded values to both and counts differences; the table slot does
// without the oracle, so it checks the rounding rule independently.
template <typename Float>
std::string Expected(Float value, int width, int precision, const std::string& separator) {
  static char exact[1400];
  if constexpr (sizeof(Float) == sizeof(double)) {
    // The smallest double, 2^-1074, ends after 1074 decimals, so 1100 hold the whole fraction of
    // every double.
    std::snprintf(exact, sizeof exact, "%.1100f", static_cast<double>(std::fabs(value)));
  } else {
    std::snprintf(exact, sizeof exact, "%.1100Lf", static_cast<long double>(std::fabs(value)));
  }
  std::string digits(exact);
  const size_t point = digits.find('.');
  const bool up = digits[point + 1 + precision] >= '5';
  digits.resize(point + 1 + precision);
  if (precision == 0) digits.pop_back();
  if (up) {
    size_t i = digits.size();
    // 99.95 with one decimal: the 99.9 that is left turns into 00.0 from the right, stepping over
    // the point, and then gets a 1 in front, giving 100.0.
    while (i-- > 0) {
      if (digits[i] == '.') continue;
      if (digits[i] != '9') {
        ++digits[i];
        break;
      }
      digits[i] = '0';
      if (i == 0) digits.insert(digits.begin(), '1');
    }
  }
  // This has to follow the carry, which recognises the point only as '.'; the separator may be
  // several bytes long.
  if (precision > 0) digits.replace(digits.find('.'), 1, separator);
  if (std::signbit(value)) digits.insert(digits.begin(), '-');
  const auto chars = static_cast<int>(polvec::CharCount(digits));
  // A number wider than the field gives a negative difference, which as size_t would be enormous,
  // so max turns it into no padding.
  return std::string(static_cast<size_t>(std::max(0, width - chars)), ' ') + digits;
}

}  // namespace

class FixedFormatTest : public QObject {
  Q_OBJECT

 private slots:
  void agreesWithTheExactExpansion() {
    std::mt19937_64 rng(20240601);
    const std::string separators[] = {".", ",", "٫"};
    int failures = 0;
    for (int i = 0; i < 50000 && failures < 5; ++i) {
      const int precision = static_cast<int>(rng() % 5);
      const int width = static_cast<int>(rng() % 12);
      const std::string& sep = separators[rng() % 3];
      double d = 0;
      // Each family gets every fifth value. Thousandths such as 4.35 look like ties in decimal but
      // lie beside them in binary, while small powers of two such as 1/2 or 1/4 give real ties.
      switch (i % 5) {
        case 0: d = static_cast<double>(static_cast<int64_t>(rng() % 200001) - 100000) / 6.0; break;   // means
        case 1: d = std::sqrt(static_cast<double>(rng() % 100000)) / 6.0; break;                       // spreads
        case 2: d = static_cast<double>(static_cast<int64_t>(rng() % 20001) - 10000) / 1000.0; break;  // near ties
        case 3:
          d = std::ldexp(static_cast<double>(rng() % 1000001), -static_cast<int>(rng() % 70));
          break;  // exact ties
        default: d = std::ldexp(static_cast<double>(rng() >> 11), static_cast<int>(rng() % 90) - 100); break;
      }
      // Dividing by three fills the low bits that long double has beyond a double, where the
      // platform has them.
      const long double ld = static_cast<long double>(d) / 3.0L;
      const std::string gotD = polvec::FormatFixed(d, width, precision, sep);
      const std::string gotL = polvec::FormatFixed(ld, width, precision, sep);
      if (gotD != Expected(d, width, precision, sep) || gotL != Expected(ld, width, precision, sep)) {
        ++failures;
        qWarning("%.17g (and /3 extended) width %d precision %d: %s / %s, expected %s / %s", d, width, precision,
                 gotD.c_str(), gotL.c_str(), Expected(d, width, precision, sep).c_str(),
                 Expected(ld, width, precision, sep).c_str());
      }
    }
    QCOMPARE(failures, 0);
  }

  void edgeCases_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("precision");
    QTest::addColumn<QString>("expected");
    QTest::newRow("tie up") << 6.25 << 5 << 1 << "  6.3";
    QTest::newRow("negative tie away from zero") << -2.5 << 0 << 0 << "-3";
    QTest::newRow("below the tie") << 4.35 << 4 << 1 << " 4.3";           // 4.3499999... in binary
    QTest::newRow("a tie only in decimal") << 9.995 << 0 << 2 << "9.99";  // 9.99499999...
    QTest::newRow("carry") << 99.95 << 0 << 1 << "100.0";                 // 99.9500000000000028...
    QTest::newRow("small with leading zeros") << 0.0625 << 0 << 3 << "0.063";
    QTest::newRow("negative zero keeps its sign") << -0.01 << 5 << 1 << " -0.0";
    // 1e20 is above 2^64, about 1.8e19, so its digits do not fit a 64-bit integer.
    QTest::newRow("beyond the fast method") << 1e20 << 0 << 1 << "100000000000000000000.0";
    QTest::newRow("wider than the field buffer") << 1.5 << 140 << 1 << QString(137, ' ') + "1.5";
  }

  void edgeCases() {
    QFETCH(double, value);
    QFETCH(int, width);
    QFETCH(int, precision);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(polvec::FormatFixed(value, width, precision, ".")), expected);
  }
};

QTEST_GUILESS_MAIN(FixedFormatTest)
#include "FixedFormatTest.moc"
