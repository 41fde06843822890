#include "report/ReportWriters.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <vector>

#include "model/Cp1251.h"
#include "model/Utf8.h"

namespace polvec {
namespace {

char AlignmentLetter(Alignment a) { return a == Alignment::Center ? 'C' : a == Alignment::Right ? 'R' : 'L'; }

// "\uN\'hh": the character's number and the byte a reader without Unicode shows.
// A report holds tens of thousands of them, so no formatting library here.
void AppendRtfUnicode(std::string& out, int16_t unit, unsigned char fallback) {
  static constexpr char kHex[] = "0123456789abcdef";
  char buffer[16];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, static_cast<int>(unit)).ptr;
  out += "\\u";
  out.append(buffer, end);
  out += "\\'";
  out += kHex[fallback >> 4];
  out += kHex[fallback & 0xF];
}

void AppendRtfText(std::string& out, const std::string& text) {
  for (size_t i = 0; i < text.size();) {
    const char32_t c = NextCodePoint(text, i);
    if (c == '\\' || c == '{' || c == '}') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\t') {
      out += "\\tab ";
    } else if (c == '\n') {
      out += "\\line ";
    } else if (c < 0x20) {
      // Other control characters have no place in a paragraph.
    } else if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c >= 0x0410 && c <= 0x044F) {
      // А..я, most of the report: their control words are made once.
      static const auto kCyrillic = [] {
        std::array<std::string, 64> words;
        for (char32_t letter = 0x0410; letter <= 0x044F; ++letter) {
          AppendRtfUnicode(words[letter - 0x0410], static_cast<int16_t>(letter),
                           static_cast<unsigned char>(0xC0 + (letter - 0x0410)));
        }
        return words;
      }();
      out += kCyrillic[c - 0x0410];
    } else {
      // \uN takes a signed 16-bit number; characters beyond the BMP go as surrogates.
      char16_t units[2] = {static_cast<char16_t>(c), 0};
      size_t count = 1;
      if (c >= 0x10000) {
        units[0] = static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
        units[1] = static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        count = 2;
      }
      std::string utf8;
      AppendUtf8(utf8, c);
      const std::string fallback = count == 1 ? EncodeCp1251(utf8) : std::string("?");
      for (size_t u = 0; u < count; ++u) {
        const unsigned char b = u == 0 ? static_cast<unsigned char>(fallback[0]) : '?';
        AppendRtfUnicode(out, static_cast<int16_t>(units[u]), b);
      }
    }
  }
}

void AppendHtmlText(std::string& out, const std::string& text) {
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\r': break;
      default: out += c;
    }
  }
}

}  // namespace

std::string WriteMarkedReport(const ReportLines& report) {
  std::string out;
  for (const ReportLine& line : report.lines()) {
    out += AlignmentLetter(line.alignment);
    out += '\t';
    for (char c : line.text) {
      if (c == '\r') {
        out += "\\r";
      } else if (c == '\n') {
        out += "\\n";
      } else {
        out += c;
      }
    }
    out += '\n';
  }
  return out;
}

std::string WritePlainReport(const FormattedReport& report) { return report.plainText(); }

std::string WriteRtfReport(const FormattedReport& report) {
  // The colour table holds every colour the runs use, in order of first use.
  std::vector<Rgb> colors;
  auto colorIndex = [&](const Rgb& c) {
    for (size_t i = 0; i < colors.size(); ++i) {
      if (colors[i] == c) return i + 1;
    }
    colors.push_back(c);
    return colors.size();
  };
  std::string body;
  body.reserve(report.paragraphs.size() * 256);
  for (const Paragraph& p : report.paragraphs) {
    body += p.alignment == Alignment::Center  ? "\\pard\\qc"
            : p.alignment == Alignment::Right ? "\\pard\\qr"
                                              : "\\pard\\ql";
    body += "\\plain\\f0\\fs";
    body += std::to_string(2 * kReportPointSize);
    body += ' ';
    for (const TextRun& run : p.runs) {
      const CharFormat& f = run.format;
      body += "{\\cf";
      body += std::to_string(colorIndex(f.color));
      body += "\\fs";
      body += std::to_string(2 * f.pointSize);
      if (f.bold) body += "\\b";
      if (f.italic) body += "\\i";
      if (f.underline) body += "\\ul";
      if (f.strikeOut) body += "\\strike";
      body += ' ';
      AppendRtfText(body, run.text);
      body += '}';
    }
    body += "\\par\n";
  }
  std::string out = "{\\rtf1\\ansi\\ansicpg1251\\deff0\\uc1\n{\\fonttbl{\\f0\\fmodern\\fcharset204 ";
  out += kReportFontFamily;
  out += ";}}\n{\\colortbl;";
  for (const Rgb& c : colors) {
    out += "\\red" + std::to_string(c.r) + "\\green" + std::to_string(c.g) + "\\blue" + std::to_string(c.b) + ";";
  }
  out += "}\n";
  // A landscape A4 page with 1 cm margins: the three-column tables are 120
  // characters wide and would break on a portrait page.
  out += "\\paperw16838\\paperh11906\\landscape\\margl567\\margr567\\margt567\\margb567\n";
  out += body;
  out += "}\n";
  return out;
}

