// The reference-type cluster procedure on distance matrices built by hand:
// groups, third members, sides, the repeat test and the frequency column.

#include <QTest>

#include "AnalysisFixtures.h"

using namespace polvec;
using namespace polvec::fixtures;

namespace {

// Concept numbers run 1..32, and d is written to both (a, b) and (b, a) by SetDistance. A pair
// that is not listed stays at the 5.0 background of groups().
struct Close {
  int a, b;
  double d;
};
// Frequency column row: the concept and how often it stands in the groups.
struct Counted {
  // Rows are listed in print order: f descending and, at equal f, conceptNo descending, as in {9,
  // 1}, {4, 1}. The rank is not stored, since groups() derives it from the changes of f.
  int conceptNo, f;
};

}  // namespace

using CloseList = std::vector<Close>;
using CountedList = std::vector<Counted>;
// QTest columns need these types registered, and the macro has to stand at global scope, so the
// unnamed namespace is closed before it and reopened after it.
Q_DECLARE_METATYPE(CloseList)
Q_DECLARE_METATYPE(CountedList)
Q_DECLARE_METATYPE(std::vector<std::string>)

namespace {

const std::string kHeading = "#051Кластерный анализ. Процедура эталонного типа (D<1.0).$";
// Also the landmark that ends the group lines and starts the table in groups().
const std::string kTableHeading =
    " #051Сортировка понятий по фактору \"Ценность\" (F1)         Частота понятий в группах (D<1.0)$";

// The number is padded to two places, so concept 4 starts with " 4. ". ConceptNames counts from 0,
// hence n - 1.
std::string Member(int n) { return QStringLiteral("%1. ").arg(n, 2).toStdString() + std::string(ConceptNames[n - 1]); }
// Pair(0.2, 4, 9) gives "  0.2   4- 9". The width is fixed, so rows that carry a member without a
// distance use a blank lead of the same length.
std::string Pair(double d, int a, int b) {
  return QStringLiteral("%1  %2-%3").arg(d, 5, 'f', 1).arg(a, 2).arg(b, 2).toStdString();
}
// This line closes a group: it follows the members it numbers.
std::string Group(int p) {
  return QStringLiteral("#051--------------- Группа %1 ---------------$").arg(p, 2).toStdString();
}

}  // namespace

// Each data row lays a few close pairs over a matrix of far ones, runs AppendClusterSection alone
// and compares the whole section line by line. The group lines are cut out between the heading and
// the table heading. The table is then rebuilt from the fixed value list of the all-4s subject and
// the expected frequencies.
class ClusterAnalysisTest : public QObject {
  Q_OBJECT

