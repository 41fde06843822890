#include "report/ReportMarkup.h"

namespace polvec {

const std::array<Rgb, 10> MarkupColorTable = {{
    {0, 0, 0},      // black
    {128, 0, 0},    // maroon
    {0, 0, 255},    // blue
    {255, 0, 0},    // red
    {0, 128, 0},    // green
    {255, 255, 0},  // yellow
    {255, 0, 0},
    {255, 0, 0},
    {255, 0, 0},
    {255, 0, 0},
}};

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

CharFormat SpanFormat(char color, char size, char style) {
  CharFormat f = BaseCharFormat();
  f.color = MarkupColorTable[static_cast<size_t>(color - '0')];
  // Size digit 0 would ask for 0 points: keep the base size instead.
  if (size != '0') f.pointSize = 2 * (size - '0');
  // The style replaces all four attributes; digits 4..9 have no entry and mean regular.
  f.bold = style == '1';
  f.italic = style == '2';
  f.underline = style == '3';
  return f;
}

void AppendRun(Paragraph& p, std::string_view text, const CharFormat& format) {
  if (text.empty()) return;
  if (!p.runs.empty() && p.runs.back().format == format) {
    p.runs.back().text += text;
  } else {
    p.runs.push_back(TextRun{std::string(text), format});
  }
}

// Formats one line. `verbatim` ranges are sorted and disjoint.
Paragraph FormatLine(const ReportLine& line) {
  Paragraph p;
  p.alignment = line.alignment;
  const std::string_view text = line.text;
  const CharFormat base = BaseCharFormat();
  size_t nextRange = 0;
  auto inVerbatim = [&](size_t pos) {
    while (nextRange < line.verbatim.size() && line.verbatim[nextRange].end <= pos) ++nextRange;
    return nextRange < line.verbatim.size() && line.verbatim[nextRange].begin <= pos;
  };
  // Finds the "$" that closes a span whose text starts at `from`, skipping outside texts.
  auto findClose = [&](size_t from) -> size_t {
    size_t r = nextRange;
    for (size_t i = from; i < text.size(); ++i) {
      while (r < line.verbatim.size() && line.verbatim[r].end <= i) ++r;
      if (r == line.verbatim.size()) {
        // No outside text from here on: the first "$" closes, unless a "#" comes first.
        const size_t close = text.find('$', i);
        const size_t open = text.substr(0, close).find('#', i);
        return open == std::string_view::npos ? close : std::string_view::npos;
      }
      if (line.verbatim[r].begin <= i) {
        i = line.verbatim[r].end - 1;
        continue;
      }
      if (text[i] == '$') return i;
      if (text[i] == '#') return std::string_view::npos;  // spans do not nest
    }
    return std::string_view::npos;
  };

  size_t plainStart = 0;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '#') {
      // Most of a line is plain text: go straight to the next possible span.
      i = text.find('#', i);
      if (i == std::string_view::npos) break;
    }
    if (inVerbatim(i) || i + 4 > text.size() || !IsDigit(text[i + 1]) || !IsDigit(text[i + 2]) ||
        !IsDigit(text[i + 3]) || inVerbatim(i + 1) || inVerbatim(i + 2) || inVerbatim(i + 3)) {
      ++i;
      continue;
    }
    const size_t close = findClose(i + 4);
    if (close == std::string_view::npos) {
      ++i;
      continue;
    }
    AppendRun(p, text.substr(plainStart, i - plainStart), base);
    AppendRun(p, text.substr(i + 4, close - i - 4), SpanFormat(text[i + 1], text[i + 2], text[i + 3]));
    i = close + 1;
    plainStart = i;
  }
  AppendRun(p, text.substr(plainStart), base);
  return p;
}

}  // namespace

FormattedReport ApplyReportMarkup(const ReportLines& report) {
  FormattedReport out;
  out.paragraphs.reserve(report.lines().size());
  for (const ReportLine& line : report.lines()) out.paragraphs.push_back(FormatLine(line));
  return out;
}

std::string Paragraph::plainText() const {
  std::string s;
  for (const TextRun& run : runs) s += run.text;
  return s;
}

std::string FormattedReport::plainText() const {
  std::string s;
  for (const Paragraph& p : paragraphs) {
    s += p.plainText();
    s += '\n';
  }
  return s;
}

}  // namespace polvec
