#include "batch/GroupTables.h"

#include "analysis/NormReport.h"

namespace polvec::batch {
namespace {

// The CSV goes to the disk in pieces of about this size.
constexpr size_t kCsvPiece = 256 * 1024;

}  // namespace

GroupTables::GroupTables(const BatchOptions& options, size_t subjects)
    : norms_(options.norms ? &options.norms->Set : nullptr),
      style_(options.csv == CsvKind::Excel ? ExcelCsvStyle(options.decimalSeparator) : CsvStyle()),
      csv_(options.outFolder / "summary.csv") {
  pending_ = SummaryCsvHeader(style_, norms_ != nullptr);
  if (options.xlsx) xlsx_.emplace(options.outFolder / "summary.xlsx", true, subjects, norms_);
}

void GroupTables::add(const SubjectRecord& record) {
  const NormFiguresSet* norm = norms_ ? &NormFiguresFor(*norms_, record.subject) : nullptr;
  AppendSummaryCsvRows(pending_, record.row.file, record.row.outputName, record.subject, record.results,
                       record.row.counts.OutsideScale, style_, norm);
  if (pending_.size() >= kCsvPiece) {
    csv_.write(pending_);
    pending_.clear();
  }
  if (xlsx_) xlsx_->add(record.row, record.results);
}

void GroupTables::finish() {
  csv_.write(pending_);
  pending_ = std::string();
  if (xlsx_) xlsx_->waitPacked();
}

// Neither table is put in place unless both could be written (and the workbook
// read back).
void GroupTables::commit() {
  if (xlsx_) xlsx_->wait();
  csv_.commit();
  if (xlsx_) xlsx_->commit();
}

}  // namespace polvec::batch
