/*
 * Recycles the buffers of long lines between reports, and appends outside texts to a line together
 * with the byte ranges that shield their marks.
 */
#include "report/ReportLines.h"

#include "report/NumberFormat.h"

namespace polvec {

namespace {

// The room of a long line: a table row of three highlighted cells.
constexpr size_t kSpareRoom = 256;

}  // namespace

void ReportLines::ClearReport() {
  for (ReportLine& line : lines_) {
    // Buffers still unused count too: with 3 taken and 1 left in spare_, at most 2 more are kept.
    if (spare_.size() >= spareTaken_) break;
    if (line.text.capacity() >= kSpareRoom) spare_.push_back(std::move(line.text));
  }
  spareTaken_ = 0;
  lines_.clear();
  alignment_ = Alignment::Left;
}

std::string ReportLines::TakeSpareText() {
  ++spareTaken_;
  if (spare_.empty()) return {};
  std::string text = std::move(spare_.back());
  spare_.pop_back();
  text.clear();
  return text;
}

LineBuilder& LineBuilder::verbatim(std::string_view text) {
  const auto begin = static_cast<uint32_t>(line_.text.size());
  line_.text += text;
  // Ranges are added in text order, so they stay sorted and disjoint as FormatLine requires; an
  // empty text adds none.
  if (!text.empty()) line_.verbatim.push_back({begin, static_cast<uint32_t>(line_.text.size())});
  return *this;
}

LineBuilder& LineBuilder::verbatimPadded(std::string_view text, int width) {
  const size_t count = CharCount(text);
  if (count < static_cast<size_t>(width)) line_.text.append(static_cast<size_t>(width) - count, ' ');
  return verbatim(text);
}

}  // namespace polvec
