#pragma once
// summary.xlsx: the group's tables as a workbook that opens as it is in Excel
// and LibreOffice: a "Subjects" sheet (one row a subject) and a "Concepts" sheet
// (the rows of summary.csv). Numbers are number cells stored exactly and shown
// with the report's decimals; the header row is bold and frozen, with an
// autofilter and the Russian caption of each column as its cell comment.
//
// The rows are written as they come, in libxlsxwriter's constant-memory mode, so
// the workbook costs the same memory for ten subjects and for a hundred thousand.
// A sheet holds 1,048,576 rows: the concept rows continue on "Concepts 2",
// "Concepts 3" ..., a subject's 32 rows always on one sheet. The document
// properties are fixed, so the same group gives the same bytes.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "AnalysisResults.h"
#include "AtomicFile.h"
#include "SubjectRow.h"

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
  // every written file (kUserNamedOutput for a name the user chose). Throws FileError.
  SummaryXlsx(const std::filesystem::path& target, bool withConcepts, unsigned sheetRows = kSheetRows,
              const WriteOptions& options = {});
  ~SummaryXlsx();  // without commit: nothing under the target's name changes
  SummaryXlsx(const SummaryXlsx&) = delete;
  SummaryXlsx& operator=(const SummaryXlsx&) = delete;

  void addSubject(const SubjectRow& row);
  void addConcepts(const SubjectRow& row, const AnalysisResults& results);
  // Finishes the workbook in its temporary file: the sheets are zipped, which is
  // the long part. Throws FileError.
  void close();
  // Finishes the workbook unless close() did, and puts it under the target's
  // name. Throws FileError.
  void commit();

  // The number of "Concepts" sheets so far.
  int conceptSheetCount() const { return conceptSheets_; }

 private:
  struct Sheet {
    lxw_worksheet* sheet = nullptr;
    unsigned rows = 0;  // written so far, the header included
  };
  void check(int error, const char* what);
  void checkRowFiles(bool flush);
  Sheet startSheet(const char* name, bool concepts);
  void finishSheet(Sheet& sheet, bool concepts);

  std::unique_ptr<AtomicOutputFile> file_;
  std::string tmpdir_;
  lxw_workbook* book_ = nullptr;  // null once closed
  lxw_format* bold_ = nullptr;
  lxw_format* mean_ = nullptr;
  lxw_format* spread_ = nullptr;
  bool closed_ = false;
  bool withConcepts_;
  unsigned sheetRows_;             // the header included
  unsigned conceptRowsPerSheet_;   // whole subjects only
  int subjectSheets_ = 0;
  int conceptSheets_ = 0;
  Sheet subjects_;
  Sheet concepts_;
  std::vector<lxw_worksheet*> sheets_;
  std::vector<std::unique_ptr<char[]>> buffers_;  // the sheets' row files', until the workbook is freed
};

}  // namespace polvec::batch
