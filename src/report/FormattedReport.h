#pragma once
// The report after the markup pass: paragraphs with alignment, runs of text
// with colour, size and style. The window, the RTF and HTML writers and the
// plain-text output all read this.

#include <cstdint>
#include <string>
#include <vector>

#include "report/ReportLines.h"

namespace polvec {

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

struct CharFormat {
  Rgb color;
  int pointSize = 10;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  bool operator==(const CharFormat&) const = default;
};

// The report's base attributes: a fixed-width face at 10 points, black, regular;
// the column layouts rely on the fixed character width.
inline constexpr const char* kReportFontFamily = "Courier New";
inline constexpr int kReportPointSize = 10;
inline CharFormat BaseCharFormat() { return CharFormat{}; }

struct TextRun {
  std::string text;  // UTF-8
  CharFormat format;
};

struct Paragraph {
  Alignment alignment = Alignment::Left;
  std::vector<TextRun> runs;  // adjacent runs differ in format; an empty line has none
  std::string plainText() const;
};

struct FormattedReport {
  std::vector<Paragraph> paragraphs;
  // The lines without marks, joined with "\n", each followed by one.
  std::string plainText() const;
};

}  // namespace polvec
