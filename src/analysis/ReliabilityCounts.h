#pragma once
// How many entries the reliability sections of a report list, as numbers for the
// group's tables: a spreadsheet sorts and filters the doubtful subjects by them.

#include "analysis/AnalysisResults.h"
#include "model/Subject.h"

namespace polvec {

struct ReliabilityCounts {
  int WideSpreads = 0;      // concept and factor pairs with SD > 1.5, of 96
  int ZeroSpreads = 0;      // concept and factor pairs with SD = 0
  int UniformConcepts = 0;  // concepts whose 18 ratings are one value of 1..7
  int OutsideScale = 0;     // ratings outside 1..7, of 576
};

ReliabilityCounts CountReliability(const RatingMatrix& ratings, const AnalysisResults& results);

}  // namespace polvec
