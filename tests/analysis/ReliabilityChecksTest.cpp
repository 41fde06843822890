// Wide spreads, zero spreads and concepts rated all alike.

#include <QTest>

#include "AnalysisFixtures.h"
#include "report/NumberFormat.h"

using namespace polvec;
using namespace polvec::fixtures;

// Builds rating sets whose spreads are known in advance, runs them through Analyse and compares
// whole sections of the report with the expected lines. Each _data slot fills a table, and Qt Test
// runs the slot of the same name once per row. The headings serve as section limits for Between,
// so they have to match the report's wording exactly. In the rating lambdas concepts r count from
// 1, while factors f and ratings i count from 0.
Q_DECLARE_METATYPE(RatingMatrix)
Q_DECLARE_METATYPE(std::vector<std::string>)

namespace {

const std::string kWideHeading = "1. Оценки понятий по факторам могут быть недостаточно надежны при их SD >1.5.";
// Ends the wide-spread section and opens the zero-spread one, so both tests depend on this text.
const std::string kZeroHeading =
    "2. SD оценок понятий = 0 - повышенная ригидность; низкая разрешающая способность оценки; нежелание быть "
    "откровенным.";
const std::string kValidityHeading = "   #051Контроль достоверности данных$";
const std::string kValidityNone = "Недостоверные оценки понятий (все оценки одинаковые) отсутствуют.";
const std::string kAfterValidity = "";

// Every factor of every concept spreads 0.5 (3 4 3 4 3 4) unless `wide(r, f)`
// makes it 3.0 (1 7 1 7 1 7).
template <typename Wide>
RatingMatrix Spreads(Wide wide) {
  // 1 7 1 7 1 7 has mean 4 with every rating 3 away, and 3 4 3 4 3 4 has mean 3.5 with every
  // rating 0.5 away, so neither spread lies near the limits 0 and 1.5.
  return ByFactor([=](int r, int f, int i) { return wide(r, f) ? (i % 2 ? 7 : 1) : (i % 2 ? 4 : 3); });
}

// Appends the closing lines to its own copy of the list. The percentage must arrive already padded
// to four characters, as in " 1.0", because lines are compared character by character.
std::vector<std::string> WithPercentage(const std::string& percent, std::vector<std::string> conceptLines) {
  conceptLines.push_back("");
  conceptLines.push_back("  #051SD>1.5 - " + percent +
                         "$%. При значительной доле - трудности оценочной деятельности, признак снижения надежности "
                         "данных.");
  conceptLines.push_back("                  (>50% - за случайный выбор)");
  conceptLines.push_back("");
  return conceptLines;
}

// The word form after the number suits 2 and 3, the only counts the rows pass.
std::string ConceptLine(int conceptNo, int factors) {
  return PadLeft(ConceptNames[conceptNo - 1], 25) + " (" + std::to_string(factors) + " фактора)";
}

}  // namespace

class ReliabilityChecksTest : public QObject {
  Q_OBJECT

 private slots:
  void wideSpreads_data() {
    QTest::addColumn<RatingMatrix>("ratings");
    QTest::addColumn<std::vector<std::string>>("section");
    QTest::newRow("none") << Spreads([](int, int) { return false; })
                          << std::vector<std::string>{"", "  Отсутствуют понятия с SD оценок по факторам >1.5.", ""};
    // 1 1 1 4 4 4 has mean 2.5 with every rating 1.5 away, so the SD is exactly 1.5 and the limit
    // must be strict.
    QTest::newRow("exactly 1.5 is not wide")
        << ByFactor([](int, int, int i) { return i < 3 ? 1 : 4; })
        << std::vector<std::string>{"", "  Отсутствуют понятия с SD оценок по факторам >1.5.", ""};
    // 1 of 96 pairs is 1.04%. The percentage counts pairs, while a concept gets its own line only
    // from two wide factors on.
    QTest::newRow("one pair: 1.0, no concept line")
        << Spreads([](int r, int f) { return r == 9 && f == 2; }) << WithPercentage(" 1.0", {});
    // Six concepts with one wide factor each: 6 / 96 is exactly 6.25%, a tie that must round up;
    // rounding half to even would print 6.2.
    QTest::newRow("six pairs: 6.25 prints 6.3")
        << Spreads([](int r, int f) { return r <= 6 && f == 0; }) << WithPercentage(" 6.3", {});
    // Concept 4 is wide in F2 and F3 and concept 25 in all three, so 5 / 96 = 5.208% prints as
    // 5.2.
    QTest::newRow("two and three factors") << Spreads([](int r, int f) { return (r == 4 && f > 0) || r == 25; })
                                           << WithPercentage(" 5.2", {ConceptLine(4, 2), ConceptLine(25, 3)});
    // Concepts 17 to 32 with three wide factors each make 16 * 3 = 48 pairs, listed in concept
    // order.
    std::vector<std::string> sixteen;
    for (int r = 17; r <= 32; ++r) sixteen.push_back(ConceptLine(r, 3));
    QTest::newRow("48 pairs: 50.0") << Spreads([](int r, int) { return r > 16; }) << WithPercentage("50.0", sixteen);
    std::vector<std::string> all;
    for (int r = 1; r <= 32; ++r) all.push_back(ConceptLine(r, 3));
    // "100.0" takes five characters where the other percentages take four, so the line grows by
    // one and no digit is cut.
    QTest::newRow("all 96: 100.0 overflows the field")
        << Spreads([](int, int) { return true; }) << WithPercentage("100.0", all);
  }
  void wideSpreads() {
    QFETCH(RatingMatrix, ratings);
    QFETCH(std::vector<std::string>, section);
    QCOMPARE(Between(Analyse(ratings).lines(), kWideHeading, kZeroHeading), section);
  }

