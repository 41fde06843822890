#pragma once
// The test date of a data file's header as a calendar date, where it is one:
// day.month.year as the form writes it (02.04.2024), also without leading
// zeros (2.4.2024), blanks around it allowed. Any other text (empty, another
// order, an impossible day, a year before 1900, which a spreadsheet cannot
// show as a date) is no date, and the tables keep it as text.

#include <optional>
#include <string_view>

namespace polvec {

struct TestDate {
  int year = 0;
  int month = 0;
  int day = 0;
  friend auto operator<=>(const TestDate&, const TestDate&) = default;
};

std::optional<TestDate> ParseTestDate(std::string_view text);

}  // namespace polvec
