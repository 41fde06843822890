#pragma once
// The program's settings, read from "polvec.ini" beside the executable
// (SettingsFileIn names it): [DataFile] Key=quibog, [Interface]
// Language=auto|ru|en and [Folders] Data= and Results= (ProgramFolders).
// Without the file or the entry the default holds. The file is UTF-8 text; a
// line that is not (a copy in Windows-1251 from an older installation, say) is
// refused with its number rather than read as something nobody typed.

#include <filesystem>
#include <memory>
#include <string>

class QSettings;

namespace polvec {

// The settings of `iniFile` to read, or null when there is no such file. Throws
// FileError when it is not a regular file, cannot be read, or has a line that is
// not UTF-8 text (the message names the line).
std::unique_ptr<QSettings> OpenSettings(const std::filesystem::path& iniFile);

// Throws InputError when the file names a key that is not six lowercase Latin
// letters, FileError as OpenSettings.
std::string LoadDataFileKey(const std::filesystem::path& iniFile);

// The interface's language: "ru", "en", or "auto" (the default) for the user's
// locale. Any other value, or a file that cannot be read, means "auto": the
// program starts in any case, and the data commands report a broken file.
std::string LoadInterfaceLanguage(const std::filesystem::path& iniFile);

}  // namespace polvec
