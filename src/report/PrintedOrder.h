#pragma once
// The order of the report's sorted lists.

#include <string_view>

namespace polvec {

// The report sorts its lists by their printed texts, byte by byte, not by the
// values: UTF-8 in byte order is code-point order (blank < punctuation <
// digits), so right-aligned numbers of one width sort as the numbers they show,
// and two values that print alike (4.165 and 4.17 both show 4.17) tie exactly
// as the reader sees them. Where a value outgrows its field the printed text
// still decides ("100.00" before "99.50"), as it always has.
struct PrintedTextOrder {
  bool operator()(std::string_view a, std::string_view b) const { return a < b; }
};

}  // namespace polvec
