/*
 * Trims blanks at both ends, then reads the text strictly from left to right with one shared
 * index, so a field that fails or a character left over ends the parse without a date.
 */
#include "model/TestDate.h"

#include <QDate>

namespace polvec {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Reads one to `most` digits at `i` (at least `least`) into `value`.
bool ReadNumber(std::string_view s, size_t& i, size_t least, size_t most, int& value) {
  const size_t start = i;
  value = 0;
  while (i < s.size() && i - start < most && s[i] >= '0' && s[i] <= '9') value = value * 10 + (s[i++] - '0');
  return i - start >= least;
}

}  // namespace

std::optional<TestDate> ParseTestDate(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  TestDate date;
  size_t i = 0;
  if (!ReadNumber(s, i, 1, 2, date.day) || i >= s.size() || s[i++] != '.') return std::nullopt;
  if (!ReadNumber(s, i, 1, 2, date.month) || i >= s.size() || s[i++] != '.') return std::nullopt;
  // Exactly four digits and then the end: in 2.4.20245 the fifth digit stays unread, so i stops
  // short of s.size().
  if (!ReadNumber(s, i, 4, 4, date.year) || i != s.size()) return std::nullopt;
  if (date.year < 1900 || !QDate::isValid(date.year, date.month, date.day)) return std::nullopt;
  return date;
}

}  // namespace polvec
