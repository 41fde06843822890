/*
 * Writes the two norm tables as a workbook with libxlsxwriter and turns such a workbook back into
 * a norm set. A Writer is used in a fixed order: construct it, call sheet() for each table, then
 * close(), which compares the finished file with the counts that sheet() gathered. The writing
 * functions do this in the temporary file of an AtomicOutputFile, so an exception on the way
 * leaves commit() uncalled. For reading, each row takes its sheet and row number along as text, so
 * that a message can say where the trouble is.
 */
#include "batch/NormWorkbook.h"

#include <xlsxwriter.h>

#include <QCoreApplication>
#include <charconv>

#include "analysis/NormSetJson.h"
#include "analysis/NormTable.h"
#include "batch/WorkbookCheck.h"
#include "batch/WorkbookReader.h"
#include "batch/WorkbookText.h"
#include "batch/XlsxLibraryHooks.h"
#include "model/FileError.h"
#include "model/InputError.h"

namespace polvec::batch {
namespace {

// Both the writing and the reading go by these names: a changed name would make workbooks written
// before unreadable.
constexpr const char* kAboutSheet = "About";
constexpr const char* kNormsSheet = "Norms";
// A fixed creation time (2000-01-01 00:00 UTC): the same set gives the same bytes.
constexpr time_t kCreated = 946684800;
// The sheet of the largest norm set a norm file holds unpacks to about 10 MB.
constexpr size_t kMaxPartBytes = 32 << 20;

// The texts come wrapped in QT_TRANSLATE_NOOP because the translation tools collect literals, and
// here they would see only a variable.
QString Tr(const char* text) { return QCoreApplication::translate("NormWorkbook", text); }

// Owns the library's workbook until close() gives it up. Each failure is thrown as a FileError
// that names the target, not the temporary file the user never sees.
class Writer {
 public:
  Writer(const std::string& target, const std::filesystem::path& file, XlsxFaults& faults)
      : target_(target), faults_(faults) {
    book_ = workbook_new(file.c_str());
    if (!book_) fail(Tr(QT_TRANSLATE_NOOP("NormWorkbook", "the workbook's file could not be created")));
    lxw_doc_properties properties{};
    properties.title = const_cast<char*>("Polvec norm set");
    properties.created = kCreated;
    check(workbook_set_properties(book_, &properties));
    heading_ = workbook_add_format(book_);
    format_set_bold(heading_);
  }
  // The workbook is still here only when close() was not reached, as after an exception in
  // sheet().
  ~Writer() {
    if (book_) lxw_workbook_free(book_);
    faults_.closeLeftFiles();
  }

  // Counts what it writes for the check in close(): each row counts, but only cells with content
  // do. A row of "a", an empty text and the number 3 adds one row and two cells.
  void sheet(const char* name, const std::vector<NormTableRow>& rows, double width) {
    lxw_worksheet* sheet = workbook_add_worksheet(book_, name);
    if (!sheet) fail(Tr(QT_TRANSLATE_NOOP("NormWorkbook", "there was not enough memory for the workbook")));
    WrittenSheet written{name, 0, 0, {}};
    check(worksheet_set_column(sheet, 0, 20, width, nullptr));
    for (size_t r = 0; r < rows.size(); ++r, ++written.rows) {
      for (size_t c = 0; c < rows[r].size(); ++c) {
        const NormTableCell& cell = rows[r][c];
        const auto row = static_cast<lxw_row_t>(r);
        const auto col = static_cast<lxw_col_t>(c);
        if (cell.Number) {
          double value = 0;
          // from_chars reads a decimal point whatever the locale, where strtod would follow the
          // user's.
          std::from_chars(cell.Text.data(), cell.Text.data() + cell.Text.size(), value);
          check(worksheet_write_number(sheet, row, col, value, nullptr));
        } else if (!cell.Text.empty()) {
          check(worksheet_write_string(sheet, row, col, WorkbookText(cell.Text).c_str(), r == 0 ? heading_ : nullptr));
        } else {
          // Nothing is written for an empty text, so it must not reach the count below.
          continue;
        }
        ++written.cells;
      }
    }
    worksheet_freeze_panes(sheet, 1, 0);
    written_.push_back(written);
  }

