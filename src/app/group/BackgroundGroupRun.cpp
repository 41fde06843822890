#include "app/group/BackgroundGroupRun.h"

#include <new>

#include "app/dialogs/FailureWording.h"
#include "batch/BatchInputs.h"
#include "batch/WorkerThreads.h"
#include "model/FileError.h"
#include "model/FsPath.h"
#include "model/InputError.h"
#include "model/UserLocale.h"

BackgroundGroupRun::BackgroundGroupRun(const QString& groupFolder, std::filesystem::path outFolder, std::string key,
                                       unsigned threads, std::shared_ptr<const polvec::NormReference> norms,
                                       QObject* parent)
    : QObject(parent), groupFolder_(groupFolder), outFolder_(std::move(outFolder)), norms_(std::move(norms)) {
  thread_ = std::thread([this, key = std::move(key), threads] { run(key, threads); });
}

BackgroundGroupRun::~BackgroundGroupRun() {
  cancel();
  if (thread_.joinable()) thread_.join();
}

void BackgroundGroupRun::run(std::string key, unsigned threads) {
  // Nothing may leave the run's thread: a failure is worded here, as for any command.
  const std::optional<QString> failure = CatchWindowFailure([&] {
    const std::string folder = polvec::FsPath(groupFolder_).string();
    const polvec::batch::BatchInputs inputs = polvec::batch::FindBatchInputs({folder});
    total_.store(inputs.size());
    polvec::batch::BatchOptions options;
    options.outFolder = outFolder_;
    options.key = std::move(key);
    options.jobs = threads != 0 ? threads : polvec::batch::CoreCount();
    options.decimalSeparator = polvec::UserDecimalSeparator();
    options.fileDone = [this] { done_.fetch_add(1, std::memory_order_relaxed); };
    // Called one subject at a time, in path order: the table's rows need no lock.
    options.subjectDone = [this](const polvec::batch::SubjectRecord& record) { rows_.push_back(record.row); };
    options.stop = &stop_;
    // The group description beside the tables, group.json and group.rtf, as
    // polvec-cli batch --group-report writes it (also when the run was cancelled).
    options.groupReport = polvec::batch::GroupReportRequest{
        polvec::GroupRun{{folder}, polvec::UserShortDate() + " " + polvec::UserLongTime()}, {}};
    options.norms = norms_;
    outcome_ = polvec::batch::RunBatch(inputs, options);
    // Neither is met in a new folder of its own; said plainly if one ever is.
    if (outcome_.folderInUse) {
      error_ = tr("Another batch is writing into %1: the group's files were not written")
                   .arg(QString::fromStdString(outFolder_.string()));
    } else if (outcome_.refusal) {
      error_ =
          tr("%1 is the data file %2: the group's files were not written")
              .arg(QString::fromStdString(outcome_.refusal->output), QString::fromStdString(outcome_.refusal->input));
    }
  });
  if (failure) error_ = *failure;
  // Delivered on the window's thread, and dropped if the run is gone by then.
  QMetaObject::invokeMethod(
      this, [this] { emit finished(); }, Qt::QueuedConnection);
}
