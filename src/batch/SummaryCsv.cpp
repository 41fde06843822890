#include "batch/SummaryCsv.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>

#include "analysis/NormReport.h"
#include "batch/SummaryColumns.h"
#include "model/QuestionnaireTables.h"
#include "report/NumberFormat.h"

namespace polvec::batch {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The shortest fixed-form text that reads back as `value`; its length.
constexpr size_t kLongestFixedDouble = 400;
size_t ShortestText(double value, char (&buffer)[kLongestFixedDouble]) {
  return static_cast<size_t>(std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed).ptr -
                             buffer);
}

// The shortest texts of one subject's means and spreads: they take few values
// (sixths of rating sums and their spreads), so each value, known by its bits,
// is converted once and its text kept in one of a few slots chosen by those bits.
class ShortestTexts {
 public:
  void append(std::string& out, double value) {
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    Slot& slot = slots_[(bits * 0x9E3779B97F4A7C15ULL) >> (64 - kSlotBits)];
    if (!slot.used || slot.bits != bits) {
      char buffer[kLongestFixedDouble];
      const size_t length = ShortestText(value, buffer);
      if (length > sizeof slot.text) {
        out.append(buffer, length);
        return;
      }
      slot.used = true;
      slot.bits = bits;
      slot.length = static_cast<uint8_t>(length);
      std::memcpy(slot.text, buffer, length);
    }
    out.append(slot.text, slot.length);
  }

 private:
  static constexpr unsigned kSlotBits = 6;
  struct Slot {
    uint64_t bits = 0;
    bool used = false;
    uint8_t length = 0;
    char text[30] = {};
  };
  std::array<Slot, size_t{1} << kSlotBits> slots_{};
};

// Shortest text that reads back as the same double, never in exponent form
// (through `texts` when given); or, in the Excel style, the value as the report
// rounds it.
void AppendNumber(std::string& out, double value, int decimals, const CsvStyle& style, ShortestTexts* texts = nullptr) {
  if (style.excel) {
    AppendFixed(out, value, 0, decimals, style.decimalSeparator);
    return;
  }
  if (texts) {
    texts->append(out, value);
    return;
  }
  char buffer[kLongestFixedDouble];
  out.append(buffer, ShortestText(value, buffer));
}

void AppendInteger(std::string& out, long long value) {
  char number[24];
  out.append(number, std::to_chars(number, number + sizeof number, value).ptr);
}

std::string Header(const std::vector<Column>& columns, const CsvStyle& style) {
  std::string out;
  if (style.excel) out += kByteOrderMark;
  for (size_t i = 0; i < columns.size(); ++i) {
    if (i != 0) out += style.separator;
    out += columns[i].name;
  }
  out += "\r\n";
  return out;
}

}  // namespace

CsvStyle ExcelCsvStyle(std::string_view decimalSeparator) {
  CsvStyle style;
  style.excel = true;
  style.decimalSeparator = std::string(decimalSeparator);
  style.separator = decimalSeparator == "," ? ';' : ',';
  return style;
}

std::string SummaryCsvHeader(const CsvStyle& style, bool withNorms) { return Header(ConceptColumns(withNorms), style); }

std::string SubjectTableCsvHeader(const CsvStyle& style) { return Header(SubjectColumns(), style); }

void AppendCsvField(std::string& out, std::string_view text, const CsvStyle& style) {
  // A spreadsheet takes a text that starts like a formula for one and runs it
  // (a subject coded "=1+2" shows 3; worse ones fetch or launch things). The
  // data files' texts are outside input, so in the spreadsheet's style such a
  // text starts with an apostrophe and stays text; scripts get the text as it is.
  const bool formulaLike =
      style.excel && !text.empty() && std::string_view("=+-@\t\r").find(text[0]) != std::string_view::npos;
  const std::string_view prefix = formulaLike ? "'" : "";
  const char special[] = {style.separator, '"', '\r', '\n', '\0'};
  if (text.find_first_of(special) == std::string_view::npos) {
    out += prefix;
    out += text;
    return;
  }
  out += '"';
  out += prefix;
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

void AppendSummaryCsvRows(std::string& out, std::string_view file, std::string_view stem, const SubjectInfo& subject,
                          const AnalysisResults& results, int ratingsOutsideScale, const CsvStyle& style,
                          const NormFiguresSet* norm) {
  const char sep = style.separator;
  // The subject's part is the same on all 32 rows.
  std::string who;
  AppendCsvField(who, file, style);
  who += sep;
  AppendCsvField(who, subject.Code, style);
  who += sep;
  AppendCsvField(who, subject.FullName, style);
  who += sep;
  AppendCsvField(who, subject.TestDate, style);
  who += sep;
  std::string tail(1, sep);
  AppendCsvField(tail, stem, style);
  tail += sep;
  AppendInteger(tail, ratingsOutsideScale);
  if (!norm) tail += "\r\n";

  ShortestTexts scores;
  for (size_t c = 0; c < kConceptCount; ++c) {
    out += who;
    AppendInteger(out, ConceptNumber(c));
    out += sep;
    AppendCsvField(out, ConceptNames[c], style);
    for (const FactorScore& score : results.FactorScores[c]) {
      out += sep;
      AppendNumber(out, score.Mean, kMeanDecimals, style, &scores);
      out += sep;
      AppendNumber(out, score.SD, kSpreadDecimals, style, &scores);
    }
    for (double z : results.NormalizedScores[c]) {
      out += sep;
      AppendNumber(out, z, kMeanDecimals, style);
    }
    out += tail;
    if (!norm) continue;
    for (size_t f = 0; f < kFactorCount; ++f) {
      out += sep;
      const std::optional<double> z = SubjectNormZ(results, *norm, c, f);
      if (z) AppendNumber(out, *z, kMeanDecimals, style);
    }
    out += "\r\n";
  }
}

void AppendSubjectTableCsvRow(std::string& out, const SubjectRow& row, const CsvStyle& style) {
  const char sep = style.separator;
  for (const std::string* text : {&row.file, &row.outputName, &row.code, &row.name, &row.date}) {
    AppendCsvField(out, *text, style);
    out += sep;
  }
  for (size_t pair = 0; pair < row.labels.size(); ++pair) {
    AppendCsvField(out, row.labels[pair], style);
    out += sep;
    AppendCsvField(out, row.values[pair], style);
    out += sep;
  }
  for (size_t f = 0; f < kFactorCount; ++f) {
    AppendNumber(out, row.factorMean[f], kMeanDecimals, style);
    out += sep;
    AppendNumber(out, row.factorSD[f], kSpreadDecimals, style);
    out += sep;
  }
  AppendInteger(out, row.counts.WideSpreads);
  out += sep;
  AppendInteger(out, row.counts.ZeroSpreads);
  out += sep;
  AppendInteger(out, row.counts.UniformConcepts);
  out += sep;
  AppendInteger(out, row.counts.OutsideScale);
  out += "\r\n";
}

}  // namespace polvec::batch
