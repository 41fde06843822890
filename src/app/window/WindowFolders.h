#pragma once
// Where the window's commands read and write: the program's folder with
// polvec.ini, and the Data and Results folders of polvec::ProgramFolders.

#include <QString>

#include "model/ProgramFolders.h"

class DialogProvider;
class QWidget;

class WindowFolders {
 public:
  // `appFolder` is the program's folder; a trailing "/" is added when missing.
  WindowFolders(const QString& appFolder, DialogProvider* dialogs);

  // The folder with a trailing "/".
  const QString& appFolder() const { return AppFolder; }
  // Data, Results and polvec.ini, every command's: the user's own folders when
  // polvec.ini names them (made on first use), else those beside the program.
  // Throws FileError naming a folder that cannot be made, or polvec.ini.
  polvec::ProgramFolders programFolders() const;
  QString dataFolder() const;
  QString resultsFolder() const;
  QString settingsFile() const;
  // Where a file dialog of a command starts: Data or Results. A folder that
  // cannot be made is said to the user over `parent`, and the dialog opens all
  // the same, so that the user can choose another.
  QString dialogFolder(bool results, QWidget* parent);

 private:
  QString AppFolder;
  DialogProvider* dialogs_;
};
