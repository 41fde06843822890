// Average-linkage clustering: small matrices worked out by hand (ties and equal
// distances among them), and the heights of a larger one against the mean over
// every pair of items, computed apart from the algorithm's running update.

#include <QTest>
#include <random>
#include <set>

#include "analysis/AverageLinkage.h"

using namespace polvec;

using Matrix = std::vector<double>;
using Merges = std::vector<Merge>;
using Leaves = std::vector<size_t>;
Q_DECLARE_METATYPE(Matrix)
Q_DECLARE_METATYPE(Merges)
Q_DECLARE_METATYPE(Leaves)

namespace {

// The n x n matrix of the upper triangle given row by row.
Matrix Symmetric(size_t n, const std::vector<double>& upper) {
  Matrix m(n * n, 0.0);
  size_t u = 0;
  for (size_t i = 0; i < n; ++i) {
    for (size_t j = i + 1; j < n; ++j) m[i * n + j] = m[j * n + i] = upper.at(u++);
  }
  return m;
}

// The items of cluster c of a linkage of n items.
std::set<size_t> Items(const Merges& merges, size_t n, size_t c) {
  if (c < n) return {c};
  std::set<size_t> items = Items(merges, n, merges[c - n].A);
  const std::set<size_t> b = Items(merges, n, merges[c - n].B);
  items.insert(b.begin(), b.end());
  return items;
}

}  // namespace

class AverageLinkageTest : public QObject {
  Q_OBJECT

 private slots:
  void byHand_data() {
    QTest::addColumn<size_t>("n");
    QTest::addColumn<Matrix>("distances");
    QTest::addColumn<Merges>("merges");
    QTest::addColumn<Leaves>("leaves");
    QTest::newRow("no item") << size_t{0} << Matrix{} << Merges{} << Leaves{};
    QTest::newRow("one item") << size_t{1} << Matrix{0.0} << Merges{} << Leaves{0};
    QTest::newRow("two items") << size_t{2} << Symmetric(2, {0.5}) << Merges{{0, 1, 0.5, 2}} << Leaves{0, 1};
    // Points 0, 1, 3 and 7 on a line: {0,1} at 1; with 2 at (3 + 2) / 2; with 3 at (7 + 6 + 4) / 3.
    QTest::newRow("points on a line, sizes weigh")
        << size_t{4} << Symmetric(4, {1, 3, 7, 2, 6, 4}) << Merges{{0, 1, 1, 2}, {2, 4, 2.5, 3}, {3, 5, 17.0 / 3, 4}}
        << Leaves{3, 2, 0, 1};
    // Every pair at 1: each tie goes to the pair of lower items, the single item before the cluster.
    QTest::newRow("all equal") << size_t{4} << Symmetric(4, {1, 1, 1, 1, 1, 1})
                               << Merges{{0, 1, 1, 2}, {2, 4, 1, 3}, {3, 5, 1, 4}} << Leaves{3, 2, 0, 1};
    // {1,2} and {0,3} both at 1: the pair with item 0 first, although 1 < 3.
    QTest::newRow("tie by the lowest item") << size_t{4} << Symmetric(4, {5, 5, 1, 1, 5, 5})
                                            << Merges{{0, 3, 1, 2}, {1, 2, 1, 2}, {4, 5, 5, 4}} << Leaves{0, 3, 1, 2};
    // {2,3} forms before {0,1}: it goes first though its items are higher.
    QTest::newRow("earlier cluster first") << size_t{4} << Symmetric(4, {2, 10, 10, 10, 10, 1})
                                           << Merges{{2, 3, 1, 2}, {0, 1, 2, 2}, {4, 5, 10, 4}} << Leaves{2, 3, 0, 1};
    // 1 joins {0,2} at (2 + 2) / 2, level with the untouched 3-4 at 2: the cluster of item 0 goes first.
    QTest::newRow("an averaged distance ties a raw one")
        << size_t{5} << Symmetric(5, {2, 1, 9, 9, 2, 9, 9, 9, 9, 2})
        << Merges{{0, 2, 1, 2}, {1, 5, 2, 3}, {3, 4, 2, 2}, {6, 7, 9, 5}} << Leaves{1, 0, 2, 3, 4};
    // (0.2 + 0.4) / 2 is 0.30000000000000004, the raw 3-4 is 0.3: equal means, a tie all the same.
    QTest::newRow("equal means in different last bits")
        << size_t{5} << Symmetric(5, {0.2, 0.05, 9, 9, 0.4, 9, 9, 9, 9, 0.3})
        << Merges{{0, 2, 0.05, 2}, {1, 5, (0.2 + 0.4) / 2, 3}, {3, 4, 0.3, 2}, {6, 7, 9, 5}} << Leaves{1, 0, 2, 3, 4};
    QTest::newRow("all zero, as a subject of equal ratings")
        << size_t{3} << Symmetric(3, {0, 0, 0}) << Merges{{0, 1, 0, 2}, {2, 3, 0, 3}} << Leaves{2, 0, 1};
  }
  void byHand() {
    QFETCH(size_t, n);
    QFETCH(Matrix, distances);
    QFETCH(Merges, merges);
    QFETCH(Leaves, leaves);
    const Dendrogram d = ClusterByAverageLinkage(distances, n);
    QCOMPARE(d.Merges, merges);
    QCOMPARE(d.LeafOrder, leaves);
  }

  // Each height is the mean of the distances between the two clusters' items;
  // the leaf order reads every cluster as one run.
  void heightsAreMeansOverPairs() {
    std::mt19937 random(24);
    std::uniform_real_distribution<double> uniform(0.0, 4.0);
    const size_t n = 40;
    std::vector<double> upper;
    for (size_t u = 0; u < n * (n - 1) / 2; ++u) upper.push_back(uniform(random));
    const Matrix m = Symmetric(n, upper);
    const Dendrogram d = ClusterByAverageLinkage(m, n);
    QCOMPARE(d.Merges.size(), n - 1);
    for (size_t k = 0; k < d.Merges.size(); ++k) {
      const Merge& merge = d.Merges[k];
      QVERIFY(merge.A < merge.B && merge.B < n + k);
      const std::set<size_t> a = Items(d.Merges, n, merge.A);
      const std::set<size_t> b = Items(d.Merges, n, merge.B);
      double sum = 0;
      for (size_t i : a) {
        for (size_t j : b) sum += m[i * n + j];
      }
      QVERIFY(std::abs(merge.Height - sum / static_cast<double>(a.size() * b.size())) < 1e-12);
      QCOMPARE(merge.Size, a.size() + b.size());
      if (k > 0) QVERIFY(merge.Height >= d.Merges[k - 1].Height);
      std::vector<size_t> positions;
      for (size_t p = 0; p < n; ++p) {
        if (a.count(d.LeafOrder[p]) || b.count(d.LeafOrder[p])) positions.push_back(p);
      }
      QCOMPARE(positions.back() - positions.front() + 1, positions.size());
    }
    QCOMPARE(std::set<size_t>(d.LeafOrder.begin(), d.LeafOrder.end()).size(), n);
  }

  void refusesABadMatrix() {
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, ClusterByAverageLinkage(Matrix(5, 0.0), 2));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, ClusterByAverageLinkage(Symmetric(3, {1, std::nan(""), 2}), 3));
  }
};

QTEST_APPLESS_MAIN(AverageLinkageTest)
#include "AverageLinkageTest.moc"
