#pragma once
// Every concept ranked by its normalised distance to fixed reference concepts,
// three references side by side, under the themes of the questionnaire.

#include <string>
#include <string_view>
#include <vector>

#include "analysis/AnalysisResults.h"
#include "report/ReportLines.h"

namespace polvec {

// Three reference concepts and the title lines printed above their table.
struct ReferenceTriplet {
  std::string_view References[3];
  struct TitleLine {
    int Width;  // each text right-aligned in 36 or 39 characters
    std::string_view Texts[3];
  };
  std::vector<TitleLine> Titles;
};

// One concept in one reference's ranking, "%6.2f  %2d.%25s": the text is at once
// the sort key and the printed cell.
struct RankingEntry {
  std::string Text;
  size_t ShownBytes = 0;  // the displayed D at the start of the text
  std::string_view shown() const { return std::string_view(Text).substr(0, ShownBytes); }
};

// The 31 other concepts, ascending by displayed D, then by concept number.
std::vector<RankingEntry> RankByDistance(std::string_view reference, const AnalysisResults& results,
                                         std::string_view separator);
void AppendTripletTable(const ReferenceTriplet& triplet, const AnalysisResults& results, std::string_view separator,
                        ReportLines& report);
// The title line Bold("%36s%36s%36s") and the like.
std::string TitleLineText(int width, const std::string_view (&texts)[3]);

// The basic needs (their table and its heading) and the themes: the people,
// the activities, the values, the organisation and the sources of stress.
void AppendBasicNeedsSection(const AnalysisResults& results, std::string_view separator, ReportLines& report);
void AppendThemeSections(const AnalysisResults& results, std::string_view separator, ReportLines& report);

// The time perspective triplet: the satisfaction section prints it.
const ReferenceTriplet& TimeTriplet();
const ReferenceTriplet& NeedsTriplet();

}  // namespace polvec
