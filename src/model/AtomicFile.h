#pragma once
#include <filesystem>
#include <string_view>

namespace polvec {

// Writes the bytes to a temporary file beside `path` and renames it over `path`:
// a failure part way leaves any earlier file of that name intact and no partial
// file behind. Throws FileError naming the file and the system's reason.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

}  // namespace polvec
