#include "GroupRun.h"

#include <QFile>
#include <new>

#include "BatchInputs.h"
#include "FileError.h"
#include "FsPath.h"
#include "GroupReportFiles.h"
#include "GroupSummary.h"
#include "InputError.h"
#include "UserLocale.h"
#include "WorkerThreads.h"

GroupRun::GroupRun(const QString& groupFolder, std::filesystem::path outFolder, std::string key, unsigned threads,
                   QObject* parent)
    : QObject(parent), groupFolder_(groupFolder), outFolder_(std::move(outFolder)) {
  thread_ = std::thread([this, key = std::move(key), threads] { run(key, threads); });
}

GroupRun::~GroupRun() {
  cancel();
  if (thread_.joinable()) thread_.join();
}

void GroupRun::run(std::string key, unsigned threads) {
  try {
    const polvec::batch::BatchInputs inputs = polvec::batch::FindBatchInputs({polvec::FsPath(groupFolder_).string()});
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
    // The group description beside the tables, as polvec-cli batch --group-report
    // writes it, of the subjects analysed (also when the run was cancelled).
    polvec::GroupAccumulator group;
    std::mutex groupMutex;
    options.subjectAnalysed = [&](size_t index, const polvec::SubjectAnalysis& analysis) {
      const std::lock_guard lock(groupMutex);
      group.add(index, analysis.Subject, analysis.Ratings, analysis.Results);
    };
    const std::string started = polvec::UserShortDate() + " " + polvec::UserLongTime();
    options.groupFileNames = polvec::batch::GroupReportFileNames(polvec::batch::GroupReportFormats{});
    options.writeGroupFiles = [&](const polvec::batch::BatchOutcome& done) {
      for (size_t n = 0; n < done.failures.size(); ++n) group.addFailure();
      polvec::batch::WriteGroupReportFiles(outFolder_,
                                           polvec::GroupRun{{polvec::FsPath(groupFolder_).string()}, started},
                                           group.describe(), options.decimalSeparator, polvec::batch::GroupReportFormats{});
    };
    outcome_ = polvec::batch::RunBatch(inputs, options);
    // Neither is met in a new folder of its own; said plainly if one ever is.
    if (outcome_.folderInUse) {
      error_ = tr("Another batch is writing into %1: the group's files were not written")
                   .arg(QString::fromStdString(outFolder_.string()));
    } else if (outcome_.refusal) {
      error_ = tr("%1 is the data file %2: the group's files were not written")
                   .arg(QString::fromStdString(outcome_.refusal->output), QString::fromStdString(outcome_.refusal->input));
    }
  } catch (const polvec::FileError& e) {
    error_ = QString::fromStdString(e.path()) + QStringLiteral("\n\n") + QString::fromStdString(e.reason());
  } catch (const polvec::InputError& e) {
    error_ = QString::fromStdString(e.what());
  } catch (const std::bad_alloc&) {
    error_ = tr("Out of memory");
  } catch (const std::exception& e) {
    error_ = QString::fromStdString(e.what());
  }
  // Delivered on the window's thread, and dropped if the run is gone by then.
  QMetaObject::invokeMethod(this, [this] { emit finished(); }, Qt::QueuedConnection);
}
