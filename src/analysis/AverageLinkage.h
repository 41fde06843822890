#pragma once
// Hierarchical clustering by average linkage (UPGMA) of items with a symmetric
// distance matrix: which concepts lie together in the subject's mind, drawn as
// the dendrogram beside the distance map.

#include <cstddef>
#include <vector>

#include "analysis/AnalysisResults.h"

namespace polvec {

// One merge, numbered as the common linkage matrix numbers them: items 0..n-1
// are clusters 0..n-1, and merge k (from 0) makes cluster n + k.
struct Merge {
  size_t A = 0;       // the lower-numbered of the two clusters merged
  size_t B = 0;       // the higher-numbered, A < B
  double Height = 0;  // the average distance between their items
  size_t Size = 0;    // items in the new cluster
  bool operator==(const Merge&) const = default;
};

struct Dendrogram {
  std::vector<Merge> Merges;      // n - 1 merges in the order made
  std::vector<size_t> LeafOrder;  // the items 0..n-1 as the dendrogram draws them
};

// Clusters the n items of the row-major n x n matrix `distances` (distances[i * n + j];
// only the upper triangle is read). At every step the two closest clusters merge;
// the distance of the new cluster to another is the size-weighted mean of its two
// parts' distances, so it is always the mean over all pairs of items. Among equal
// distances (within a relative 1e-12, the rounding of different sums of the same
// mean) the pair whose lowest items are lower goes first: the lowest item of one,
// then of the other, so the result is the same on every run.
// In the leaf order each merge puts A before B: a single item before a cluster,
// a lower item before a higher one, a cluster formed earlier before one formed later.
Dendrogram ClusterByAverageLinkage(const std::vector<double>& distances, size_t n);

// The 32 concepts by their normalised distances (indices 0..31).
Dendrogram ClusterConcepts(const DistanceMatrix& distances);

}  // namespace polvec
