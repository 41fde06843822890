#pragma once
// A main window in a scratch program folder, with dialogs answered by script.

#include <QAction>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMenu>
#include <QPrinter>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <memory>

#include "app/dialogs/DialogProvider.h"
#include "app/window/MainWindow.h"
#include "app/window/MenuCaption.h"

class ScriptedDialogs : public DialogProvider {
 public:
  // The file names the next file dialogs return; an empty queue cancels.
  QStringList answers;
  QList<FileDialogRequest> requests;
  QStringList errors;
  // The answers the next questions get (indexes); an empty queue closes the box.
  QList<int> choices;
  QList<ChoiceRequest> questions;
  // The filters and check box states the next save dialogs return; when empty,
  // the first filter and the check box as proposed.
  QStringList filterAnswers;
  QList<bool> checkBoxAnswers;
  // The PDF files the next print dialogs and previews print into; an empty
  // queue cancels the print dialog and closes the preview unprinted.
  QStringList printAnswers;
  bool printWithCharts = false;
  int previews = 0;
  QStringList warnings;

  QString getOpenFileName(QWidget*, const FileDialogRequest& request) override { return answer(request); }
  QString getSaveFileName(QWidget*, const FileDialogRequest& request) override { return answer(request); }
  void showError(QWidget*, const QString& message) override { errors << message; }
  int askChoice(QWidget*, const ChoiceRequest& request) override {
    questions << request;
    return choices.isEmpty() ? request.escapeAnswer : choices.takeFirst();
  }
  SaveFileChoice getSaveFile(QWidget*, const FileDialogRequest& request) override {
    SaveFileChoice choice{answer(request), FirstFilter(request.filter), request.checkBoxChecked};
    if (!filterAnswers.isEmpty()) choice.filter = filterAnswers.takeFirst();
    if (!checkBoxAnswers.isEmpty()) choice.checkBoxChecked = checkBoxAnswers.takeFirst();
    return choice;
  }
  bool setUpPrinter(QWidget*, QPrinter& printer, bool& withCharts) override {
    if (!printInto(printer)) return false;
    withCharts = printWithCharts;
    return true;
  }
  void showPrintPreview(QWidget*, QPrinter& printer, bool, const PrintPainter& paint) override {
    ++previews;
    if (printInto(printer)) paint(printer, printWithCharts);
  }
  // The folders the next folder dialogs return; an empty queue cancels.
  QStringList folderAnswers;
  QList<FileDialogRequest> folderRequests;
  QString getExistingDirectory(QWidget*, const FileDialogRequest& request) override {
    folderRequests << request;
    return folderAnswers.isEmpty() ? QString() : folderAnswers.takeFirst();
  }
  void showWarning(QWidget*, const QString& message) override { warnings << message; }
  // The answers the next lists get; an empty queue closes the list.
  QList<ListChoice> listChoices;
  QList<ListChoiceRequest> lists;
  ListChoice askListChoice(QWidget*, const ListChoiceRequest& request) override {
    lists << request;
    return listChoices.isEmpty() ? ListChoice{request.escapeAnswer, -1} : listChoices.takeFirst();
  }
  // What the next Open answers... dialogs get; an empty queue cancels.
  QList<AnswerEntry> answerEntries;
  AnswerEntry askAnswerEntry(QWidget*) override {
    return answerEntries.isEmpty() ? AnswerEntry{} : answerEntries.takeFirst();
  }
  // The answers the next Make norms dialogs get; an empty queue cancels.
  QList<NormMakingChoice> normChoices;
  QList<NormMakingRequest> normRequests;
  NormMakingChoice askNormMaking(QWidget*, const NormMakingRequest& request) override {
    normRequests << request;
    return normChoices.isEmpty() ? NormMakingChoice{} : normChoices.takeFirst();
  }
  QStringList foldersShown;
  void showFolder(const QString& folder) override { foldersShown << folder; }

