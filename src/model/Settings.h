#pragma once
// The program's settings, read from "polvec.ini" beside the executable:
// [DataFile] Key=quibog, and [Interface] Language=auto|ru|en. Without the file
// or the entry the default holds.

#include <filesystem>
#include <string>

namespace polvec {

// Throws InputError when the file names a key that is not six lowercase Latin letters.
std::string LoadDataFileKey(const std::filesystem::path& iniFile);

// The interface's language: "ru", "en", or "auto" (the default) for the user's
// locale. Any other value, or a file that cannot be read, means "auto": the
// program starts in any case, and the data commands report a broken file.
std::string LoadInterfaceLanguage(const std::filesystem::path& iniFile);

}  // namespace polvec
