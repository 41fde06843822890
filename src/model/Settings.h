#pragma once
// The program's one setting, the data file key, read from "polvec.ini" beside
// the executable: [DataFile] Key=quibog. Without the file or the entry the
// default holds.

#include <filesystem>
#include <string>

namespace polvec {

// Throws InputError when the file names a key that is not six lowercase Latin letters.
std::string LoadDataFileKey(const std::filesystem::path& iniFile);

}  // namespace polvec
