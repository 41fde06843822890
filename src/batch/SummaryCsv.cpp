#include "SummaryCsv.h"

#include <charconv>

#include "QuestionnaireTables.h"

namespace polvec::batch {
namespace {

// Shortest text that reads back as the same double, never in exponent form.
void AppendNumber(std::string& out, double value) {
  char buffer[400];  // room for the longest fixed-form double
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  out.append(buffer, result.ptr);
}

}  // namespace

std::string SummaryCsvHeader() {
  return "file,code,name,date,concept,concept_name,"
         "F1_mean,F1_sd,F2_mean,F2_sd,F3_mean,F3_sd,F1_z,F2_z,F3_z,output_name\r\n";
}

void AppendCsvField(std::string& out, std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
    out += text;
    return;
  }
  out += '"';
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

void AppendSummaryCsvRows(std::string& out, std::string_view file, std::string_view stem,
                          const SubjectInfo& subject, const AnalysisResults& results) {
  // The subject's part is the same on all 32 rows.
  std::string who;
  AppendCsvField(who, file);
  who += ',';
  AppendCsvField(who, subject.Code);
  who += ',';
  AppendCsvField(who, subject.FullName);
  who += ',';
  AppendCsvField(who, subject.TestDate);
  who += ',';
  std::string tail = ",";
  AppendCsvField(tail, stem);
  tail += "\r\n";

  for (size_t c = 0; c < kConceptCount; ++c) {
    out += who;
    char number[8];
    out.append(number, std::to_chars(number, number + sizeof number, c + 1).ptr);
    out += ',';
    AppendCsvField(out, ConceptNames[c]);
    for (const FactorScore& score : results.FactorScores[c]) {
      out += ',';
      AppendNumber(out, score.Mean);
      out += ',';
      AppendNumber(out, score.SD);
    }
    for (double z : results.NormalizedScores[c]) {
      out += ',';
      AppendNumber(out, z);
    }
    out += tail;
  }
}

}  // namespace polvec::batch
