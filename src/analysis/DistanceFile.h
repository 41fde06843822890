#pragma once
// The distance file every data command leaves: the subject's header and the
// matrix of normalised distances, as text for the user's other tools.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "analysis/DataCommands.h"

namespace polvec {

// Writes bytes to a file completely or not at all (WriteFileAtomically, or the
// batch's own writer). Throws FileError.
using FileWriter = void (*)(const std::filesystem::path& path, std::string_view bytes);

// The file's bytes: Windows-1251, CR LF, full stops whatever the locale. After
// Open the header is the data file's nine header lines as they were read; after
// Random, one line with the code, the name, the date and the time.
std::string BuildDistanceFileBytes(const SubjectAnalysis& analysis);
// Writes the analysed subject's distance file at `path`. Throws FileError.
void WriteDistanceFile(const std::filesystem::path& path, const SubjectAnalysis& analysis, FileWriter write = nullptr);
// The distance file's place in `folder`: DistanceFileName of the code's safe stem.
std::filesystem::path DistanceFilePathIn(const std::filesystem::path& folder, const SubjectInfo& subject);
// Writes it into `folder` under DistanceFileName of the code's safe stem; returns its path.
// Throws FileError, writing nothing, when that name reaches `dataFile` (the data
// file analysed, kept in the folder under its distance file's name).
std::filesystem::path WriteDistanceFileInto(const std::filesystem::path& folder, const SubjectAnalysis& analysis,
                                            const std::optional<std::filesystem::path>& dataFile = std::nullopt);

}  // namespace polvec
