#include "DataCommands.h"

#include "Cp1251.h"
#include "ReportMarkup.h"
#include "RunAnalysis.h"

namespace polvec {

std::string ChartSubjectLine(const SubjectInfo& subject) {
  return "Код: " + subject.Code + "  ФИО: " + subject.FullName + "  Дата теста: " + subject.TestDate;
}

namespace {

// Both headers open with the code and the name; the subject's texts are verbatim.
LineBuilder CodeAndName(const SubjectInfo& subject) {
  LineBuilder line;
  line.markup("#051Код:$ ").verbatim(subject.Code).markup("  #051ФИО:$ ").verbatim(subject.FullName);
  return line;
}

}  // namespace

void AppendOpenHeader(const SubjectInfo& subject, ReportLines& report) {
  report.SetReportAlignment(Alignment::Center);
  report.AppendReportLine(CodeAndName(subject).markup("  #051Дата теста:$ ").verbatim(subject.TestDate).take());
  report.SetReportAlignment(Alignment::Left);
  report.AppendReportLine("");
  report.SetReportAlignment(Alignment::Right);
  static const char* const kOpenings[3] = {"    #051", " #051", "#051"};
  for (int pair = 0; pair < 3; ++pair) {
    const std::string label = DecodeCp1251(subject.HeaderLines[3 + 2 * pair]);
    const std::string value = DecodeCp1251(subject.HeaderLines[4 + 2 * pair]);
    report.AppendReportLine(
        LineBuilder().markup(kOpenings[pair]).verbatim(label).markup(":$ ").verbatimPadded(value, 8).take());
  }
  report.SetReportAlignment(Alignment::Left);
}

void AppendRandomHeader(const SubjectInfo& subject, const std::string& time, ReportLines& report) {
  report.SetReportAlignment(Alignment::Center);
  report.AppendReportLine(CodeAndName(subject)
                              .markup("  #051Дата:$ ")
                              .verbatim(subject.TestDate)
                              .markup("  #051Время:$ ")
                              .verbatim(time)
                              .take());
  report.SetReportAlignment(Alignment::Left);
}

void AnalyzeDataFile(const DataFileText& file, const AnalysisSettings& settings, SubjectAnalysis& out) {
  out.Report.ClearReport();
  out.FromRandom = false;
  out.RandomTime.clear();
  ApplyDataFile(file, out.Subject, out.Ratings);
  AppendOpenHeader(out.Subject, out.Report);
  RunAnalysis(out.Ratings, settings, out.Report, out.Results);
  out.Formatted = ApplyReportMarkup(out.Report);
}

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
