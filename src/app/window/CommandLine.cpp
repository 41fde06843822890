#include "app/window/CommandLine.h"

#include <QFileInfo>
#include <QUrl>

QString DataFileArgument(const QStringList& positional) {
  if (positional.isEmpty() || positional.first().isEmpty()) return {};
  QString path = positional.first();
  if (path.startsWith(QStringLiteral("file:"), Qt::CaseInsensitive)) path = QUrl(path).toLocalFile();
  // The Open command's errors name the file: name it in full, as the dialog would.
  return path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
}
