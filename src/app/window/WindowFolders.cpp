/*
 * Works out the program's folders anew on each call and keeps only the program's own folder
 * between calls. programFolders lets errors reach its caller, while dialogFolder catches a failed
 * load, or a FileError from preparing the folders, so that a file dialog still gets a place to
 * start.
 */
#include "app/window/WindowFolders.h"

#include "app/dialogs/DialogProvider.h"
#include "app/dialogs/FailureWording.h"
#include "model/FileError.h"
#include "model/FsPath.h"
#include "model/Settings.h"

WindowFolders::WindowFolders(const QString& appFolder, DialogProvider* dialogs)
    : AppFolder(appFolder.endsWith('/') ? appFolder : appFolder + '/'), dialogs_(dialogs) {}

polvec::ProgramFolders WindowFolders::programFolders() const {
  const polvec::ProgramFolders folders = polvec::LoadProgramFolders(polvec::FsPath(AppFolder));
  polvec::PrepareProgramFolders(folders, polvec::FsPath(AppFolder));
  return folders;
}

QString WindowFolders::dataFolder() const { return polvec::QtPath(programFolders().Data); }
QString WindowFolders::resultsFolder() const { return polvec::QtPath(programFolders().Results); }
QString WindowFolders::settingsFile() const {
  return polvec::QtPath(polvec::SettingsFileIn(polvec::FsPath(AppFolder)));
}

QString WindowFolders::dialogFolder(bool results, QWidget* parent) {
  polvec::ProgramFolders folders;
  try {
    folders = polvec::LoadProgramFolders(polvec::FsPath(AppFolder));
  } catch (const std::exception&) {
    // polvec.ini cannot be read: the command itself says so.
    return AppFolder;
  }
  // Kept apart from the load because `folders` is already filled here: after the message its path
  // is still returned, even if the folder could not be made.
  try {
    polvec::PrepareProgramFolders(folders, polvec::FsPath(AppFolder));
  } catch (const polvec::FileError& e) {
    dialogs_->showError(parent, FailureMessage({e.path(), e.reason()}));
  }
  return polvec::QtPath(results ? folders.Results : folders.Data);
}
