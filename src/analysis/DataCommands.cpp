/*
 * Turns either a loaded data file or a matrix of random ratings into a finished SubjectAnalysis.
 * Both commands take the same path: empty the report, set the subject and the ratings, append a
 * header, let RunAnalysis add its lines and fill the results, then derive Formatted from the whole
 * report. The markup pass has to come last, because lines appended after it would not be in
 * Formatted. The alignment is state held by the report, so both headers put it back to Left before
 * the analysis lines follow.
 */
#include "analysis/DataCommands.h"

#include "analysis/RunAnalysis.h"
#include "model/DataFileLayout.h"
#include "report/ReportMarkup.h"
#include "report/ReportShapes.h"

namespace polvec {

std::string ChartSubjectLine(const SubjectInfo& subject) {
  return "Код: " + subject.Code + "  ФИО: " + subject.FullName + "  Дата теста: " + subject.TestDate;
}

namespace {

// Both headers open with the code and the name; the subject's texts are verbatim.
LineBuilder CodeAndName(const SubjectInfo& subject) {
  LineBuilder line;
  line.markup(Bold("Код:") + " ").verbatim(subject.Code).markup("  " + Bold("ФИО:") + " ").verbatim(subject.FullName);
  return line;
}

}  // namespace

void AppendOpenHeader(const SubjectInfo& subject, ReportLines& report) {
  report.SetReportAlignment(Alignment::Center);
  report.AppendReportLine(
      CodeAndName(subject).markup("  " + Bold("Дата теста:") + " ").verbatim(subject.TestDate).take());
  report.SetReportAlignment(Alignment::Left);
  report.AppendReportLine("");
  report.SetReportAlignment(Alignment::Right);
  // The indents line the three label and value lines up at their colons.
  static const char* const kIndents[kHeaderLabelPairs] = {"    ", " ", ""};
  for (size_t pair = 0; pair < kHeaderLabelPairs; ++pair) {
    const std::string label = ShownHeaderText(HeaderLabel(subject.HeaderLines, pair), HeaderLabelLine(pair));
    const std::string value = ShownHeaderText(HeaderValue(subject.HeaderLines, pair), HeaderValueLine(pair));
    // These lines are right-aligned, so a shorter value would pull its colon to the right; padding
    // the values to 8 keeps the colons in one column.
    report.AppendReportLine(LineBuilder()
                                .markup(std::string(kIndents[pair]) + std::string(kBoldMark))
                                .verbatim(label)
                                .markup(":" + std::string(kSpanEnd) + " ")
                                .verbatimPadded(value, 8)
                                .take());
  }
  report.SetReportAlignment(Alignment::Left);
}

void AppendRandomHeader(const SubjectInfo& subject, const std::string& time, ReportLines& report) {
  report.SetReportAlignment(Alignment::Center);
  report.AppendReportLine(CodeAndName(subject)
                              .markup("  " + Bold("Дата:") + " ")
                              .verbatim(subject.TestDate)
                              .markup("  " + Bold("Время:") + " ")
                              .verbatim(time)
                              .take());
  report.SetReportAlignment(Alignment::Left);
}

// `out` may hold an earlier Random run. FromRandom and RandomTime are reset because
// BuildDistanceFileBytes picks its header by that flag.
void AnalyzeDataFile(const DataFileText& file, const AnalysisSettings& settings, SubjectAnalysis& out) {
  out.Report.ClearReport();
  out.FromRandom = false;
  out.RandomTime.clear();
  // Has to precede the header, which reads the subject's code, name, date and header lines.
  ApplyDataFile(file, out.Subject, out.Ratings);
  AppendOpenHeader(out.Subject, out.Report);
  RunAnalysis(out.Ratings, settings, out.Report, out.Results);
  out.Formatted = ApplyReportMarkup(out.Report);
}

// Sets just three fields of the subject. HeaderLines keeps whatever an earlier Open left there,
// which the random header and the distance file do not read while FromRandom is true. The code
// "Random" also gives the distance file its name.
void AnalyzeRandomRatings(const RatingMatrix& ratings, const std::string& date, const std::string& time,
                          const AnalysisSettings& settings, SubjectAnalysis& out) {
  out.Report.ClearReport();
  out.FromRandom = true;
  out.RandomTime = time;
  out.Subject.TestDate = date;
  out.Subject.Code = "Random";
  out.Subject.FullName = "Случайные числа [1-7]";
  out.Ratings = ratings;
  AppendRandomHeader(out.Subject, out.RandomTime, out.Report);
  RunAnalysis(out.Ratings, settings, out.Report, out.Results);
  out.Formatted = ApplyReportMarkup(out.Report);
}

}  // namespace polvec
