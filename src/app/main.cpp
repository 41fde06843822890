#include <QApplication>
#include <QCommandLineParser>
#include <QScreen>
#include <QTimer>

#include "app/collect/SubjectCollection.h"
#include "app/dialogs/DialogProvider.h"
#include "app/dialogs/FailureWording.h"
#include "app/norms/NormChoice.h"
#include "app/norms/NormMaking.h"
#include "app/window/CommandLine.h"
#include "app/window/MainWindow.h"
#include "app/window/MenuIcons.h"
#include "generated/ProgramInfo.h"
#include "l10n/Translations.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QString::fromLatin1(polvec::kProgramName));
  QApplication::setApplicationVersion(QString::fromLatin1(polvec::kProgramVersion));
  QApplication::setWindowIcon(menu_icons::Program());
  // Lets the desktop match the window to its entry (polvec.desktop).
  QGuiApplication::setDesktopFileName(QStringLiteral("polvec"));
  // Before the first text is made: the help below is translated too.
  polvec::InstallInterfaceLanguage(QApplication::applicationDirPath());

  QCommandLineParser parser;
  parser.setApplicationDescription(QCoreApplication::translate("main", "Semantic differential analysis of motivation"));
  parser.addHelpOption();
  parser.addVersionOption();
  parser.addPositionalArgument(QStringLiteral("file"),
                               QCoreApplication::translate("main", "A data file (.cry) to open at start."),
                               QCoreApplication::translate("main", "[file]"));
  parser.process(app);
  const QString dataFile = DataFileArgument(parser.positionalArguments());

  QtDialogProvider dialogs;
  MainWindow window(QApplication::applicationDirPath(), &dialogs);
  auto* collection = new SubjectCollection(&window, &dialogs, SubjectCollection::DefaultDraftFolder(),
                                           SubjectCollection::DefaultVersionFolder());
  auto* norms = new NormChoice(&window, &dialogs, NormChoice::DefaultChoiceFile());
  new NormMaking(&window, &dialogs, norms);
  // Without a window manager (a bare X server) nobody maximises the window: start at the screen's size.
  window.setGeometry(window.screen()->availableGeometry());
  window.showMaximized();
  // Opened once the window is up, so that an error box has the window behind it.
  if (!dataFile.isEmpty()) {
    QTimer::singleShot(0, &window,
                       CommandSlot(&dialogs, &window, [&window, dataFile] { window.openDataFile(dataFile); }));
  }
  // An unfinished subject of an earlier run is offered once the window is up.
  QTimer::singleShot(0, collection, CommandSlot(&dialogs, &window, collection, &SubjectCollection::offerDrafts));
  return app.exec();
}
