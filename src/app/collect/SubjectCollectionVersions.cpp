// A correction replaces the data file it corrects, so that the subject stays
// one file in Data, and the file as it was is kept as a previous version in the
// user's own data folder, out of every group run's way; New > Previous
// versions... lists them and puts one back (keeping the one it replaces too).

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <optional>

#include "app/collect/SubjectCollection.h"
#include "app/dialogs/DialogProvider.h"
#include "app/dialogs/FailureWording.h"
#include "app/window/MainWindow.h"
#include "model/AtomicFile.h"
#include "model/DataFile.h"
#include "model/FileError.h"
#include "model/FileIdentity.h"
#include "model/FsPath.h"
#include "model/InputError.h"
#include "model/Subject.h"

namespace {

// A data file is a few kilobytes; this leaves room for any that Open reads.
constexpr size_t kKeptFileLimit = size_t{64} << 20;

QString PathText(const std::filesystem::path& path) { return QDir::toNativeSeparators(polvec::QtPath(path)); }

// The file a name reaches, so that a link keeps pointing at the corrected file.
std::filesystem::path FileItself(const std::filesystem::path& path) {
  std::error_code ec;
  const std::filesystem::path real = std::filesystem::canonical(path, ec);
  return ec ? path : real;
}

// Keeps what `target` holds now, if anything, then writes `bytes` over it. Throws
// FileError; a file that stays as it was leaves no second copy of itself behind.
void ReplaceKeepingVersion(const polvec::VersionFolder& versions, const std::filesystem::path& target,
                           std::string_view bytes) {
  std::error_code ec;
  std::optional<polvec::VersionFolder::Entry> kept;
  if (std::filesystem::exists(target, ec))
    kept = versions.keep(target, polvec::ReadRegularFile(target.string(), kKeptFileLimit));
  try {
    polvec::WriteFileAtomically(target, bytes, polvec::kUserNamedOutput);
  } catch (const polvec::FileError&) {
    if (kept) versions.remove(*kept);
    throw;
  }
}

QString LocalTime(const std::string& iso) {
  const QDateTime when = QDateTime::fromString(QString::fromStdString(iso), Qt::ISODate);
  return when.isValid() ? QLocale().toString(when, QLocale::ShortFormat) : QString::fromStdString(iso);
}

}  // namespace

SubjectCollection::CorrectionSaved SubjectCollection::replaceCorrected(QWidget* parent, const std::string& bytes,
                                                                       const Correction& correction) {
  const QString name = QFileInfo(correction.file).fileName();
  const QString where = QDir::toNativeSeparators(QFileInfo(correction.file).absoluteFilePath());
  enum Answer { Replace, AsNewFile, Cancel };
  ChoiceRequest confirm;
  confirm.title = tr("Save the correction");
  confirm.text = tr("Replace the data file \"%1\" with the corrected ratings?\n\n%2\n\nThe file as it is now is kept "
                    "as a previous version outside the Data folder (New > Previous versions...), so that a group run "
                    "counts the subject once.")
                     .arg(name, where);
  confirm.answers = {tr("Replace"), tr("Save as a new file..."), tr("Cancel")};
  confirm.defaultAnswer = Replace;
  confirm.escapeAnswer = Cancel;
  const int answer = dialogs_->askChoice(parent, confirm);
  if (answer == AsNewFile) return CorrectionSaved::AsNewFile;
  if (answer != Replace) return CorrectionSaved::NotSaved;

  const std::filesystem::path target = FileItself(polvec::FsPath(correction.file));
  const std::string now = polvec::FileChangeStamp(target);
  if (!correction.stamp.empty() && now != correction.stamp) {
    enum Second { ReplaceAnyway, Keep };
    ChoiceRequest changed;
    changed.title = tr("The data file was changed");
    changed.warning = true;
    changed.text =
        (now.empty() ? tr("\"%1\" was removed or renamed after it was opened.\n\n%2\n\nSave the corrected ratings "
                          "under its name anyway?")
                     : tr("\"%1\" was changed after it was opened, by another program or another user.\n\n%2\n\n"
                          "Replace it anyway? What it holds now is kept as a previous version too."))
            .arg(name, where);
    changed.answers = {tr("Replace anyway"), tr("Cancel")};
    changed.defaultAnswer = Keep;
    changed.escapeAnswer = Keep;
    if (dialogs_->askChoice(parent, changed) != ReplaceAnyway) return CorrectionSaved::NotSaved;
  }
  if (!window_->mayReplaceReport(parent)) return CorrectionSaved::NotSaved;
  try {
    ReplaceKeepingVersion(versions_, target, bytes);
  } catch (const polvec::FileError& e) {
    dialogs_->showError(parent, FailureMessage({e.path(), e.reason()}));
    return CorrectionSaved::NotSaved;
  }
  // The file is safe now; an analysis that fails still says so through Open.
  window_->openDataFile(correction.file);
  return CorrectionSaved::Replaced;
}

