#pragma once
// The report as ordered lines, each with a paragraph alignment and a text that
// may hold markup spans ("#" colour size style ... "$"). Writers only append.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace polvec {

enum class Alignment : uint8_t { Left, Center, Right };

// A byte range of a line's text that is printed as it stands: texts from a data
// file go here, so that a "#" or "$" in a subject's name can never open, close
// or break a span.
struct VerbatimRange {
  uint32_t begin;
  uint32_t end;
};

struct ReportLine {
  Alignment alignment = Alignment::Left;
  std::string text;  // UTF-8, marks included
  std::vector<VerbatimRange> verbatim;
};

// Builds one line from report literals (whose marks count) and outside texts
// (whose marks do not).
class LineBuilder {
 public:
  LineBuilder& markup(std::string_view literal) {
    line_.text += literal;
    return *this;
  }
  LineBuilder& verbatim(std::string_view text);
  // The outside text right-aligned in `width` characters ("%8s"); the padding is plain.
  LineBuilder& verbatimPadded(std::string_view text, int width);
  ReportLine take() { return std::move(line_); }

 private:
  ReportLine line_;
};

class ReportLines {
 public:
  // Empties the report; new text takes the base attributes. As many long line
  // texts as TakeSpareText handed out are kept for it again, so that a report
  // built again and again (a batch's subjects) reuses their room.
  void ClearReport();
  // An empty text with the room of a long line of an earlier report, if one is
  // kept; else a new empty text.
  std::string TakeSpareText();
  void SetReportAlignment(Alignment alignment) { alignment_ = alignment; }
  // The text is stored as it is; marks are interpreted only by ApplyReportMarkup.
  void AppendReportLine(std::string text) { lines_.push_back(ReportLine{alignment_, std::move(text), {}}); }
  void AppendReportLine(ReportLine line) {
    line.alignment = alignment_;
    lines_.push_back(std::move(line));
  }
  const std::vector<ReportLine>& lines() const { return lines_; }
  void reserve(size_t n) { lines_.reserve(n); }

 private:
  std::vector<ReportLine> lines_;
  Alignment alignment_ = Alignment::Left;
  std::vector<std::string> spare_;
  size_t spareTaken_ = 0;  // since the last ClearReport
};

}  // namespace polvec
