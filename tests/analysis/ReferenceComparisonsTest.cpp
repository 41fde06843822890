// The reference-concept tables and the satisfaction of basic needs, on
// distance matrices built by hand.

#include <QTest>

#include <algorithm>
#include <limits>

#include "AnalysisFixtures.h"
#include "analysis/sections/ReferenceComparisons.h"
#include "report/NumberFormat.h"

using namespace polvec;
using namespace polvec::fixtures;

namespace {

// Checks the tables that rank concepts by their distance from three references, and the
// satisfaction section that sets needs against times. A test starts from DistancesOnly, overrides
// chosen pairs with SetDistance, and compares the report's lines, or DistanceColumn's cells, with
// texts built by Entry, Cell and the note constants. A Distance names two concepts by their
// numbers from 1 and the D to set between them. In the ranking tables the displayed D decides
// order and highlighting; in the satisfaction rows the unrounded D decides the highlighting.
struct Distance {
  int a, b;
  double d;
};

// One table cell without its rank or marks. `n` counts from 1 and ConceptNames from 0, hence n -
// 1. D stands before the number, so cells sorted as strings fall in order of the shown D and then
// of the number, as long as D fits its field.
std::string Entry(double d, int n, std::string_view separator = ".") {
  return FormatFixed(d, 6, 2, separator) + "  " + FormatInt(n, 2) + "." + PadLeft(ConceptNames[n - 1], 25);
}

// A satisfaction cell: D, then the time concept.
std::string Cell(double d, int time, bool highlighted) {
  // With one decimal, a shown 2.0 may be 2.04, so the printed figure cannot tell whether a cell is
  // highlighted and the caller states it. The marks enclose D alone.
  const std::string value = FormatFixed(d, 5, 1, ".");
  return (highlighted ? "#351" + value + "$" : value) + "  " + FormatInt(time, 2) + "." +
         PadLeft(ConceptNames[time - 1], 25);
}

// In the rows of satisfaction_data a note is expected when both of the first two needs meet its
// bound: past distances of 0.5 and 1.0 give no kPastNear. The third need does not count.
const std::string kPresentFar =
    "  #051D(настоящее)>2.0$ - в пользу фрустрации, затруднений в удовлетворении базовых потребностей.";
const std::string kPresentNear =
    "  #051D(настоящее)<1.0$ - возможность удовлетворения базовых потребностей в настоящее время.";
const std::string kFutureNear =
    "  #051D( будущее )<1.0$ - в пользу наличия ожиданий, надежд, планов или намерений на удовлетворение базовых "
    "потребностей в будущем.";
const std::string kPastNear = "  #051D( прошлое )<1.0$ - в пользу удовлетворения базовых потребностей в прошлом.";

}  // namespace

using Distances = std::vector<Distance>;
// Q_DECLARE_METATYPE has to stand outside any namespace and needs complete types, so these follow
// the helpers. The three are the column types of the data-driven tests.
Q_DECLARE_METATYPE(Distances)
Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(std::vector<std::string>)

class ReferenceComparisonsTest : public QObject {
  Q_OBJECT

 private slots:
  // Ranked by displayed D, then number; highlighted up to a displayed 1.00;
  // dense ranks per column.
  void rankingTable() {
    AnalysisResults results = DistancesOnly(5.0);
    // 0.846 and 0.854 both show as 0.85, so they share rank 1, and concept 5 comes before 20
    // although its D is larger. 1.004 shows as 1.00 and is highlighted; 1.006 shows as 1.01 and is
    // not.
    SetDistance(results, 6, 20, 0.846);
    SetDistance(results, 6, 5, 0.854);
    SetDistance(results, 6, 1, 1.004);
    SetDistance(results, 6, 2, 1.006);
    SetDistance(results, 8, 3, 0.3);  // concept 3 is the third column's reference
    ReportLines report;
    AppendTripletTable(NeedsTriplet(), results, ".", report);
    const std::vector<std::string> lines = Texts(report);
    QCOMPARE(lines.size(), size_t(1 + 1 + 31));
    QCOMPARE(lines[1], "#051Ранг   D" + PadLeft("Понятия", 30) + "  Ранг   D" + PadLeft("Понятия", 30) + "  Ранг   D" +
                           PadLeft("Понятия", 30) + "$");
    // The one distance of 0.3 appears in two columns: concept 3 heads the column of reference 8,
    // and concept 8 that of reference 3. Ranks are counted per column, so 5.0 has rank 2 there but
    // rank 4 in the first.
    QCOMPARE(lines[2], " 1#351" + Entry(0.854, 5) + "$   1#351" + Entry(0.3, 3) + "$   1#351" + Entry(0.3, 8) + "$");
    QCOMPARE(lines[3], " 1#351" + Entry(0.846, 20) + "$   2" + Entry(5.0, 1) + "   2" + Entry(5.0, 1));
    QCOMPARE(lines[4], " 2#351" + Entry(1.004, 1) + "$   2" + Entry(5.0, 2) + "   2" + Entry(5.0, 2));
    QCOMPARE(lines[5], " 3" + Entry(1.006, 2) + "   2" + Entry(5.0, 4) + "   2" + Entry(5.0, 4));
    QCOMPARE(lines[6], " 4" + Entry(5.0, 3) + "   2" + Entry(5.0, 5) + "   2" + Entry(5.0, 5));
  }

