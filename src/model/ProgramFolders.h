#pragma once
// Where the program reads subjects and writes results, and where its settings
// lie: the one place that knows the folders, for the window and polvec-cli alike.
// A portable program folder (and the build folder) keeps Data and Results
// beside the executable. polvec.ini may name other folders, [Folders] Data= and
// Results= ("~/" is the user's home, a relative name is taken from the program
// folder); the installed package's polvec.ini names ~/Polvec/Data and
// ~/Polvec/Results, so that every user has folders of their own and none is shared.

#include <filesystem>

namespace polvec {

struct ProgramFolders {
  std::filesystem::path Data;
  std::filesystem::path Results;
  std::filesystem::path Settings;  // polvec.ini, always in the program folder
};

// polvec.ini in `programFolder`: the data file key, the language and the folders.
std::filesystem::path SettingsFileIn(const std::filesystem::path& programFolder);

// Reads polvec.ini in `programFolder`. Throws FileError when it is not a
// regular file or cannot be read.
ProgramFolders LoadProgramFolders(const std::filesystem::path& programFolder);

// On first use, creates folders that polvec.ini names and that do not exist
// yet; a new Data folder gets a copy of the sample subjects in the program
// folder's own Data. Folders beside the program are left as they are. Throws
// FileError naming the folder when it cannot be made.
void PrepareProgramFolders(const ProgramFolders& folders, const std::filesystem::path& programFolder);

// Creates `folder` and those above it when missing. Throws FileError naming the
// folder, with the reason in the interface's language, when it cannot be made
// or is not a folder.
void MakeFolderOnFirstUse(const std::filesystem::path& folder);

// Throws FileError unless `path` is a regular file (or does not exist): a FIFO
// or a device as polvec.ini would hang every command.
void RequireRegularOrMissingFile(const std::filesystem::path& path);

}  // namespace polvec
