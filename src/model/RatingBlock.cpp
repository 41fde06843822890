/*
 * Turns pasted text into rows of ratings by cutting it into lines, each line into fields, and each
 * field into one digit. Both cutting steps return views into the caller's text, so that text must
 * stay alive during the parse; the result itself holds copies. Parsing stops at the first bad
 * field.
 */
#include "model/RatingBlock.h"

#include "model/QuestionnaireTables.h"

namespace polvec {
namespace {

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == '\n' || text[i] == '\r') {
      lines.push_back(text.substr(start, i - start));
      // CR LF counts as one line end: without skipping the LF, two lines would become three with
      // an empty one between them.
      if (i + 1 < text.size() && text[i] == '\r' && text[i + 1] == '\n') ++i;
      start = i + 1;
    }
  }
  auto blank = [](std::string_view line) { return line.find_first_not_of(" \t") == std::string_view::npos; };
  while (!lines.empty() && blank(lines.back())) lines.pop_back();
  return lines;
}

std::string_view Trim(std::string_view s) {
  const size_t first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

std::vector<std::string_view> SplitFields(std::string_view line) {
  std::vector<std::string_view> fields;
  // One separator is chosen for the whole line: "1,2;3" splits at the semicolon into "1,2" and
  // "3", and "1,2" is then refused as too long.
  char separator = 0;
  for (char c : {'\t', ';', ','}) {
    if (line.find(c) != std::string_view::npos) {
      separator = c;
      break;
    }
  }
  if (separator) {
    size_t start = 0;
    for (size_t i = 0; i <= line.size(); ++i) {
      if (i == line.size() || line[i] == separator) {
        fields.push_back(Trim(line.substr(start, i - start)));
        start = i + 1;
      }
    }
    // A spreadsheet row copied with a separator after its last cell.
    if (fields.size() > 1 && fields.back().empty()) fields.pop_back();
    return fields;
  }
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    const size_t start = i;
    while (i < line.size() && line[i] != ' ') ++i;
    if (i > start) fields.push_back(line.substr(start, i - start));
  }
  return fields;
}

}  // namespace

RatingBlock ParseRatingBlock(std::string_view text) {
  RatingBlock block;
  const std::vector<std::string_view> lines = SplitLines(text);
  for (size_t r = 0; r < lines.size(); ++r) {
    const std::vector<std::string_view> fields = SplitFields(lines[r]);
    std::vector<int> row;
    // A blank line inside the block may give no fields, yet the loop still runs once, so it is
    // reported as a missing value in column 1 and not kept as an empty row.
    for (size_t c = 0; c < fields.size() || (fields.empty() && c == 0); ++c) {
      const std::string_view field = c < fields.size() ? fields[c] : std::string_view();
      // The length test comes first, so field[0] is never read from an empty field and "10" is not
      // taken for 1.
      if (field.size() != 1 || !IsOnScale(field[0] - '0')) {
        block.BadRow = static_cast<int>(r + 1);
        block.BadColumn = static_cast<int>(c + 1);
        block.BadText = std::string(field);
        block.Rows.clear();
        return block;
      }
      row.push_back(field[0] - '0');
    }
    block.Rows.push_back(std::move(row));
  }
  return block;
}

}  // namespace polvec