  // A column never lists its reference, also at either end of the concepts.
  void columnsHold31Others() {
    const AnalysisResults results = DistancesOnly(2.0);
    // References are indexes from 0, as conceptAt returns them; 0 and 31 are the ends, where the
    // skipped concept has a neighbour on one side only.
    for (const size_t reference : {size_t{0}, size_t{12}, size_t{31}}) {
      DistanceColumn column;
      column.rank(reference, results, ".");
      QCOMPARE(column.size(), size_t(31));
      for (size_t p = 0; p < column.size(); ++p) QVERIFY(column.conceptAt(p) != reference);
    }
  }

  // A column lists its cells in the order of their printed texts, sorted here as
  // strings, whatever the separator and however wide the displayed D: ties of
  // the shown D, a D past its field, a separator of two bytes or three
  // characters, no figure at all.
  void columnOrder_data() {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    QTest::addColumn<std::string>("separator");
    QTest::addColumn<Distances>("distances");  // from concept 1; the others at 5.0
    const Distances near = {{1, 2, 0.845}, {1, 3, 0.8449}, {1, 4, 0.85},  {1, 5, 0.855},
                            {1, 6, 0.0},   {1, 7, 19.999}, {1, 32, 0.845}};
    QTest::newRow("full stop") << std::string(".") << near;
    QTest::newRow("comma") << std::string(",") << near;
    QTest::newRow("two-byte separator") << std::string("٫") << near;
    QTest::newRow("three-character separator")
        << std::string("<->") << Distances{{1, 2, 0.5}, {1, 3, 10.25}, {1, 4, 9.75}, {1, 9, 9.75}};
    // 1000.00 is wider than the field of 6 and, as a string, falls between 100.00 and 123.46, so
    // the order expected here is not that of the numbers.
    QTest::newRow("D past its field") << std::string(".")
                                      << Distances{{1, 2, 100.0}, {1, 3, 99.5}, {1, 4, 123.456}, {1, 5, 1000.0}};
    QTest::newRow("no figure") << std::string(".")
                               << Distances{{1, 2, nan}, {1, 3, inf}, {1, 4, 0.5}, {1, 5, nan}, {1, 6, 0.0}};
  }
  void columnOrder() {
    QFETCH(std::string, separator);
    QFETCH(Distances, distances);
    AnalysisResults results = DistancesOnly(5.0);
    for (const Distance& d : distances) SetDistance(results, d.a, d.b, d.d);
    std::vector<std::string> expected;
    for (int n = 2; n <= kConceptCount; ++n) expected.push_back(Entry(results.Distances[0][n - 1], n, separator));
    // Strings can be sorted even in the row with NaN, which compared as doubles would break the
    // ordering that std::sort requires.
    std::sort(expected.begin(), expected.end());

    DistanceColumn column;
    column.rank(0, results, separator);
    std::vector<std::string> cells;
    for (size_t p = 0; p < column.size(); ++p) {
      std::string cell;
      // appendCell adds to the string it is given, so a fresh one is used per position; shownAt
      // gives the text of D alone.
      column.appendCell(cell, p);
      QCOMPARE(std::string(column.shownAt(p)), FormatFixed(results.Distances[0][column.conceptAt(p)], 6, 2, separator));
      cells.push_back(cell);
    }
    QCOMPARE(cells, expected);
  }

