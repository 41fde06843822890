#pragma once
// Small statistics over lists of numbers for comparing two results and
// describing a group. A figure that is undefined for the data (a list without
// spread) is an empty optional, never a NaN.

#include <optional>
#include <span>
#include <vector>

namespace polvec {

// The rank of each value in ascending order, 1 for the smallest; equal values
// share the average of the ranks they occupy (2 and 3 give 2.5 each).
std::vector<double> AverageRanks(std::span<const double> values);

// Pearson's product-moment correlation of two lists of the same length.
// Undefined when either list holds fewer than two values or all its values are
// equal. The result lies in -1..1.
std::optional<double> PearsonCorrelation(std::span<const double> x, std::span<const double> y);

// Spearman's rank correlation: Pearson's correlation of the average ranks.
// Undefined exactly when Pearson's is undefined for the values themselves.
std::optional<double> SpearmanCorrelation(std::span<const double> x, std::span<const double> y);

// Mean of the absolute differences of two lists of the same length; 0 for empty lists.
double MeanAbsoluteDifference(std::span<const double> x, std::span<const double> y);

}  // namespace polvec