 private slots:
  void groups_data() {
    QTest::addColumn<CloseList>("close");
    QTest::addColumn<std::vector<std::string>>("groups");
    QTest::addColumn<CountedList>("frequency");

    QTest::newRow("nothing close") << CloseList{} << std::vector<std::string>{} << CountedList{};
    // The limit is strict: 3-4 and 3-9 at 1.0 do not count, so concept 3 stays out and 4-9 at 0.2
    // forms a plain pair.
    QTest::newRow("exactly 1.0 is not close")
        << CloseList{{3, 4, 1.0}, {3, 9, 1.0}, {4, 9, 0.2}}
        << std::vector<std::string>{Pair(0.2, 4, 9) + "  " + Member(4), "              " + Member(9), Group(1)}
        << CountedList{{9, 1}, {4, 1}};
    // Without a third member the group has two rows: the distance beside the first concept, then
    // the second concept alone.
    QTest::newRow("one close pair") << CloseList{{5, 9, 0.4}}
                                    << std::vector<std::string>{Pair(0.4, 5, 9) + "  " + Member(5),
                                                                "              " + Member(9), Group(1)}
                                    << CountedList{{9, 1}, {5, 1}};
    // The pairs (a, c) and (b, c) are sides already (marks 1 and 0) and yield nothing.
    QTest::newRow("three mutually close")
        << CloseList{{2, 7, 0.5}, {2, 11, 0.6}, {7, 11, 0.7}}
        << std::vector<std::string>{Pair(0.6, 2, 11) + "  " + Member(2), Pair(0.7, 7, 11) + "  " + Member(7),
                                    Pair(0.5, 2, 7) + "  " + Member(11), Group(1)}
        << CountedList{{11, 1}, {7, 1}, {2, 1}};
    // The side between the third members is printed though it is not close.
    QTest::newRow("far side between third members")
        << CloseList{{1, 2, 0.5}, {1, 3, 0.5}, {2, 3, 0.5}, {1, 4, 0.5}, {2, 4, 0.5}}
        << std::vector<std::string>{Pair(0.5, 1, 3) + "  " + Member(1),
                                    Pair(0.5, 2, 3) + "  " + Member(2),
                                    Pair(0.5, 1, 4) + "  " + Member(3),
                                    Pair(0.5, 2, 4) + "  " + Member(1),
                                    Pair(5.0, 3, 4) + "  " + Member(2),
                                    Pair(0.5, 1, 2) + "  " + Member(4),
                                    Group(1)}
        << CountedList{{2, 2}, {1, 2}, {4, 1}, {3, 1}};
    // Five mutually close: ten distance lines beside nine members.
    std::vector<std::string> five{Pair(0.5, 1, 3) + "  " + Member(1),
                                  Pair(0.5, 2, 3) + "  " + Member(2),
                                  Pair(0.5, 1, 4) + "  " + Member(3),
                                  Pair(0.5, 2, 4) + "  " + Member(1),
                                  Pair(0.5, 1, 5) + "  " + Member(2),
                                  Pair(0.5, 2, 5) + "  " + Member(4),
                                  Pair(0.5, 3, 4) + "  " + Member(1),
                                  Pair(0.5, 3, 5) + "  " + Member(2),
                                  Pair(0.5, 4, 5) + "  " + Member(5),
                                  Pair(0.5, 1, 2),
                                  Group(1)};
    // All ten pairs of concepts 1..5 at 0.5, so every pair among them is a candidate reference
    // pair.
    CloseList allFive;
    for (int a = 1; a <= 5; ++a) {
      for (int b = a + 1; b <= 5; ++b) allFive.push_back({a, b, 0.5});
    }
    // Later reference pairs and their third members. (2, 3) with 4 and 5 repeats
    // group 2 (entries 1 3 4 1 3 5: six equal pairs for six entries) and (3, 4)
    // with 5 repeats group 1; both are dropped without using a number.
    const QStringList later = {"1 3 4 5", "1 4 5", "2 4 5"};
    // Group 1, the pair (1, 2) with 3, 4 and 5, is written out above, so the generated groups take
    // the numbers 2, 3 and 4.
    int p = 1;
    for (const QString& g : later) {
      const QStringList n = g.split(' ');
      const int i = n[0].toInt(), j = n[1].toInt();
      std::vector<int> thirds;
      for (int t = 2; t < n.size(); ++t) thirds.push_back(n[t].toInt());
      std::vector<std::string> lines;
      std::vector<int> members;
      // Each third member k adds two sides but three member entries, as the reference pair i, j is
      // repeated with it. "1 3 4 5" thus gives the members 1 3 4 1 3 5.
      for (int k : thirds) {
        lines.push_back(Pair(0.5, i, k));
        lines.push_back(Pair(0.5, j, k));
        members.insert(members.end(), {i, j, k});
      }
      // The sides between third members follow those to the reference pair. Writing a + 1 < size
      // avoids the unsigned wrap that size - 1 would have on an empty list.
      for (size_t a = 0; a + 1 < thirds.size(); ++a) {
        for (size_t b = a + 1; b < thirds.size(); ++b) lines.push_back(Pair(0.5, thirds[a], thirds[b]));
      }
      // The reference pair's own distance closes the list.
      lines.push_back(Pair(0.5, i, j));
      // With k third members there are 2k + k(k - 1)/2 + 1 distances and 3k members: 3 and 3 for
      // one, 6 and 6 for two, 10 and 9 for three. Members therefore never outnumber lines, and a
      // surplus line stands without a member.
      for (size_t u = 0; u < lines.size(); ++u)
        five.push_back(u < members.size() ? lines[u] + "  " + Member(members[u]) : lines[u]);
      five.push_back(Group(++p));
    }
    // A reference member counts once per third member. Concept 1 stands three times in group 1,
    // twice in group 2 and once in group 3, which makes 6; concept 3 has 1 + 2 = 3.
    QTest::newRow("five mutually close") << allFive << five << CountedList{{1, 6}, {5, 4}, {4, 4}, {2, 4}, {3, 3}};
    // Group 1 is the plain pair (1, 2): the candidate 1, 5 shares one entry of two and is kept.
    QTest::newRow("pair sharing one member is no repeat")
        << CloseList{{1, 2, 0.5}, {1, 5, 0.6}}
        << std::vector<std::string>{Pair(0.5, 1, 2) + "  " + Member(1), "              " + Member(2), Group(1),
                                    Pair(0.6, 1, 5) + "  " + Member(1), "              " + Member(5), Group(2)}
        << CountedList{{1, 2}, {5, 1}, {2, 1}};
  }
  void groups() {
    QFETCH(CloseList, close);
    QFETCH(std::vector<std::string>, groups);
    QFETCH(CountedList, frequency);
    // The background must be set before the close pairs, which overwrite it. It is also the 5.0
    // printed for the far side 3-4.
    AnalysisResults results = DistancesOnly(5.0);
    for (const Close& c : close) SetDistance(results, c.a, c.b, c.d);
    ReportLines report;
    AppendClusterSection(results, ".", report);
    const std::vector<std::string> lines = Texts(report);
    QCOMPARE(lines[0], std::string());
    QCOMPARE(lines[1], kHeading);
    // Texts() keeps only the text of a line, so the alignment is read from the report itself.
    QCOMPARE(report.lines()[1].alignment, Alignment::Center);
    QCOMPARE(lines[2], std::string());
    std::vector<std::string> printed(lines.begin() + 3, std::find(lines.begin() + 3, lines.end(), kTableHeading));
    // An empty line parts the groups from the table, even when there are no groups. It is checked
    // and removed so that `printed` holds group lines alone.
    QVERIFY(!printed.empty());
    QCOMPARE(printed.back(), std::string());
    printed.pop_back();
    QCOMPARE(printed, groups);

    // The table: 32 rows of the value list, the frequency column beside the first ones.
    const auto table = std::find(lines.begin(), lines.end(), kTableHeading) + 2;
    // The count covers 32 rows, an empty line and the closing note. It comes first because the
    // indexing below relies on it.
    QCOMPARE(int(lines.end() - table), 32 + 2);
    int rank = 0;
    for (int u = 1; u <= 32; ++u) {
      // The all-4s subject's value list: one rank, equal means by descending concept number.
      const int valued = 33 - u;
      const std::string_view valuedName = ConceptNames[static_cast<size_t>(valued - 1)];
      // Names are converted to QString so that the width of 25 counts characters: a Cyrillic
      // letter takes two bytes in UTF-8.
      std::string row = QStringLiteral("  %1    1 4.00  %2. %3")
                            .arg(u, 2)
                            .arg(valued, 2)
                            .arg(QString::fromUtf8(valuedName.data(), valuedName.size()), 25)
                            .toStdString();
      // The frequency column is shorter than the value list, and rows past its end keep the left
      // half only.
      if (u <= int(frequency.size())) {
        const Counted& c = frequency[static_cast<size_t>(u - 1)];
        // Ranks are dense: frequencies 6, 4, 4, 4, 3 give 1, 2, 2, 2, 3. The test for u == 1 keeps
        // the look back at u - 2 inside the list.
        if (u == 1 || c.f != frequency[static_cast<size_t>(u - 2)].f) ++rank;
        row +=
            QStringLiteral("  %1%2 %3  %4. %5")
                .arg(u, 2)
                .arg(rank, 5)
                .arg(c.f, 2)
                .arg(c.conceptNo, 2)
                .arg(QString::fromUtf8(ConceptNames[c.conceptNo - 1].data(), ConceptNames[c.conceptNo - 1].size()), 25)
                .toStdString();
      }
      QCOMPARE(table[u - 1], row);
    }
    QCOMPARE(table[32], std::string());
    // The note is expected in every case, whether the highest frequency is 0 or 6.
    QCOMPARE(table[33], std::string("  Max частота понятий в группах < 5 - вероятность случайного оценивания"));
  }
};

QTEST_GUILESS_MAIN(ClusterAnalysisTest)
#include "ClusterAnalysisTest.moc"
