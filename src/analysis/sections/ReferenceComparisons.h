#pragma once
// Every concept ranked by its normalised distance to fixed reference concepts,
// three references side by side, under the themes of the questionnaire.

#include <array>
#include <cstdint>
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

// One reference's column: the 31 other concepts ascending by their printed cells
// "%6.2f  %2d.%25s", compared as texts (the displayed D, then the concept number).
// Only the displayed D are printed per column; the rest of a cell is fixed.
class DistanceColumn {
 public:
  // Ranks the concepts by their distance to the concept with index `reference`.
  void rank(size_t reference, const AnalysisResults& results, std::string_view separator);
  size_t size() const { return count_; }
  // The index of the p-th concept, and its displayed D.
  size_t conceptAt(size_t p) const { return order_[p]; }
  std::string_view shownAt(size_t p) const;
  // The p-th printed cell.
  void appendCell(std::string& out, size_t p) const;

 private:
  std::string shown_;  // every concept's displayed D, one after another
  std::array<uint32_t, kConceptCount + 1> begins_{};
  std::array<uint8_t, kConceptCount> order_{};
  size_t count_ = 0;
};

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
