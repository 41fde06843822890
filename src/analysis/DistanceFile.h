#pragma once
// The distance file every analysis leaves: the subject's header and the matrix
// of normalised distances, as text for the user's other tools.

#include <filesystem>
#include <string>

#include "AnalysisResults.h"

namespace polvec {

// "<code>.DNorm.Polvec.txt" with the code made safe as a file name.
std::string DistanceFileName(const SubjectInfo& subject);
// The distance file's bytes: Windows-1251, CR LF, full stops whatever the locale.
std::string BuildDistanceFileBytes(bool FromRandom, const SubjectInfo& subject, const AnalysisResults& results,
                                   const std::string& randomTime);
// Writes the file into `folder` atomically; returns its path. Throws FileError.
std::filesystem::path WriteDistanceFile(const std::filesystem::path& folder, bool FromRandom,
                                        const SubjectInfo& subject, const AnalysisResults& results,
                                        const std::string& randomTime);

}  // namespace polvec
