#include "ProgramFolders.h"

#include <sys/stat.h>

#include <QCoreApplication>
#include <QSettings>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "FileError.h"

namespace polvec {
namespace {

std::filesystem::path FolderOf(const QString& setting, const std::filesystem::path& programFolder) {
  const std::string text = setting.toStdString();
  if (text == "~" || text.rfind("~/", 0) == 0) {
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : "/") / text.substr(text.size() > 1 ? 2 : 1);
  }
  const std::filesystem::path path(text);
  return path.is_absolute() ? path : programFolder / path;
}

void MakeFolder(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) throw FileError(folder.string(), ec.message());
}

}  // namespace

void RequireRegularOrMissingFile(const std::filesystem::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return;
    throw FileError(path.string(), std::strerror(errno));
  }
  if (!S_ISREG(st.st_mode)) {
    throw FileError(path.string(), QCoreApplication::translate("DataFile", "not a regular file").toStdString());
  }
}

ProgramFolders LoadProgramFolders(const std::filesystem::path& programFolder) {
  ProgramFolders folders{programFolder / "Data", programFolder / "Results", false};
  const std::filesystem::path ini = programFolder / "polvec.ini";
  RequireRegularOrMissingFile(ini);
  std::error_code ec;
  if (!std::filesystem::exists(ini, ec)) return folders;
  QSettings settings(QString::fromStdString(ini.string()), QSettings::IniFormat);
  if (settings.status() != QSettings::NoError) throw FileError(ini.string(), QCoreApplication::translate("Settings", "the settings file cannot be read").toStdString());
  const QString data = settings.value("Folders/Data").toString();
  const QString results = settings.value("Folders/Results").toString();
  if (!data.isEmpty()) folders.Data = FolderOf(data, programFolder);
  if (!results.isEmpty()) folders.Results = FolderOf(results, programFolder);
  folders.Configured = !data.isEmpty() || !results.isEmpty();
  return folders;
}

void PrepareProgramFolders(const ProgramFolders& folders, const std::filesystem::path& programFolder) {
  if (!folders.Configured) return;
  std::error_code ec;
  if (!std::filesystem::exists(folders.Data, ec)) {
    MakeFolder(folders.Data);
    const std::filesystem::path samples = programFolder / "Data";
    if (samples != folders.Data) {
      for (std::filesystem::directory_iterator it(samples, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code copyError;
        if (it->is_regular_file(copyError)) {
          std::filesystem::copy_file(it->path(), folders.Data / it->path().filename(), copyError);
        }
      }
    }
  }
  if (!std::filesystem::exists(folders.Results, ec)) MakeFolder(folders.Results);
}

}  // namespace polvec
