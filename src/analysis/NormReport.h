#pragma once
// The section "Сравнение с нормой": a subject's factor means read against a
// norm set, appended after the report's last section when a norm set is chosen.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "analysis/AnalysisResults.h"
#include "analysis/DataCommands.h"
#include "analysis/NormSet.h"
#include "analysis/ResultComparison.h"
#include "model/Subject.h"
#include "report/ReportLines.h"

namespace polvec {

// Which norm file it was: the report names it so that a retest can be read
// against the very same figures.
struct NormFileInfo {
  std::string FileName;  // as the user chose it, UTF-8
  std::string Checksum;  // SHA-256 of its bytes, hexadecimal
};

// A norm set as it was read, with the file it came from: what a batch reads its
// subjects and its group against.
struct NormReference {
  NormSet Set;
  NormFileInfo File;
};

// The figures of `set` that apply to this subject: those of the subject's own
// group where the set is grouped and the header gives every grouping label,
// else the whole sample's. `group` receives the group's values, or stays empty.
const NormFiguresSet& NormFiguresFor(const NormSet& set, const SubjectInfo& subject,
                                     std::vector<std::string>* group = nullptr);
// The same by the header's three label and value lines as the subject's report shows them.
const NormFiguresSet& NormFiguresFor(const NormSet& set, const std::array<std::string, kHeaderLabelPairs>& labels,
                                     const std::array<std::string, kHeaderLabelPairs>& values,
                                     std::vector<std::string>* group = nullptr);

// The lines that name the norm set: its name and file, the N (of `group` within
// it when not empty), the test dates and the file's checksum.
void AppendNormAbout(const NormSet& set, const NormFiguresSet& figures, const std::vector<std::string>& group,
                     const NormFileInfo& file, ReportLines& report);
// The warning of the concepts whose norm has fewer than kNormThinSample subjects; nothing when none has.
void AppendThinNormNote(const NormFiguresSet& figures, ReportLines& report);
// The note that a "-" stands for a z the norm does not define.
void AppendUndefinedZNote(ReportLines& report);

// Each concept's factor mean of the subject, as the group's tables hold it.
double SubjectFactorMean(const AnalysisResults& results, size_t conceptIndex, size_t factor);
// That mean's z against `figures` (those NormFiguresFor gives the subject), as the
// section prints it; none where the norm has no spread.
std::optional<double> SubjectNormZ(const AnalysisResults& results, const NormFiguresSet& figures, size_t conceptIndex,
                                   size_t factor);

void AppendNormComparison(const SubjectInfo& subject, const RatingMatrix& ratings, const AnalysisResults& results,
                          const NormSet& set, const NormFileInfo& file, std::string_view separator,
                          ReportLines& report);

// The section appended to a data command's report, and the report formatted again.
void AppendNormComparison(const NormSet& set, const NormFileInfo& file, const AnalysisSettings& settings,
                          SubjectAnalysis& analysis);

// For a comparison: each concept's z of A and of B side by side, each read
// against the figures that apply to it, and the change of z.
void AppendNormComparisonOfTwo(const SubjectInfo& a, const SubjectInfo& b, const ComparisonFigures& figures,
                               const NormSet& set, const NormFileInfo& file, std::string_view separator,
                               ReportLines& report);

// A subject's |z| at or above this is marked.
inline constexpr double kNormMarkedZ = 2.0;

}  // namespace polvec
