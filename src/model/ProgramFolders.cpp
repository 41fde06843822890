/*
 * Works out the data and result folders from the settings file and makes them when they are
 * missing. LoadProgramFolders starts with the two folders beside the program and replaces each one
 * that has a setting, but creates nothing. PrepareProgramFolders takes its result and must run
 * before a newly configured folder is used. A folder that cannot be made ends in a FileError,
 * while a sample that cannot be written is skipped.
 */
#include "model/ProgramFolders.h"

#include <sys/stat.h>

#include <QCoreApplication>
#include <QSettings>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

#include "model/AtomicFile.h"
#include "model/FileError.h"
#include "model/Settings.h"
#include "model/SystemError.h"

namespace polvec {
namespace {

std::filesystem::path FolderOf(const QString& setting, const std::filesystem::path& programFolder) {
  const std::string text = setting.toStdString();
  if (text == "~" || text.rfind("~/", 0) == 0) {
    const char* home = std::getenv("HOME");
    // "~/Polvec/Data" loses two characters and "~" one. The slash has to go as well, because
    // joining an absolute path would discard the home folder. An unset or empty HOME gives "/".
    return std::filesystem::path(home && *home ? home : "/") / text.substr(text.size() > 1 ? 2 : 1);
  }
  const std::filesystem::path path(text);
  return path.is_absolute() ? path : programFolder / path;
}

// The sample subjects of the program folder into the user's new Data folder;
// one that cannot be copied is left out, the folder is usable all the same.
void CopySamples(const std::filesystem::path& samples, const std::filesystem::path& data) {
  std::error_code ec;
  for (std::filesystem::directory_iterator it(samples, ec), end; !ec && it != end; it.increment(ec)) {
    // The loop stops on ec, so the type check has its own code: one entry that cannot be examined
    // does not end the copying.
    std::error_code typeError;
    if (!it->is_regular_file(typeError)) continue;
    std::ifstream in(it->path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A sample that failed to open has the fail bit without the end-of-file bit. Without this test
    // an empty file would be written under its name.
    if (!in.good() && !in.eof()) continue;
    try {
      WriteFileAtomically(data / it->path().filename(), bytes);
    } catch (const FileError&) {
    }
  }
}

}  // namespace

std::filesystem::path SettingsFileIn(const std::filesystem::path& programFolder) {
  return programFolder / "polvec.ini";
}

void MakeFolderOnFirstUse(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (!ec && std::filesystem::is_directory(folder, ec)) return;
  // No error code and still no folder means that something else holds the name, hence ENOTDIR.
  const std::string reason = ec ? SystemErrorText(ec.value()) : SystemErrorText(ENOTDIR);
  throw FileError(folder.string(), QCoreApplication::translate("ProgramFolders", "the folder cannot be made: %1")
                                       .arg(QString::fromStdString(reason))
                                       .toStdString());
}

void RequireRegularOrMissingFile(const std::filesystem::path& path) {
  struct stat st {};
  // stat looks at the file without opening it, so a FIFO is recognized without waiting for a
  // writer. A missing file passes, but any other failure, such as a denied folder, is reported.
  if (::stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return;
    throw FileError(path.string(), SystemErrorText(errno));
  }
  if (!S_ISREG(st.st_mode)) {
    throw FileError(path.string(), QCoreApplication::translate("DataFile", "not a regular file").toStdString());
  }
}

ProgramFolders LoadProgramFolders(const std::filesystem::path& programFolder) {
  const std::filesystem::path ini = SettingsFileIn(programFolder);
  ProgramFolders folders{programFolder / "Data", programFolder / "Results", ini};
  const std::unique_ptr<QSettings> settings = OpenSettings(ini);
  if (!settings) return folders;
  const QString data = settings->value("Folders/Data").toString();
  const QString results = settings->value("Folders/Results").toString();
  // An empty or absent entry keeps the folder beside the program.
  if (!data.isEmpty()) folders.Data = FolderOf(data, programFolder);
  if (!results.isEmpty()) folders.Results = FolderOf(results, programFolder);
  return folders;
}

void PrepareProgramFolders(const ProgramFolders& folders, const std::filesystem::path& programFolder) {
  // Only a folder that polvec.ini names elsewhere is made.
  const ProgramFolders beside = {programFolder / "Data", programFolder / "Results", {}};
  std::error_code ec;
  // Samples go only into a folder made here, so those a user deletes from an existing one do not
  // return at the next start.
  if (folders.Data != beside.Data && !std::filesystem::is_directory(folders.Data, ec)) {
    MakeFolderOnFirstUse(folders.Data);
    CopySamples(beside.Data, folders.Data);
  }
  if (folders.Results != beside.Results && !std::filesystem::is_directory(folders.Results, ec)) {
    MakeFolderOnFirstUse(folders.Results);
  }
}

}  // namespace polvec