std::string ReportCssFontFamilies(const std::string& first) {
  // Single quotes: the list also stands inside style="...".
  std::string families;
  if (!first.empty() && first != "Courier New" && first != "Liberation Mono") {
    families += '\'';
    for (char c : first) {
      if (c != '\'' && c != '"' && c != '<' && c != '>' && c != '&' && c != '\\') families += c;
    }
    families += "',";
  }
  return families + "'Courier New','Liberation Mono',monospace";
}

namespace {

constexpr const char* kSolidParagraph = "margin-top:0cm;margin-bottom:0cm;line-height:100%";

}  // namespace

std::string WriteHtmlReport(const FormattedReport& report, const HtmlOptions& options) {
  const std::string families = ReportCssFontFamilies(options.fontFamily);
  std::string out = "<!DOCTYPE html>\n<html lang=\"ru\"><head><meta charset=\"utf-8\"><title>";
  AppendHtmlText(out, options.title);
  // The page of the RTF file, A4 landscape with 1 cm margins, and lines set
  // solid: a word processor otherwise opens the page portrait and spaces the
  // paragraphs, and the report runs to twice its pages. Word processors read
  // the spacing only with a unit ("0cm") and the line height as a percentage.
  out += "</title>\n<style>@page{size:A4 landscape;margin:1cm}body{font-family:" + families +
         ";font-size:10pt;background:#fff}p{" + kSolidParagraph + ";white-space:pre-wrap}</style></head><body>\n";
  // A pasted piece arrives without the page's style sheet: each paragraph says it all.
  const std::string paragraphStyle =
      options.inlineStyles
          ? std::string(kSolidParagraph) + ";white-space:pre-wrap;font-family:" + families + ";font-size:10pt"
          : "";
  for (const Paragraph& p : report.paragraphs) {
    std::string style = paragraphStyle;
    if (p.alignment != Alignment::Left) {
      if (!style.empty()) style += ';';
      style += p.alignment == Alignment::Center ? "text-align:center" : "text-align:right";
    }
    out += style.empty() ? "<p>" : "<p style=\"" + style + "\">";
    if (p.runs.empty()) out += "<br>";
    bool afterBlank = true;  // a blank that starts a line or follows a blank
    for (const TextRun& run : p.runs) {
      const CharFormat& f = run.format;
      const bool plain = f == BaseCharFormat();
      if (!plain) {
        char span[160];
        std::snprintf(
            span, sizeof span, "<span style=\"color:#%02x%02x%02x;font-size:%dpt%s%s%s\">", f.color.r, f.color.g,
            f.color.b, f.pointSize, f.bold ? ";font-weight:bold" : "", f.italic ? ";font-style:italic" : "",
            f.underline ? ";text-decoration:underline" : (f.strikeOut ? ";text-decoration:line-through" : ""));
        out += span;
      }
      if (!options.inlineStyles) {
        AppendHtmlText(out, run.text);
      } else {
        // Readers that ignore white-space still keep a run of no-break blanks: the columns survive.
        for (char c : run.text) {
          if (c == ' ' && afterBlank) {
            out += "&nbsp;";
            continue;
          }
          afterBlank = c == ' ';
          AppendHtmlText(out, std::string(1, c));
        }
      }
      if (!plain) out += "</span>";
    }
    out += "</p>\n";
  }
  out += "</body></html>\n";
  return out;
}

}  // namespace polvec
