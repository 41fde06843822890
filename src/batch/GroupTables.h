#pragma once
// The batch's two group tables, summary.csv and summary.xlsx, written row by
// row as the subjects come in path order, each into a temporary file that
// commit() puts under its name; the workbook on a thread of its own.

#include <optional>
#include <string>

#include "batch/BatchRun.h"
#include "batch/SummaryCsv.h"
#include "batch/SummaryXlsxThread.h"
#include "model/AtomicFile.h"

namespace polvec::batch {

class GroupTables {
 public:
  // For a group of `subjects`: throws FileError when the workbook's folder lacks
  // the room it needs, before any row is written.
  GroupTables(const BatchOptions& options, size_t subjects);
  void add(const SubjectRecord& record);
  // Whether add() would wait for the workbook's thread now.
  bool wouldWait() const { return xlsx_ && xlsx_->full(); }
  // The last row is in: both tables are finished in their temporary files; the
  // workbook is still read back on its thread while the caller goes on.
  void finish();
  // Waits for that check and puts both under their names; after finish().
  void commit();
  int conceptSheets() const { return xlsx_ ? xlsx_->conceptSheetCount() : 0; }

 private:
  const NormSet* norms_;  // the options' norm set, if any
  CsvStyle style_;
  AtomicOutputFile csv_;
  std::string pending_;                    // CSV rows not yet written
  std::optional<SummaryXlsxThread> xlsx_;  // written on a thread of its own
};

}  // namespace polvec::batch
