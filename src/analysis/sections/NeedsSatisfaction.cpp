// The distances of two needs to the three time concepts decide.

#include "analysis/sections/NeedsSatisfaction.h"

#include "analysis/sections/ReferenceComparisons.h"
#include "report/NumberFormat.h"
#include "report/ReportShapes.h"

namespace polvec {
namespace {

// The needs: "Мое увлечение", "Интересное занятие", "Общение с людьми";
// the times: "Мое настоящее", "Мое будущее", "Мое прошлое".
constexpr size_t kNeeds[3] = {ConceptIndex(6), ConceptIndex(8), ConceptIndex(3)};
constexpr size_t kTimes[3] = {ConceptIndex(9), ConceptIndex(5), ConceptIndex(2)};

// The present is a concern when far from the needs; the future and the past
// are good signs when close to them. The third need is printed only.
bool Highlighted(size_t time, size_t need, double d) {
  if (need == 2) return false;
  return time == 0 ? d > 2.0 : d < 1.0;
}

}  // namespace

void AppendSatisfactionSection(const AnalysisResults& results, std::string_view sep, ReportLines& report) {
  const DistanceMatrix& d = results.Distances;
  AppendTitle(report, "Степень удовлетворенности базовых потребностей в настоящем, в будущем и прошлом");
  report.AppendReportLine("");
  report.AppendReportLine(TitleLineText(36, NeedsTriplet().Titles[0].Texts));
  std::string header = "    " + std::string(kBoldMark) + "D";
  AppendPadLeft(header, "Понятия", 30);
  header += "    D";
  AppendPadLeft(header, "Понятия", 30);
  header += "    D";
  AppendPadLeft(header, "Понятия", 30);
  header += kSpanEnd;
  report.AppendReportLine(std::move(header));

  for (size_t t = 0; t < 3; ++t) {
    const size_t time = kTimes[t];
    std::string row;
    for (size_t n = 0; n < 3; ++n) {
      const double value = d[kNeeds[n]][time];
      const bool mark = Highlighted(t, n, value);
      if (mark) row += kHighlightMark;
      AppendFixed(row, value, 5, 1, sep);
      if (mark) row += kSpanEnd;
      row += "  ";
      AppendInt(row, ConceptNumber(time), 2);
      row += ".";
      AppendPadLeft(row, ConceptNames[time], 25);
    }
    report.AppendReportLine(std::move(row));
  }
  report.AppendReportLine("");

  auto both = [&](size_t t, auto test) { return test(d[kNeeds[0]][kTimes[t]]) && test(d[kNeeds[1]][kTimes[t]]); };
  auto far = [](double v) { return v > 2.0; };
  auto near = [](double v) { return v < 1.0; };
  if (both(0, far)) {
    report.AppendReportLine(
        Note("D(настоящее)>2.0", " - в пользу фрустрации, затруднений в удовлетворении базовых потребностей."));
  }
  if (both(0, near)) {
    report.AppendReportLine(
        Note("D(настоящее)<1.0", " - возможность удовлетворения базовых потребностей в настоящее время."));
  }
  if (both(1, near)) {
    report.AppendReportLine(Note("D( будущее )<1.0",
                                 " - в пользу наличия ожиданий, надежд, планов или намерений на удовлетворение "
                                 "базовых потребностей в будущем."));
  }
  if (both(2, near)) {
    report.AppendReportLine(Note("D( прошлое )<1.0", " - в пользу удовлетворения базовых потребностей в прошлом."));
  }
  report.AppendReportLine("");
  AppendTripletTable(TimeTriplet(), results, sep, report);
  report.AppendReportLine("");
}

}  // namespace polvec
