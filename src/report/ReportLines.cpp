#include "report/ReportLines.h"

#include "report/NumberFormat.h"

namespace polvec {

LineBuilder& LineBuilder::verbatim(std::string_view text) {
  const auto begin = static_cast<uint32_t>(line_.text.size());
  line_.text += text;
  if (!text.empty()) line_.verbatim.push_back({begin, static_cast<uint32_t>(line_.text.size())});
  return *this;
}

LineBuilder& LineBuilder::verbatimPadded(std::string_view text, int width) {
  const size_t count = CharCount(text);
  if (count < static_cast<size_t>(width)) line_.text.append(static_cast<size_t>(width) - count, ' ');
  return verbatim(text);
}

}  // namespace polvec