  void satisfaction_data() {
    QTest::addColumn<Distances>("distances");
    QTest::addColumn<std::vector<std::string>>("rows");
    QTest::addColumn<std::vector<std::string>>("notes");
    // Needs 6, 8, 3 by column; times 9 (present), 5 (future), 2 (past) by row.
    QTest::newRow("bounds and the third need")
        << Distances{{6, 9, 2.0}, {8, 9, 2.04}, {3, 9, 9.0}, {6, 5, 0.96}, {8, 5, 0.5},
                     {3, 5, 0.1}, {6, 2, 0.5},  {8, 2, 1.0}, {3, 2, 0.2}}
        << std::vector<std::string>{Cell(2.0, 9, false) + Cell(2.04, 9, true) + Cell(9.0, 9, false),
                                    Cell(0.96, 5, true) + Cell(0.5, 5, true) + Cell(0.1, 5, false),
                                    Cell(0.5, 2, true) + Cell(1.0, 2, false) + Cell(0.2, 2, false)}
        << std::vector<std::string>{kFutureNear};
    QTest::newRow("present far, past near")
        << Distances{{6, 9, 2.5}, {8, 9, 3.0}, {3, 9, 0.1}, {6, 5, 1.5}, {8, 5, 1.5},
                     {3, 5, 0.1}, {6, 2, 0.3}, {8, 2, 0.4}, {3, 2, 0.1}}
        << std::vector<std::string>{Cell(2.5, 9, true) + Cell(3.0, 9, true) + Cell(0.1, 9, false),
                                    Cell(1.5, 5, false) + Cell(1.5, 5, false) + Cell(0.1, 5, false),
                                    Cell(0.3, 2, true) + Cell(0.4, 2, true) + Cell(0.1, 2, false)}
        << std::vector<std::string>{kPresentFar, kPastNear};
    QTest::newRow("present near is noted, not highlighted")
        << Distances{{6, 9, 0.5}, {8, 9, 0.6}, {3, 9, 5.0}, {6, 5, 5.0}, {8, 5, 5.0},
                     {3, 5, 5.0}, {6, 2, 5.0}, {8, 2, 0.5}, {3, 2, 5.0}}
        << std::vector<std::string>{Cell(0.5, 9, false) + Cell(0.6, 9, false) + Cell(5.0, 9, false),
                                    Cell(5.0, 5, false) + Cell(5.0, 5, false) + Cell(5.0, 5, false),
                                    Cell(5.0, 2, false) + Cell(0.5, 2, true) + Cell(5.0, 2, false)}
        << std::vector<std::string>{kPresentNear};
    // The pairs of concept 3 are not listed, so they keep the 5.0 that satisfaction starts from,
    // as the last cell of the three rows shows.
    QTest::newRow("no note: two empty lines in a row")
        << Distances{{6, 9, 1.5}, {8, 9, 1.5}, {6, 5, 1.5}, {8, 5, 1.5}, {6, 2, 1.5}, {8, 2, 1.5}}
        << std::vector<std::string>{Cell(1.5, 9, false) + Cell(1.5, 9, false) + Cell(5.0, 9, false),
                                    Cell(1.5, 5, false) + Cell(1.5, 5, false) + Cell(5.0, 5, false),
                                    Cell(1.5, 2, false) + Cell(1.5, 2, false) + Cell(5.0, 2, false)}
        << std::vector<std::string>{};
  }
  void satisfaction() {
    QFETCH(Distances, distances);
    QFETCH(std::vector<std::string>, rows);
    QFETCH(std::vector<std::string>, notes);
    AnalysisResults results = DistancesOnly(5.0);
    for (const Distance& d : distances) SetDistance(results, d.a, d.b, d.d);
    ReportLines report;
    AppendSatisfactionSection(results, ".", report);
    const std::vector<std::string> lines = Texts(report);
    QCOMPARE(lines[0],
             std::string("#051Степень удовлетворенности базовых потребностей в настоящем, в будущем и прошлом$"));
    QCOMPARE(report.lines()[0].alignment, Alignment::Center);
    QCOMPARE(lines[1], std::string());
    QCOMPARE(lines[2], "#051" + PadLeft("\"Мое увлечение\"", 36) + PadLeft("      \"Интересное занятие\"", 36) +
                           PadLeft("\"Общение с людьми\"", 36) + "$");
    QCOMPARE(lines[3], "    #051D" + PadLeft("Понятия", 30) + "    D" + PadLeft("Понятия", 30) + "    D" +
                           PadLeft("Понятия", 30) + "$");
    QCOMPARE(std::vector<std::string>(lines.begin() + 4, lines.begin() + 7), rows);
    QCOMPARE(lines[7], std::string());
    QCOMPARE(std::vector<std::string>(lines.begin() + 8, lines.begin() + 8 + long(notes.size())), notes);
    QCOMPARE(lines[8 + notes.size()], std::string());
    // Then the table of the three time concepts, and an empty line.
    QVERIFY(StartsWith(lines[9 + notes.size()], "#051" + PadLeft("Актуальные потребности  в настоящем", 36)));
    // Nine fixed lines go with the notes: title, empty line, two heading lines, three rows, and an
    // empty line on either side of the notes. The 31 is the rows of the table, and the final 1 its
    // closing empty line.
    QCOMPARE(lines.size(), 9 + notes.size() + 2 + 1 + 31 + 1);
    QCOMPARE(lines.back(), std::string());
  }
};

QTEST_GUILESS_MAIN(ReferenceComparisonsTest)
#include "ReferenceComparisonsTest.moc"