void SubjectCollection::showPreviousVersions() {
  const std::vector<polvec::VersionFolder::Entry> versions = versions_.list();
  // Without a key the subjects stay unknown; the list is still shown.
  std::string key;
  if (!loadKey(key)) key.clear();
  ListChoiceRequest request;
  request.title = tr("Previous versions");
  request.text = versions.empty()
                     ? tr("No previous version is kept yet. Each time Edit ratings replaces a data file, the file as "
                          "it was is kept here.")
                     : tr("The data files as they were before a correction or a restore replaced them, newest "
                          "first. They are kept in %1, outside the Data folder, so that group runs never see them.")
                           .arg(PathText(versions_.path()));
  request.columns = {tr("Data file"), tr("Subject"), tr("Kept")};
  enum Answer { Restore, ShowFolder, Close };
  for (const polvec::VersionFolder::Entry& version : versions) {
    QString subject = tr("(cannot be read)");
    try {
      polvec::SubjectInfo info;
      polvec::RatingMatrix ratings;
      if (!key.empty()) polvec::ApplyDataFile(polvec::LoadDataFile(version.File.string(), key), info, ratings);
      if (!key.empty())
        subject = QString::fromStdString(info.Code + (info.FullName.empty() ? "" : " " + info.FullName));
    } catch (const std::exception&) {
    }
    request.rows << QStringList{version.Source.empty() ? tr("(unknown)") : PathText(version.Source), subject,
                                LocalTime(version.KeptAt)};
    request.offAnswers << (version.Source.empty() ? QList<int>{Restore} : QList<int>());
  }
  request.answers = {tr("Restore..."), tr("Open the versions folder"), tr("Close")};
  request.answerNeedsRow = {true, false, false};
  request.defaultAnswer = Restore;
  request.escapeAnswer = Close;
  const ListChoice choice = dialogs_->askListChoice(window_, request);
  if (choice.answer == ShowFolder) {
    dialogs_->showFolder(polvec::QtPath(versions_.path()));
  } else if (choice.answer == Restore && choice.row >= 0 && choice.row < static_cast<int>(versions.size()) &&
             !versions[static_cast<size_t>(choice.row)].Source.empty()) {
    restoreVersion(versions[static_cast<size_t>(choice.row)]);
  }
}

void SubjectCollection::restoreVersion(const polvec::VersionFolder::Entry& version) {
  enum Answer { Restore, Cancel };
  ChoiceRequest confirm;
  confirm.title = tr("Restore a previous version");
  confirm.text = tr("Put back \"%1\" as it was on %2?\n\n%3\n\nWhat the file holds now is kept as a previous version.")
                     .arg(PathText(version.Source.filename()), LocalTime(version.KeptAt), PathText(version.Source));
  confirm.answers = {tr("Restore"), tr("Cancel")};
  confirm.defaultAnswer = Restore;
  confirm.escapeAnswer = Cancel;
  if (dialogs_->askChoice(window_, confirm) != Restore || !window_->mayReplaceReport()) return;
  try {
    const std::string bytes = polvec::ReadRegularFile(version.File.string(), kKeptFileLimit);
    ReplaceKeepingVersion(versions_, FileItself(version.Source), bytes);
  } catch (const polvec::FileError& e) {
    dialogs_->showError(window_, FailureMessage({e.path(), e.reason()}));
    return;
  }
  // The restored subject is shown, as after a correction.
  window_->openDataFile(polvec::QtPath(version.Source));
}
