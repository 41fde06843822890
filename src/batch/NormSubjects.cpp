/*
 * Runs the batch engine without output files and keeps of each clean record only the figures that
 * a norm set needs. Records come in through the subjectDone callback while RunBatch works, so the
 * local lists it captures by reference are declared before that call. Failures are read from the
 * outcome afterwards.
 */
#include "batch/NormSubjects.h"

#include <QCryptographicHash>

#include "analysis/NormReport.h"
#include "batch/BatchInputs.h"
#include "batch/BatchRun.h"
#include "batch/WorkerThreads.h"

namespace polvec::batch {
namespace {

NormSubject NormSubjectOf(const SubjectRecord& record) {
  NormSubject subject;
  subject.TestDate = record.row.date;
  subject.Labels = record.row.labels;
  subject.Values = record.row.values;
  for (size_t c = 0; c < kConceptCount; ++c) {
    for (size_t f = 0; f < kFactorCount; ++f) subject.FactorMeans[c][f] = SubjectFactorMean(record.results, c, f);
  }
  // The cast keeps the division in floating point; a share is a fraction, which an integer
  // division would cut to 0.
  subject.WideSpreadShare = record.row.counts.WideSpreads / static_cast<double>(kFactorScoreCount);
  return subject;
}

}  // namespace

NormGroupSubjects CollectNormSubjects(const std::vector<std::string>& sources, const std::string& key,
                                      const std::atomic<bool>* stop) {
  NormGroupSubjects group;
  BatchOptions options;
  options.analyseOnly = true;
  options.key = key;
  options.stop = stop;
  std::vector<std::string> doubtful;
  options.subjectDone = [&](const SubjectRecord& record) {
    if (record.warning.empty()) {
      group.subjects.push_back(NormSubjectOf(record));
    } else {
      doubtful.push_back(record.row.file + ": " + record.warning);
    }
  };
  const BatchInputs inputs = FindBatchInputs(sources);
  options.jobs = WorkerCount(CoreCount(), inputs.size());
  const BatchOutcome outcome = RunBatch(inputs, options);
  for (const BatchFailure& failure : outcome.failures) group.leftOut.push_back(failure.path + ": " + failure.reason);
  // The doubtful ones waited in a list of their own, as they turn up before the failures are
  // known.
  group.leftOut.insert(group.leftOut.end(), doubtful.begin(), doubtful.end());
  return group;
}

std::string NormKeyCheck(const std::string& key) {
  const QByteArray bytes = QByteArray("polvec data file key:") + QByteArray::fromStdString(key);
  // Sixteen hex digits are the first 8 bytes of the hash. Changing the prefix or the length gives
  // each key another check, so one kept from before would no longer match.
  return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().left(16).toStdString();
}

}  // namespace polvec::batch
