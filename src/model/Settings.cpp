#include "Settings.h"

#include <QCoreApplication>
#include <QSettings>

#include "DataFile.h"
#include "FileError.h"
#include "InputError.h"
#include "MessageText.h"
#include "ProgramFolders.h"

namespace polvec {

std::string LoadDataFileKey(const std::filesystem::path& iniFile) {
  RequireRegularOrMissingFile(iniFile);
  std::error_code ec;
  if (!std::filesystem::exists(iniFile, ec)) return std::string(kDefaultDataFileKey);
  QSettings settings(QString::fromStdString(iniFile.string()), QSettings::IniFormat);
  if (settings.status() != QSettings::NoError) {
    throw FileError(iniFile.string(),
                    QCoreApplication::translate("Settings", "the settings file cannot be read").toStdString());
  }
  const std::string key =
      settings.value("DataFile/Key", QString::fromUtf8(kDefaultDataFileKey.data(), kDefaultDataFileKey.size()))
          .toString()
          .toStdString();
  RequireValidDataFileKey(key, iniFile.string());
  return key;
}

std::string LoadInterfaceLanguage(const std::filesystem::path& iniFile) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(iniFile, ec)) return "auto";
  QSettings settings(QString::fromStdString(iniFile.string()), QSettings::IniFormat);
  const QString language = settings.value("Interface/Language").toString().trimmed().toLower();
  if (settings.status() != QSettings::NoError || (language != "ru" && language != "en")) return "auto";
  return language.toStdString();
}

}  // namespace polvec
