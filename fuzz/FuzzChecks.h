#pragma once
// Properties every fuzz input must keep, shared by the fuzz targets. A broken
// property aborts, so libFuzzer (or the corpus replay) reports it like a crash.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "report/FormattedReport.h"

#define POLVEC_FUZZ_CHECK(condition, what)                                            \
  do {                                                                                \
    if (!(condition)) {                                                               \
      std::fprintf(stderr, "%s:%d: property broken: %s\n", __FILE__, __LINE__, what); \
      std::abort();                                                                   \
    }                                                                                 \
  } while (0)

namespace polvec::fuzz {

// Reads the fuzzer's bytes as a stream of small decisions; past the end it
// yields zeros, so every input builds some document.
class ByteReader {
 public:
  ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool empty() const { return pos_ >= size_; }
  uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  std::string bytes(size_t n) {
    n = std::min(n, size_ - std::min(pos_, size_));
    std::string s(reinterpret_cast<const char*>(data_ + pos_), n);
    pos_ += n;
    return s;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

// Whether `s` holds `word` at `i`. A plain loop, not memcmp: libFuzzer records
// every memcmp for its mutations, which made the checks the costliest part of a run.
inline bool HoldsAt(std::string_view s, size_t i, std::string_view word) {
  if (i > s.size() || s.size() - i < word.size()) return false;
  for (size_t k = 0; k < word.size(); ++k) {
    if (s[i + k] != word[k]) return false;
  }
  return true;
}

// An RTF reader sees one document: braces balance outside escapes, the text is
// 7-bit (every other character travels as \uN), and there is one \par per paragraph.
inline void CheckRtf(std::string_view rtf, size_t paragraphs) {
  POLVEC_FUZZ_CHECK(rtf.substr(0, 6) == "{\\rtf1", "RTF starts with {\\rtf1");
  int depth = 0;
  size_t pars = 0;
  for (size_t i = 0; i < rtf.size(); ++i) {
    const auto c = static_cast<unsigned char>(rtf[i]);
    POLVEC_FUZZ_CHECK(c < 0x80, "RTF is 7-bit");
    if (c == '\\') {
      POLVEC_FUZZ_CHECK(i + 1 < rtf.size(), "RTF does not end in a lone backslash");
      size_t j = i + 1;
      while (j < rtf.size() && ((rtf[j] >= 'a' && rtf[j] <= 'z'))) ++j;
      if (j == i + 1) {
        i = j;  // an escaped symbol such as \{ or \'
        continue;
      }
      if (j - i - 1 == 3 && HoldsAt(rtf, i + 1, "par") && depth == 1) ++pars;
      i = j - 1;
    } else if (c == '{') {
      ++depth;
    } else if (c == '}') {
      --depth;
      POLVEC_FUZZ_CHECK(depth >= 0, "RTF closes no group it did not open");
      POLVEC_FUZZ_CHECK(depth > 0 || rtf.substr(i) == "}\n", "RTF ends with its outer group");
    }
  }
  POLVEC_FUZZ_CHECK(depth == 0, "RTF groups balance");
  POLVEC_FUZZ_CHECK(pars == paragraphs, "one \\par per paragraph");
}

// Every "<" in the page opens one of the writer's own tags: text cannot make markup.
inline void CheckHtml(std::string_view html, size_t paragraphs) {
  static constexpr std::string_view kTags[] = {
      "<!DOCTYPE html>", "<html ", "</html>", "<head>", "</head>",   "<meta ", "<title>", "</title>",     "<style>",
      "</style>",        "<body>", "</body>", "<p>",    "<p style=", "</p>",   "<br>",    "<span style=", "</span>"};
  size_t opened = 0;
  for (size_t i = html.find('<'); i != std::string_view::npos; i = html.find('<', i + 1)) {
    bool known = false;
    for (std::string_view tag : kTags) known = known || HoldsAt(html, i, tag);
    POLVEC_FUZZ_CHECK(known, "every < opens a tag of the writer");
    opened += HoldsAt(html, i, "<p>") || HoldsAt(html, i, "<p ");
  }
  POLVEC_FUZZ_CHECK(opened == paragraphs, "one <p> per paragraph");
}

// A line of the report's own (no subject text in it) shows no mark: every one was closed.
inline void CheckNoMarkLeft(const Paragraph& paragraph) {
  for (const TextRun& run : paragraph.runs) {
    for (const char c : run.text) POLVEC_FUZZ_CHECK(c != '#' && c != '$', "no mark left in the report's own lines");
  }
}

// The formatted report keeps its own promises: no empty runs, adjacent runs differ.
inline void CheckRuns(const FormattedReport& report) {
  for (const Paragraph& p : report.paragraphs) {
    for (size_t r = 0; r < p.runs.size(); ++r) {
      POLVEC_FUZZ_CHECK(!p.runs[r].text.empty(), "no empty run");
      POLVEC_FUZZ_CHECK(r == 0 || !(p.runs[r].format == p.runs[r - 1].format), "adjacent runs differ");
    }
  }
}

}  // namespace polvec::fuzz
