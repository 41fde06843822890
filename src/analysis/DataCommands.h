#pragma once
// The two data commands, shared by the window, the command-line tool and the
// batch: fill the subject, append the header lines, run the analysis and the
// markup pass. They write nothing; the fronts then write the distance file
// (DistanceFile.h) before they show or write the report.

#include <string>

#include "analysis/AnalysisResults.h"
#include "model/DataFile.h"
#include "report/FormattedReport.h"
#include "report/ReportLines.h"

namespace polvec {

// Everything one data command produces.
struct SubjectAnalysis {
  SubjectInfo Subject;
  RatingMatrix Ratings;
  bool FromRandom = false;
  std::string RandomTime;  // the Random command's time of day, as its header shows it
  ReportLines Report;
  AnalysisResults Results;
  FormattedReport Formatted;
};

// The chart title's second line naming the subject.
std::string ChartSubjectLine(const SubjectInfo& subject);

// The centred header with code, name and date, the empty line and the three
// right-aligned label and value lines of a data file.
void AppendOpenHeader(const SubjectInfo& subject, ReportLines& report);
// The centred header of the Random command with the date and `time`.
void AppendRandomHeader(const SubjectInfo& subject, const std::string& time, ReportLines& report);

// The Open command from the loaded file to the formatted report.
void AnalyzeDataFile(const DataFileText& file, const AnalysisSettings& settings, SubjectAnalysis& out);
// The Random command from the ratings to the formatted report; `date` is today
// in the user's short format, `time` the time of day in the long format.
void AnalyzeRandomRatings(const RatingMatrix& ratings, const std::string& date, const std::string& time,
                          const AnalysisSettings& settings, SubjectAnalysis& out);

}  // namespace polvec
