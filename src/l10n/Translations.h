#pragma once
// The interface's language: Qt's own texts (standard buttons, file dialogs,
// message boxes, the command-line parser) and the program's texts, for the
// window and polvec-cli alike. English is the source language; the report and
// the menu captions read the same in every language.

#include <QString>
#include <QStringList>

namespace polvec {

enum class InterfaceLanguage { English, Russian };

// The language for a setting of "ru", "en" or "auto". "auto" follows the
// messages locale the way the C library does: LC_ALL, else LC_MESSAGES, else
// LANG; when that is unset, C or POSIX the interface is English whatever
// LANGUAGE says (so that LANG=C gives scripts English messages), else Russian
// when the first language of LANGUAGE, or else the locale, is Russian.
InterfaceLanguage ChooseInterfaceLanguage(const QString& setting);

// Where Qt's translations are looked for: Qt's own folder
// (QLibraryInfo::TranslationsPath), then the "translations" folder beside the
// program, whose copy serves where Qt's folder has none.
QStringList QtTranslationFolders(const QString& appFolder);

// Replaces the translations installed on the application by those of
// `language`; the C library's messages (LC_MESSAGES) follow where its locale
// exists. Returns false when a Russian interface lacks one of its two
// catalogues (the texts missing from it then stay English).
bool InstallTranslations(InterfaceLanguage language, const QStringList& qtFolders);

// At program start, after the QCoreApplication exists: the language chosen in
// polvec.ini in `appFolder` (see Settings.h), installed.
void InstallInterfaceLanguage(const QString& appFolder);

}  // namespace polvec
