/*
 * Reads the ini file along two paths. The data file key takes the strict one: the file's kind is
 * checked, then its lines, and only then does QSettings parse it, with any failure thrown to the
 * caller. The interface language takes a lenient one that bypasses OpenSettings, so that a broken
 * file ends in "auto" and not in an exception.
 */
#include "model/Settings.h"

#include <QCoreApplication>
#include <QSettings>
#include <cerrno>
#include <fstream>

#include "model/Cp1251.h"
#include "model/DataFile.h"
#include "model/FileError.h"
#include "model/InputError.h"
#include "model/MessageText.h"
#include "model/ProgramFolders.h"
#include "model/SystemError.h"
#include "model/Utf8.h"

namespace polvec {
namespace {

// A comment (";" first) is never read as a setting, whatever its bytes.
bool IsComment(const std::string& line) {
  const size_t first = line.find_first_not_of(" \t");
  return first != std::string::npos && line[first] == ';';
}

// Throws FileError naming the first line of `iniFile` that is not UTF-8 text.
void RequireUtf8Lines(const std::filesystem::path& iniFile) {
  // Cleared first, so that an error left by an earlier call is not given as the reason; EIO stands
  // in when the open fails without setting errno.
  errno = 0;
  std::ifstream in(iniFile, std::ios::binary);
  if (!in) throw FileError(iniFile.string(), SystemErrorText(errno != 0 ? errno : EIO));
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (IsValidUtf8(line) || IsComment(line)) continue;
    // getline removes only the LF, so the CR of a CR LF file would otherwise end up in the quoted
    // text.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Read as Windows-1251 the line is most likely what the user once typed, and shows which one it is.
    throw FileError(iniFile.string(),
                    QCoreApplication::translate("Settings",
                                                "line %1 is not UTF-8 text (as Windows-1251 it reads %2); "
                                                "save the file as UTF-8")
                        .arg(number)
                        .arg(QString::fromStdString(Quoted(DecodeCp1251(line))))
                        .toStdString());
  }
}

}  // namespace

std::unique_ptr<QSettings> OpenSettings(const std::filesystem::path& iniFile) {
  RequireRegularOrMissingFile(iniFile);
  std::error_code ec;
  if (!std::filesystem::exists(iniFile, ec)) return nullptr;
  RequireUtf8Lines(iniFile);
  auto settings = std::make_unique<QSettings>(QString::fromStdString(iniFile.string()), QSettings::IniFormat);
  // QSettings does not throw on a file it cannot read or parse; the failure shows only in its
  // status.
  if (settings->status() != QSettings::NoError) {
    throw FileError(iniFile.string(),
                    QCoreApplication::translate("Settings", "the settings file cannot be read").toStdString());
  }
  return settings;
}

std::string LoadDataFileKey(const std::filesystem::path& iniFile) {
  const std::unique_ptr<QSettings> settings = OpenSettings(iniFile);
  if (!settings) return std::string(kDefaultDataFileKey);
  const std::string key =
      settings->value("DataFile/Key", QString::fromUtf8(kDefaultDataFileKey.data(), kDefaultDataFileKey.size()))
          .toString()
          .toStdString();
  // Checks the default that replaces a missing entry as well as a typed key; an entry that is
  // present but empty is checked as an empty key.
  RequireValidDataFileKey(key, iniFile.string());
  return key;
}

std::string LoadInterfaceLanguage(const std::filesystem::path& iniFile) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(iniFile, ec)) return "auto";
  QSettings settings(QString::fromStdString(iniFile.string()), QSettings::IniFormat);
  const QString language = settings.value("Interface/Language").toString().trimmed().toLower();
  // The value was trimmed and lowercased above, so " RU " counts as "ru"; a missing entry gives an
  // empty string and so "auto".
  if (settings.status() != QSettings::NoError || (language != "ru" && language != "en")) return "auto";
  return language.toStdString();
}

}  // namespace polvec