 private:
  QString answer(const FileDialogRequest& request) {
    requests << request;
    return answers.isEmpty() ? QString() : answers.takeFirst();
  }
  bool printInto(QPrinter& printer) {
    if (printAnswers.isEmpty()) return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(printAnswers.takeFirst());
    return true;
  }
};

inline QString ConformanceFile(const char* name) {
  return QStringLiteral(POLVEC_TEST_DATA "/conformance/") + QString::fromLatin1(name);
}

// Where the program's folders lie. Portable: Data and Results beside the
// program, as in a program folder or the build folder. Packaged: as the
// installed package has them, a read-only program folder without Data or
// Results whose polvec.ini (the package's own) names the user's ~/Polvec/Data
// and ~/Polvec/Results, HOME being a scratch home for the fixture's life.
enum class FolderLayout { Portable, Packaged };

// Every entry below `folder` with its permissions, size and checksum: what a
// command must leave unchanged in a program folder.
inline QStringList FolderListing(const QString& folder) {
  QStringList listing;
  QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QFileInfo info(it.next());
    QFile file(info.filePath());
    const QByteArray sum = info.isFile() && file.open(QIODevice::ReadOnly)
                               ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex()
                               : QByteArray("-");
    listing << QStringLiteral("%1 %2 %3 %4")
                   .arg(info.filePath().mid(folder.size()))
                   .arg(int(info.permissions()), 0, 16)
                   .arg(info.size())
                   .arg(QString::fromLatin1(sum));
  }
  listing.sort();
  return listing;
}

struct WindowFixture {
  QTemporaryDir folder;  // portable: the program's folder, with Data and Results in it
  ScriptedDialogs dialogs;
  std::unique_ptr<MainWindow> window;
  FolderLayout layout;
  QString program;     // the program's folder
  QString dataFolder;  // where the commands read and write subjects
  QString resultsFolder;
  QStringList programAtStart;  // FolderListing(program) before the window was made

  explicit WindowFixture(FolderLayout layout_ = FolderLayout::Portable) : layout(layout_) {
    if (layout == FolderLayout::Portable) {
      program = folder.path();
      dataFolder = folder.filePath(QStringLiteral("Data"));
      resultsFolder = folder.filePath(QStringLiteral("Results"));
      QDir(folder.path()).mkpath(QStringLiteral("Results"));
      QDir(folder.path()).mkpath(QStringLiteral("Data"));
    } else {
      program = folder.filePath(QStringLiteral("opt/polvec"));
      const QString home = folder.filePath(QStringLiteral("home/user"));
      dataFolder = home + QStringLiteral("/Polvec/Data");
      resultsFolder = home + QStringLiteral("/Polvec/Results");
      QDir().mkpath(program);
      QDir().mkpath(home);
      if (!QFile::copy(QStringLiteral(POLVEC_TEST_DATA "/../../packaging/debian/polvec.ini"), program + "/polvec.ini"))
        qFatal("the package's polvec.ini cannot be copied");
      QFile(program).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                    QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);
      savedHome_ = qgetenv("HOME");
      qputenv("HOME", QFile::encodeName(home));
    }
    programAtStart = FolderListing(program);
    window = std::make_unique<MainWindow>(program, &dialogs);
    window->resize(1024, 651);
    window->show();
  }
  ~WindowFixture() {
    window.reset();
    if (layout == FolderLayout::Packaged) {
      qputenv("HOME", savedHome_);
      QFile(program).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
  }
  WindowFixture(const WindowFixture&) = delete;
  WindowFixture& operator=(const WindowFixture&) = delete;

  template <typename T = QAction>
  T* find(const char* name) const {
    T* object = window->findChild<T*>(QString::fromLatin1(name));
    if (!object) qFatal("no child named %s", name);
    return object;
  }
  QTextEdit* report() const { return find<QTextEdit>("reAnalysis"); }
  QStackedWidget* panel() const { return find<QStackedWidget>("paAnalysis"); }
  void trigger(const char* action) const { find(action)->trigger(); }
  void open(const QString& path) {
    dialogs.answers << path;
    trigger("mmOpen");
  }

 private:
  QByteArray savedHome_;
};