  void zeroSpreadAndValidity_data() {
    QTest::addColumn<RatingMatrix>("ratings");
    QTest::addColumn<std::vector<std::string>>("zero");
    QTest::addColumn<std::vector<std::string>>("validity");
    // A uniform concept still gets one line per factor; r is the concept number from 1, hence the
    // r - 1 index.
    auto zeroLines = [](int r) {
      std::vector<std::string> lines;
      for (int f = 1; f <= 3; ++f)
        lines.push_back(PadLeft(ConceptNames[r - 1], 25) + " SD[F" + std::to_string(f) + "]");
      return lines;
    };
    QTest::newRow("nothing found") << Spreads([](int, int) { return false; })
                                   << std::vector<std::string>{"Отсутствуют понятия с SD оценок по факторам = 0.", ""}
                                   << std::vector<std::string>{kValidityNone};
    std::vector<std::string> five = zeroLines(5);
    five.push_back("");
    // Concept 5 shows up in both sections: three zero-spread lines, and a validity line that
    // quotes the shared rating 4.
    QTest::newRow("one concept all 4") << ByFactor([](int r, int, int i) {
      return r == 5 ? 4 : 3 + i % 2;
    }) << five << std::vector<std::string>{"Недостоверность оценок (все = 4) понятия [Мое будущее]"};
    std::vector<std::string> twelve = zeroLines(12);
    twelve.push_back("");
    // The formula gives concept 12 the ratings 2, 5 and 7 for F1, F2 and F3; subtracting 1 at f ==
    // 2 keeps the last from being 8, which is off the scale. Each factor has no spread, yet the 18
    // ratings differ, so only the zero-spread section names the concept.
    QTest::newRow("alike within factors, not across")
        << ByFactor([](int r, int f, int i) { return r == 12 ? 2 + 3 * f - (f == 2) : 3 + i % 2; }) << twelve
        << std::vector<std::string>{kValidityNone};
    // A row the loader could not read is all 0: no spread, but 0 is not a rating.
    std::vector<std::string> zeroRow = zeroLines(32);
    zeroRow.push_back("");
    QTest::newRow("all 0 gets no validity line") << ByFactor([](int r, int, int i) { return r == 32 ? 0 : 3 + i % 2; })
                                                 << zeroRow << std::vector<std::string>{kValidityNone};
    // f == 1 in the lambda is F2 in the report. One blank line closes the whole list, not each
    // concept.
    std::vector<std::string> f2Only{PadLeft(ConceptNames[0], 25) + " SD[F2]", PadLeft(ConceptNames[1], 25) + " SD[F2]",
                                    ""};
    QTest::newRow("one factor of two concepts")
        << ByFactor([](int r, int f, int i) { return r <= 2 && f == 1 ? 6 : 3 + i % 2; }) << f2Only
        << std::vector<std::string>{kValidityNone};
  }
  void zeroSpreadAndValidity() {
    QFETCH(RatingMatrix, ratings);
    QFETCH(std::vector<std::string>, zero);
    QFETCH(std::vector<std::string>, validity);
    const std::vector<std::string> lines = Analyse(ratings).lines();
    QCOMPARE(Between(lines, kZeroHeading, kValidityHeading), zero);
    QCOMPARE(Between(lines, kValidityHeading, kAfterValidity), validity);
  }
};

QTEST_GUILESS_MAIN(ReliabilityChecksTest)
#include "ReliabilityChecksTest.moc"