  void close(const std::filesystem::path& file) {
    lxw_workbook* book = book_;
    // Cleared before the call because workbook_close() frees the workbook even when it returns an
    // error; the destructor would otherwise free it a second time.
    book_ = nullptr;
    check(workbook_close(book));
    // Faults noted in XlsxFaults count too, even when the library itself returned no error.
    if (faults_.writeError() || faults_.printedError())
      fail(Tr(QT_TRANSLATE_NOOP("NormWorkbook", "the workbook could not be finished")));
    VerifyWorkbook(file, target_, written_);
  }

 private:
  [[noreturn]] void fail(const QString& reason) const { throw FileError(target_, reason.toStdString()); }
  void check(int error) {
    if (error != LXW_NO_ERROR) {
      fail(Tr(QT_TRANSLATE_NOOP("NormWorkbook", "the workbook could not be written (library error %1)")).arg(error));
    }
  }

  std::string target_;
  // Must outlive the Writer, whose destructor still calls it.
  XlsxFaults& faults_;
  lxw_workbook* book_ = nullptr;
  lxw_format* heading_ = nullptr;
  std::vector<WrittenSheet> written_;
};

std::vector<NormTableLine> SheetLines(const WorkbookSheet& sheet) {
  std::vector<NormTableLine> lines;
  for (const WorkbookRow& row : sheet.rows) {
    lines.push_back({QCoreApplication::translate("Norms", "sheet \"%1\", row %2")
                         .arg(QString::fromStdString(sheet.name))
                         .arg(row.number)
                         .toStdString(),
                     row.cells});
  }
  return lines;
}

NormSet NormSetOfWorkbook(const std::string& path) {
  const std::vector<WorkbookSheet> sheets =
      ReadWorkbookSheets(path, {kAboutSheet, kNormsSheet}, kMaxNormFileBytes, kMaxPartBytes);
  // Looks the sheet up by name, so the order of the sheets in the result does not matter.
  auto lines = [&](const char* name) {
    for (const WorkbookSheet& sheet : sheets) {
      if (sheet.name == name) return SheetLines(sheet);
    }
    // The inner text gets the sheet's name first and then fills the outer one: ...of this program:
    // the sheet "Norms" is missing.
    throw InputError(
        QCoreApplication::translate("Norms", "Not a norm table of this program: %1.")
            .arg(Tr(QT_TRANSLATE_NOOP("NormWorkbook", "the sheet \"%1\" is missing")).arg(QString::fromUtf8(name)))
            .toStdString());
  };
  return NormSetFromTables(lines(kAboutSheet), lines(kNormsSheet));
}

void WriteTables(AtomicOutputFile& file, const NormTables& tables) {
  const std::string target = file.target().string();
  XlsxFaults faults;  // outlives the library's temporary files
  const XlsxCall call(faults);
  const XlsxExactNumbers exact;
  // Declared last and so destroyed first: when something throws, the workbook is freed while the
  // faults and the two guards above are still there.
  Writer writer(target, file.temporaryPath(), faults);
  writer.sheet(kAboutSheet, tables.About, 18);
  writer.sheet(kNormsSheet, tables.Norms, 12);
  writer.close(file.temporaryPath());
}

}  // namespace

void WriteNormTablesWorkbook(const std::filesystem::path& target, const NormTables& tables,
                             const WriteOptions& options) {
  AtomicOutputFile file(target, options);
  WriteTables(file, tables);
  file.commit();
}

void WriteNormWorkbook(const std::filesystem::path& target, const NormSet& set, const WriteOptions& options) {
  AtomicOutputFile file(target, options);
  WriteTables(file, NormSetTables(set));
  // What a colleague's program will read: the same set, or the workbook is not put in place.
  bool same = false;
  try {
    // An InputError leaves same at false, so an unreadable table and a differing set both end in
    // the FileError below, before commit().
    same = NormSetOfWorkbook(file.temporaryPath().string()) == set;
  } catch (const InputError&) {
  }
  if (!same)
    throw FileError(
        target.string(),
        Tr(QT_TRANSLATE_NOOP("NormWorkbook", "the finished workbook does not read back as the same norm set"))
            .toStdString());
  file.commit();
}

NormSet ReadNormWorkbook(const std::string& path) {
  try {
    return NormSetOfWorkbook(path);
  } catch (const InputError& e) {
    // The InputError's sentence is kept, and the path is added.
    throw FileError(path, e.what());
  }
}

}  // namespace polvec::batch
