#pragma once
// summary.xlsx: the group's tables as a workbook that opens as it is in Excel
// and LibreOffice: a "Subjects" sheet (one row a subject) and a "Concepts" sheet
// (the rows of summary.csv). Numbers are number cells stored exactly and shown
// with the report's decimals, a test date that is a date a date cell (shown
// dd.mm.yyyy, so it sorts as a date), every text exactly as it stands
// (WorkbookText); the header row holds the columns' Russian headings, bold and
// frozen, with an autofilter, each heading's comment saying more and naming the
// column in the CSV.
//
// The rows are written as they come, in libxlsxwriter's constant-memory mode, so
// the workbook costs the same memory for ten subjects and for a hundred thousand.
// A sheet holds 1,048,576 rows: the concept rows continue on "Concepts 2",
// "Concepts 3" ..., a subject's 32 rows always on one sheet. The document
// properties are fixed, so the same group gives the same bytes.
//
// The library ignores a failed write into its temporary files and would zip up
// a sheet cut short: every such write is caught (XlsxLibraryHooks), and the
// finished file is read back (VerifyWorkbook) before it can take the target's
// name, so a workbook that is not whole is never put in place.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/AnalysisResults.h"
#include "analysis/NormReport.h"
#include "batch/SubjectRow.h"
#include "batch/SummaryColumns.h"
#include "batch/WorkbookCheck.h"
#include "batch/XlsxLibraryHooks.h"
#include "model/AtomicFile.h"
#include "model/TestDate.h"

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace polvec::batch {

class SummaryXlsx {
 public:
  // One sheet's rows in Excel and LibreOffice.
  static constexpr unsigned kSheetRows = 1048576;

  // `withConcepts` false gives a workbook of the "Subjects" sheet alone; the
  // tests use fewer `sheetRows` to see the rows continue. `options` as for
  // every written file (kUserNamedOutput for a name the user chose). With
  // `norms` (which must outlive the workbook) the concept rows end with the
  // concept's z against the figures that apply to the subject. Throws FileError.
  SummaryXlsx(const std::filesystem::path& target, bool withConcepts, unsigned sheetRows = kSheetRows,
              const WriteOptions& options = {}, const NormSet* norms = nullptr);
  ~SummaryXlsx();  // without commit: nothing under the target's name changes
  SummaryXlsx(const SummaryXlsx&) = delete;
  SummaryXlsx& operator=(const SummaryXlsx&) = delete;

  // Throws FileError when the folders lack the room a workbook of `subjects`
  // needs while it is written; before the first row.
  void checkRoom(size_t subjects) const;

  void addSubject(const SubjectRow& row);
  void addConcepts(const SubjectRow& row, const AnalysisResults& results);
  // Finishes the workbook in its temporary file: the sheets are zipped, which is
  // the long part, and the file is read back and checked. Throws FileError.
  void close();
  // The first part of close(): the sheets zipped into the temporary file, not
  // yet read back. Throws FileError.
  void pack();
  // Finishes the workbook unless close() did, and puts it under the target's
  // name. Throws FileError.
  void commit();

  // The number of "Concepts" sheets so far.
  int conceptSheetCount() const { return conceptSheets_; }

 private:
  struct Sheet {
    lxw_worksheet* sheet = nullptr;
    unsigned rows = 0;   // written so far, the header included
    size_t written = 0;  // its entry in written_
  };
  void check(int error);
  [[noreturn]] void fail(const std::string& reason) const;
  void checkRowFiles(bool flush);
  Sheet startSheet(const char* name, bool concepts);
  void finishSheet(Sheet& sheet, bool concepts);
  void text(Sheet& sheet, unsigned row, unsigned col, const std::string& value);
  // `cell` as WorkbookText made it.
  void cellText(Sheet& sheet, unsigned row, unsigned col, const std::string& cell);
  void date(Sheet& sheet, unsigned row, unsigned col, const std::string& value);
  // A date cell for `parsed`, or a text cell of `cell` when it is not a date.
  void date(Sheet& sheet, unsigned row, unsigned col, const std::optional<TestDate>& parsed, const std::string& cell);
  void number(Sheet& sheet, unsigned row, unsigned col, double value, lxw_format* format);

  XlsxFaults faults_;  // outlives the workbook's temporary files
  std::unique_ptr<AtomicOutputFile> file_;
  std::string tmpdir_;
  lxw_workbook* book_ = nullptr;  // null once closed
  lxw_format* heading_ = nullptr;
  lxw_format* date_ = nullptr;
  lxw_format* mean_ = nullptr;
  lxw_format* spread_ = nullptr;
  bool packed_ = false;
  bool closed_ = false;
  bool withConcepts_;
  const NormSet* norms_;
  std::vector<Column> conceptColumns_;
  unsigned sheetRows_;            // the header included
  unsigned conceptRowsPerSheet_;  // whole subjects only
  int subjectSheets_ = 0;
  int conceptSheets_ = 0;
  Sheet subjects_;
  Sheet concepts_;
  std::vector<lxw_worksheet*> sheets_;
  std::vector<WrittenSheet> written_;             // in the order of sheets_
  std::vector<std::unique_ptr<char[]>> buffers_;  // the sheets' row files', until the workbook is freed
};

}  // namespace polvec::batch
