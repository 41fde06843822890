/*
 * Keeps the norm set in use and hands it to the subject reports, the comparisons and the group
 * runs. A path comes from the file dialog, from a caller of use, or from the file that remembers
 * the last choice, and load turns it into chosen_. After a change, remember stores the path for
 * the next start and update passes the set to the group controller and refreshes the menu. An
 * empty chosen_ means "without norms" throughout.
 */
#include "app/norms/NormChoice.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QStandardPaths>

#include "analysis/NormSetJson.h"
#include "app/dialogs/DialogProvider.h"
#include "app/dialogs/FailureWording.h"
#include "app/group/GroupController.h"
#include "app/window/MainWindow.h"
#include "model/AtomicFile.h"
#include "model/CommandFailure.h"
#include "model/DataFile.h"
#include "model/FsPath.h"
#include "model/UserLocale.h"

NormChoice::NormChoice(MainWindow* window, DialogProvider* dialogs, QString choiceFile)
    : QObject(window), window_(window), dialogs_(dialogs), choiceFile_(std::move(choiceFile)) {
  // The entries go into the group controller's menu, so the window must already have its
  // controller when this object is made.
  QMenu* menu = window_->group()->menu();
  menu->addSeparator();
  mmNorms_ = menu->addAction(tr("Norms..."), this, CommandSlot(dialogs_, window_, this, &NormChoice::choose));
  mmNorms_->setObjectName(QStringLiteral("mmNorms"));
  mmNoNorms_ = menu->addAction(tr("Without norms"), this, CommandSlot(dialogs_, window_, this, &NormChoice::clear));
  mmNoNorms_->setObjectName(QStringLiteral("mmNoNorms"));
  // Both callbacks read chosen_ when they are called, not now, so a later change of norms needs no
  // new registration.
  window_->setReportAddition([this](polvec::SubjectAnalysis& analysis, const polvec::AnalysisSettings& settings) {
    if (chosen_) polvec::AppendNormComparison(chosen_->Set, chosen_->File, settings, analysis);
  });
  window_->setComparisonAddition([this](const polvec::SubjectInfo& a, const polvec::SubjectInfo& b,
                                        const polvec::ComparisonFigures& figures, polvec::ReportLines& report) {
    if (chosen_) {
      polvec::AppendNormComparisonOfTwo(a, b, figures, chosen_->Set, chosen_->File, polvec::UserDecimalSeparator(),
                                        report);
    }
  });
  QFile remembered(choiceFile_);
  if (remembered.open(QIODevice::ReadOnly)) {
    // Reading is capped at 64 KiB, and trimming removes a line end after the path.
    const QString path = QString::fromUtf8(remembered.read(64 * 1024)).trimmed();
    // A path that no longer loads is forgotten, so its error is not shown again at every start. An
    // empty file is what clear leaves behind and counts as no choice.
    if (!path.isEmpty() && !load(path)) remember({});
  }
  // Needed without a remembered file too: it sets the first tooltip and disables "Without norms".
  update();
}

QString NormChoice::DefaultChoiceFile() {
  return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/norms-chosen.txt");
}

void NormChoice::choose() {
  FileDialogRequest request;
  request.title = tr("Norm set for the reports");
  // The dialog opens beside the norm file in use, or in the window's own dialog folder when there
  // is none.
  request.folder =
      !chosen_ ? window_->dialogFolder(true) : QFileInfo(QString::fromStdString(chosen_->File.FileName)).absolutePath();
  request.filter = tr("Norm files (*.json)");
  const QString path = dialogs_->getOpenFileName(window_, request);
  // Leaves before remember, so only a file that was read successfully is stored as the choice.
  if (path.isEmpty() || !load(path)) return;
  remember(path);
  update();
}

// The same steps as choose for a path already known. On false, load has already shown the error,
// so the caller needs no message of its own.
bool NormChoice::use(const QString& path) {
  if (!load(path)) return false;
  remember(path);
  update();
  return true;
}

QString NormChoice::folder() const {
  return chosen_ ? QFileInfo(QString::fromStdString(chosen_->File.FileName)).absolutePath() : QString();
}

void NormChoice::clear() {
  chosen_.reset();
  // An empty path overwrites the stored one; otherwise the old norms would return at the next
  // start.
  remember({});
  update();
}

bool NormChoice::load(const QString& path) {
  // A new object is filled each time because the group controller shares the current one by
  // pointer; a set already handed over is not altered.
  auto chosen = std::make_shared<polvec::NormReference>();
  const auto failure = polvec::CatchCommandFailure(
      [&] { chosen->Set = polvec::ReadNormFile(polvec::FsPath(path).string(), &chosen->File.Checksum); });
  if (failure) {
    dialogs_->showError(window_, tr("The norm file %1 cannot be used; the reports are made without norms.\n\n%2")
                                     .arg(QDir::toNativeSeparators(path), FailureMessage(*failure)));
    return false;
  }
  // Made absolute so that folder and the file dialog can take the directory from it.
  chosen->File.FileName = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()).toStdString();
  chosen_ = std::move(chosen);
  return true;
}

void NormChoice::remember(const QString& path) {
  // Not worth a message: the choice only saves choosing again at the next start.
  (void)polvec::CatchCommandFailure([&] {
    // The settings folder may not exist yet, and the file can't be written without it.
    QDir().mkpath(QFileInfo(choiceFile_).absolutePath());
    polvec::WriteFileAtomically(polvec::FsPath(choiceFile_), path.toUtf8().toStdString());
  });
}

// Has to follow each change of chosen_, or the group controller would keep the previous set and
// the menu would describe it.
void NormChoice::update() {
  window_->group()->setNorms(chosen_);
  mmNoNorms_->setEnabled(chosen_ != nullptr);
  const QString shown = chosen_ ? tr("Norms: %1 (N = %2); from the next Open, Random or group run on")
                                      .arg(QString::fromStdString(chosen_->Set.Name))
                                      .arg(chosen_->Set.Sample.N)
                                : tr("Without norms");
  mmNorms_->setToolTip(shown);
  mmNorms_->setStatusTip(shown);
}
