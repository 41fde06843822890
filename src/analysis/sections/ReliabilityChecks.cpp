/*
 * Prints three checks of how far the ratings can be relied on: factors with a wide spread, factors
 * with no spread, and concepts with a uniform rating. The first two work from the computed
 * results, which must be filled beforehand, and the last from the raw ratings. Each check prints a
 * line of its own when it finds nothing.
 */
#include "analysis/sections/ReliabilityChecks.h"

#include "analysis/ReliabilityRules.h"
#include "report/NumberFormat.h"
#include "report/ReportShapes.h"

namespace polvec {

void AppendReliabilityChecks(const RatingMatrix& ratings, const AnalysisResults& results, std::string_view sep,
                             ReportLines& report) {
  // Spread above 1.5.
  report.AppendReportLine("");
  AppendHeading(report, "Надежность оценок");
  report.AppendReportLine("1. Оценки понятий по факторам могут быть недостаточно надежны при их SD >1.5.");
  int wideTotal = 0;
  for (size_t c = 0; c < kConceptCount; ++c) {
    const int wide = WideFactors(results, c);
    // The total takes in the wide factors of every concept, also of those not listed by name, so
    // the summary below can report a share although no concept was printed.
    wideTotal += wide;
    if (IsListedAsWide(wide)) {
      report.AppendReportLine(PadLeft(ConceptNames[c], 25) + " (" + std::to_string(wide) + " фактора)");
    }
  }
  report.AppendReportLine("");
  if (wideTotal == 0) {
    report.AppendReportLine("  " + std::string(kNoWideSpreadsText));
  } else {
    report.AppendReportLine(Note(WideShareCondition(wideTotal, sep), kWideShareText));
    report.AppendReportLine("                  " + std::string(kRandomChoiceText));
  }
  report.AppendReportLine("");

  // Zero spread.
  report.AppendReportLine(
      "2. SD оценок понятий = 0 - повышенная ригидность; низкая разрешающая способность оценки; нежелание быть "
      "откровенным.");
  bool found = false;
  for (size_t c = 0; c < kConceptCount; ++c) {
    for (size_t f = 0; f < kFactorCount; ++f) {
      // Tested per factor, so one concept can give several lines; the factor is printed counted
      // from 1.
      if (IsZeroSpread(results.FactorScores[c][f].SD)) {
        report.AppendReportLine(PadLeft(ConceptNames[c], 25) + " SD[F" + std::to_string(f + 1) + "]");
        found = true;
      }
    }
  }
  if (!found) report.AppendReportLine("Отсутствуют понятия с SD оценок по факторам = 0.");
  report.AppendReportLine("");

  // Validity: only the values of the scale are tested.
  AppendHeading(report, "Контроль достоверности данных");
  // The flag is shared with the check above and must be cleared, or a zero spread found there
  // would suppress the closing line here.
  found = false;
  for (size_t c = 0; c < kConceptCount; ++c) {
    // A result of 0 means there is nothing to report for the concept; any other value is passed on
    // to the text.
    if (const int v = UniformRating(ratings, c)) {
      report.AppendReportLine(UniformConceptText(v, c));
      found = true;
    }
  }
  if (!found) report.AppendReportLine(std::string(kNoUniformConceptsText));
}

}  // namespace polvec
