#pragma once
// A block of ratings as a spreadsheet or a text editor copies it: one line per
// concept, values separated by tabs, commas, semicolons or blanks.

#include <string>
#include <string_view>
#include <vector>

namespace polvec {

struct RatingBlock {
  std::vector<std::vector<int>> Rows;  // each value 1..7
  // Where the block is bad, counted from 1 within the block; 0 when it is good.
  int BadRow = 0;
  int BadColumn = 0;
  std::string BadText;  // the offending field as typed (empty for a missing one)
  bool ok() const { return BadRow == 0; }
};

// A line holding a tab splits at tabs, else at semicolons, else at commas,
// else at runs of blanks; the line ends of any system are taken, and blank
// lines at the end of the block (a copied last row ends with one) are dropped.
// The first field that is not a rating 1..7 (an empty field between two
// separators included) makes the block bad.
RatingBlock ParseRatingBlock(std::string_view text);

}  // namespace polvec
