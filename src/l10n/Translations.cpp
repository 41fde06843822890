/*
 * Chooses English or Russian for the interface and puts the matching catalogues in force.
 * InstallInterfaceLanguage reads the setting, ChooseInterfaceLanguage settles it against the
 * environment, and InstallTranslations swaps the translators and the C library's messages. The
 * translators live in one static list, which keeps them alive while the application uses them.
 * English loads no catalogue, as the source texts are English.
 */
#include "l10n/Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QTranslator>
#include <clocale>
#include <memory>
#include <vector>

#include "model/FsPath.h"
#include "model/ProgramFolders.h"
#include "model/Settings.h"

namespace polvec {
namespace {

// The translators in force; replaced as a whole by the next installation.
std::vector<std::unique_ptr<QTranslator>>& Installed() {
  static std::vector<std::unique_ptr<QTranslator>> translators;
  return translators;
}

QString MessagesLocale() {
  // An empty variable counts as unset, so LC_ALL="" lets LC_MESSAGES decide.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const QString value = qEnvironmentVariable(name);
    if (!value.isEmpty()) return value;
  }
  return {};
}

bool IsRussian(const QString& locale) {
  return locale == QLatin1String("ru") || locale.startsWith(QLatin1String("ru_"));
}

// The C library's texts (strerror for the reasons the program has no text of
// its own for) in the same language as the rest.
void SetCLibraryMessages(InterfaceLanguage language) {
  if (language == InterfaceLanguage::English) {
    std::setlocale(LC_MESSAGES, "C");
    return;
  }
  // Fails when the environment is not Russian or its locale is not installed; the two usual
  // spellings are tried next.
  if (IsRussian(MessagesLocale()) && std::setlocale(LC_MESSAGES, "")) return;
  for (const char* locale : {"ru_RU.UTF-8", "ru_RU.utf8"})
    if (std::setlocale(LC_MESSAGES, locale)) return;
}

bool Load(const QString& name, const QStringList& folders) {
  auto translator = std::make_unique<QTranslator>();
  for (const QString& folder : folders) {
    if (translator->load(name, folder)) {
      // The application gets a bare pointer; moving the unique_ptr into the list leaves the
      // object's address unchanged.
      QCoreApplication::installTranslator(translator.get());
      Installed().push_back(std::move(translator));
      return true;
    }
  }
  return false;
}

}  // namespace

InterfaceLanguage ChooseInterfaceLanguage(const QString& setting) {
  if (setting == QLatin1String("ru")) return InterfaceLanguage::Russian;
  if (setting == QLatin1String("en")) return InterfaceLanguage::English;
  const QString locale = MessagesLocale();
  if (locale.isEmpty() || locale == QLatin1String("C") || locale.startsWith(QLatin1String("C.")) ||
      locale == QLatin1String("POSIX")) {
    return InterfaceLanguage::English;
  }
  // With LANGUAGE="de:ru" only "de" counts, so the interface is English.
  const QStringList preferred = qEnvironmentVariable("LANGUAGE").split(u':', Qt::SkipEmptyParts);
  const QString first = preferred.isEmpty() ? locale : preferred.first();
  return IsRussian(first) ? InterfaceLanguage::Russian : InterfaceLanguage::English;
}

QStringList QtTranslationFolders(const QString& appFolder) {
  return {QLibraryInfo::path(QLibraryInfo::TranslationsPath), QDir(appFolder).filePath(QStringLiteral("translations"))};
}

bool InstallTranslations(InterfaceLanguage language, const QStringList& qtFolders) {
  // Removed from the application before clear destroys them.
  for (const auto& translator : Installed()) QCoreApplication::removeTranslator(translator.get());
  Installed().clear();
  SetCLibraryMessages(language);
  if (language == InterfaceLanguage::English) return true;
  // Both loads run before the results are joined, so a missing Qt catalogue does not keep the
  // program's own from loading.
  const bool qt = Load(QStringLiteral("qtbase_ru"), qtFolders);
  // The program's own catalogue is built into it.
  const bool ours = Load(QStringLiteral("polvec_ru"), {QStringLiteral(":/i18n")});
  return qt && ours;
}

void InstallInterfaceLanguage(const QString& appFolder) {
  const std::string setting = LoadInterfaceLanguage(SettingsFileIn(FsPath(appFolder)));
  InstallTranslations(ChooseInterfaceLanguage(QString::fromStdString(setting)), QtTranslationFolders(appFolder));
}

}  // namespace polvec
