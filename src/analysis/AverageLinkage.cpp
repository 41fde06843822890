#include "analysis/AverageLinkage.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace polvec {
namespace {

// Equal means reached through different sums differ in their last bits; distances
// this close count as equal, so the tie rule decides between them.
constexpr double kTieTolerance = 1e-12;

bool Below(double d, double best) { return d < best - kTieTolerance * std::max(1.0, std::abs(best)); }

}  // namespace

Dendrogram ClusterByAverageLinkage(const std::vector<double>& distances, size_t n) {
  if (distances.size() != n * n) throw std::invalid_argument("average linkage: the matrix is not n x n");
  for (double v : distances) {
    if (std::isnan(v)) throw std::invalid_argument("average linkage: a distance is not a number");
  }
  // Slot s holds the cluster whose lowest item is s, so comparing slots compares
  // lowest items; `d` keeps the cluster distances in the upper triangle of the slots.
  std::vector<double> d(distances);
  std::vector<bool> active(n, true);
  std::vector<size_t> id(n);
  std::vector<size_t> size(n, 1);
  for (size_t s = 0; s < n; ++s) id[s] = s;
  Dendrogram result;
  result.Merges.reserve(n > 0 ? n - 1 : 0);
  for (size_t step = 0; step + 1 < n; ++step) {
    size_t bestI = 0;
    size_t bestJ = 0;
    double best = std::numeric_limits<double>::infinity();
    bool found = false;
    for (size_t i = 0; i < n; ++i) {
      if (!active[i]) continue;
      for (size_t j = i + 1; j < n; ++j) {
        // Clearly less: of equal distances the first in slot order stays.
        if (active[j] && (!found || Below(d[i * n + j], best))) {
          best = d[i * n + j];
          bestI = i;
          bestJ = j;
          found = true;
        }
      }
    }
    const size_t si = size[bestI];
    const size_t sj = size[bestJ];
    const double wi = static_cast<double>(si);
    const double wj = static_cast<double>(sj);
    for (size_t k = 0; k < n; ++k) {
      if (!active[k] || k == bestI || k == bestJ) continue;
      const double dik = k < bestI ? d[k * n + bestI] : d[bestI * n + k];
      const double djk = k < bestJ ? d[k * n + bestJ] : d[bestJ * n + k];
      const double merged = (wi * dik + wj * djk) / (wi + wj);
      (k < bestI ? d[k * n + bestI] : d[bestI * n + k]) = merged;
    }
    const size_t a = id[bestI] < id[bestJ] ? id[bestI] : id[bestJ];
    const size_t b = id[bestI] < id[bestJ] ? id[bestJ] : id[bestI];
    result.Merges.push_back({a, b, best, si + sj});
    active[bestJ] = false;
    id[bestI] = n + step;
    size[bestI] = si + sj;
  }
  // Left to right: from the last merge down, A's side before B's.
  result.LeafOrder.reserve(n);
  if (n > 0) {
    std::vector<size_t> stack{n > 1 ? 2 * n - 2 : 0};
    while (!stack.empty()) {
      const size_t c = stack.back();
      stack.pop_back();
      if (c < n) {
        result.LeafOrder.push_back(c);
        continue;
      }
      const Merge& m = result.Merges[c - n];
      stack.push_back(m.B);
      stack.push_back(m.A);
    }
  }
  return result;
}

Dendrogram ClusterConcepts(const DistanceMatrix& distances) {
  std::vector<double> flat;
  flat.reserve(kConceptCount * kConceptCount);
  for (const auto& row : distances) flat.insert(flat.end(), row.begin(), row.end());
  return ClusterByAverageLinkage(flat, kConceptCount);
}

}  // namespace polvec
