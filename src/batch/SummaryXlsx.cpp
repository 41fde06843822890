#include "SummaryXlsx.h"

#include <dlfcn.h>
#include <xlsxwriter.h>
#include <xlsxwriter/packager.h>
#include <zlib.h>

#include <locale.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "FileError.h"
#include "SystemError.h"
#include "SummaryColumns.h"
#include "QuestionnaireTables.h"

// The library zips every part of the workbook with zlib's default level, and at
// 30 KB of sheet XML a subject that compression was most of the workbook's
// cost: closing it took about 0.45 ms a subject, at zlib's fastest level 0.15 ms,
// for a file about 30 % larger. The library has no option for it, so the one
// minizip call that opens a zip member with that level is taken here on its way
// to minizip (this program's definition comes first in the dynamic lookup) and
// passed on with the fastest level; everything else goes through unchanged.
// The workbook stays a zip file any reader opens; the tests check that its
// members are marked as packed with the fastest level, so a library that stops
// calling through here is noticed.
extern "C" int zipOpenNewFileInZip4_64(zipFile file, const char* filename, const zip_fileinfo* zipfi,
                                       const void* extrafield_local, uInt size_extrafield_local,
                                       const void* extrafield_global, uInt size_extrafield_global,
                                       const char* comment, int method, int level, int raw, int windowBits,
                                       int memLevel, int strategy, const char* password, uLong crcForCrypting,
                                       uLong versionMadeBy, uLong flagBase, int zip64) {
  using Open = decltype(&zipOpenNewFileInZip4_64);
  static const auto next = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "zipOpenNewFileInZip4_64"));
  if (next == nullptr) return ZIP_INTERNALERROR;
  if (method == Z_DEFLATED && level == Z_DEFAULT_COMPRESSION) level = Z_BEST_SPEED;
  return next(file, filename, zipfi, extrafield_local, size_extrafield_local, extrafield_global,
              size_extrafield_global, comment, method, level, raw, windowBits, memLevel, strategy, password,
              crcForCrypting, versionMadeBy, flagBase, zip64);
}

namespace polvec::batch {
namespace {

// The same workbook for the same group: a fixed creation time (2000-01-01 00:00 UTC).
constexpr time_t kCreated = 946684800;

constexpr size_t kRowBuffer = 256 * 1024;

// The library prints every number (cell values, column widths, the comments'
// positions) with the C library's printf, whose decimal separator follows the
// process locale; under a Russian desktop (LC_NUMERIC ru_RU, as Qt sets it at
// start) a cell holding 4.17 would read <v>4,17</v>, which Excel refuses and
// LibreOffice takes as 4. So each call into the library runs with the C
// locale's numbers on its own thread, the other categories as they were.
class CNumbersOnThisThread {
 public:
  CNumbersOnThisThread() {
    const locale_t base = duplocale(uselocale(static_cast<locale_t>(0)));
    if (base == static_cast<locale_t>(0)) throw std::bad_alloc();
    numbers_ = newlocale(LC_NUMERIC_MASK, "C", base);
    if (numbers_ == static_cast<locale_t>(0)) {
      freelocale(base);
      throw std::bad_alloc();
    }
    previous_ = uselocale(numbers_);
  }
  ~CNumbersOnThisThread() {
    uselocale(previous_);
    freelocale(numbers_);
  }
  CNumbersOnThisThread(const CNumbersOnThisThread&) = delete;
  CNumbersOnThisThread& operator=(const CNumbersOnThisThread&) = delete;

 private:
  locale_t numbers_;
  locale_t previous_;
};

std::string SheetName(const char* base, int number) {
  return number == 1 ? std::string(base) : std::string(base) + " " + std::to_string(number);
}

}  // namespace

SummaryXlsx::SummaryXlsx(const std::filesystem::path& target, bool withConcepts, unsigned sheetRows,
                         const WriteOptions& writeOptions)
    : file_(std::make_unique<AtomicOutputFile>(target, writeOptions)),
      withConcepts_(withConcepts),
      sheetRows_(sheetRows),
      // A subject's concept rows stay together on one sheet.
      conceptRowsPerSheet_((sheetRows - 1) / kConceptCount * kConceptCount) {
  const CNumbersOnThisThread numbers;
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  // The rows wait beside the workbook's own temporary file: in the output
  // folder's file system, not in a /tmp that may be a small memory disk (for a
  // device or FIFO as target, in the temporary folder); the library removes its
  // files as it opens them.
  const std::filesystem::path rowsFolder = file_->temporaryPath().parent_path();
  tmpdir_ = rowsFolder.empty() ? std::string(".") : rowsFolder.string();
  options.tmpdir = tmpdir_.data();
  book_ = workbook_new_opt(file_->temporaryPath().c_str(), &options);
  if (book_ == nullptr) throw FileError(target.string(), "cannot start the workbook");
  lxw_doc_properties properties{};
  properties.title = const_cast<char*>("Polvec");
  properties.created = kCreated;
  check(workbook_set_properties(book_, &properties), "properties");
  bold_ = workbook_add_format(book_);
  format_set_bold(bold_);
  mean_ = workbook_add_format(book_);
  format_set_num_format(mean_, "0.00");
  spread_ = workbook_add_format(book_);
  format_set_num_format(spread_, "0.0");
  subjects_ = startSheet("Subjects", false);
  if (withConcepts_) concepts_ = startSheet("Concepts", true);
}

SummaryXlsx::~SummaryXlsx() {
  // Abandoned: free the workbook without assembling it; the AtomicOutputFile
  // removes the (empty) temporary file.
  if (book_ != nullptr) lxw_workbook_free(book_);
}

void SummaryXlsx::check(int error, const char* what) {
  if (error == LXW_NO_ERROR) return;
  throw FileError(file_->target().string(),
                  std::string(what) + ": " + lxw_strerror(static_cast<lxw_error>(error)));
}

// The library writes each sheet's rows into a temporary file of its own and does
// not report a failed write there (a full disk, a file-size limit): it would
// zip up the truncated rows. So the files' error flags are read here.
void SummaryXlsx::checkRowFiles(bool flush) {
  for (lxw_worksheet* sheet : sheets_) {
    FILE* rows = sheet->optimize_tmpfile;
    if (rows == nullptr) continue;
    if (flush) errno = 0;
    if ((flush && std::fflush(rows) != 0) || std::ferror(rows)) {
      // The failed write set errno on this thread; a stale unrelated value is not named.
      const int e = errno;
      const bool known = e == EFBIG || e == ENOSPC || e == EIO || e == EDQUOT || e == EROFS;
      throw FileError(file_->target().string(), known ? SystemErrorText(e) : "a sheet's rows could not be written");
    }
  }
}

SummaryXlsx::Sheet SummaryXlsx::startSheet(const char* base, bool concepts) {
  const int number = concepts ? ++conceptSheets_ : ++subjectSheets_;
  const std::string name = SheetName(base, number);
  Sheet sheet;
  sheet.sheet = workbook_add_worksheet(book_, name.c_str());
  if (sheet.sheet == nullptr) check(LXW_ERROR_MEMORY_MALLOC_FAILED, "sheet");
  sheets_.push_back(sheet.sheet);
  // Nothing is written to the sheet's row file yet: a larger buffer than the
  // default 4 KB takes the rows to the file in fewer writes.
  if (sheet.sheet->optimize_tmpfile != nullptr) {
    buffers_.push_back(std::make_unique<char[]>(kRowBuffer));
    std::setvbuf(sheet.sheet->optimize_tmpfile, buffers_.back().get(), _IOFBF, kRowBuffer);
  }
  const std::vector<Column>& columns = concepts ? ConceptColumns() : SubjectColumns();
  for (size_t c = 0; c < columns.size(); ++c) {
    const auto col = static_cast<lxw_col_t>(c);
    const Column& column = columns[c];
    lxw_format* format = column.kind == ColumnKind::Mean ? mean_ : column.kind == ColumnKind::Spread ? spread_ : nullptr;
    check(worksheet_set_column(sheet.sheet, col, col, column.width, format), "column");
    check(worksheet_write_string(sheet.sheet, 0, col, std::string(column.name).c_str(), bold_), "header");
    check(worksheet_write_comment(sheet.sheet, 0, col, std::string(column.caption).c_str()), "caption");
  }
  worksheet_freeze_panes(sheet.sheet, 1, 0);
  sheet.rows = 1;
  return sheet;
}

void SummaryXlsx::finishSheet(Sheet& sheet, bool concepts) {
  const size_t columns = (concepts ? ConceptColumns() : SubjectColumns()).size();
  check(worksheet_autofilter(sheet.sheet, 0, 0, sheet.rows - 1, static_cast<lxw_col_t>(columns - 1)), "filter");
}

void SummaryXlsx::addSubject(const SubjectRow& r) {
  const CNumbersOnThisThread numbers;
  if (subjects_.rows == sheetRows_) {
    finishSheet(subjects_, false);
    subjects_ = startSheet("Subjects", false);
  }
  lxw_worksheet* s = subjects_.sheet;
  const lxw_row_t row = subjects_.rows++;
  lxw_col_t col = 0;
  auto text = [&](const std::string& value) { check(worksheet_write_string(s, row, col++, value.c_str(), nullptr), "cell"); };
  auto number = [&](double value, lxw_format* format) { check(worksheet_write_number(s, row, col++, value, format), "cell"); };
  text(r.file);
  text(r.outputName);
  text(r.code);
  text(r.name);
  text(r.date);
  for (size_t pair = 0; pair < r.labels.size(); ++pair) {
    text(r.labels[pair]);
    text(r.values[pair]);
  }
  for (size_t f = 0; f < kFactorCount; ++f) {
    number(r.factorMean[f], mean_);
    number(r.factorSD[f], spread_);
  }
  number(r.counts.WideSpreads, nullptr);
  number(r.counts.ZeroSpreads, nullptr);
  number(r.counts.UniformConcepts, nullptr);
  number(r.counts.OutsideScale, nullptr);
}

void SummaryXlsx::addConcepts(const SubjectRow& r, const AnalysisResults& results) {
  const CNumbersOnThisThread numbers;
  if (concepts_.rows - 1 == conceptRowsPerSheet_) {
    finishSheet(concepts_, true);
    concepts_ = startSheet("Concepts", true);
  }
  lxw_worksheet* s = concepts_.sheet;
  for (size_t c = 0; c < kConceptCount; ++c) {
    const lxw_row_t row = concepts_.rows++;
    lxw_col_t col = 0;
    auto text = [&](const char* value) { check(worksheet_write_string(s, row, col++, value, nullptr), "cell"); };
    auto number = [&](double value, lxw_format* format) { check(worksheet_write_number(s, row, col++, value, format), "cell"); };
    text(r.file.c_str());
    text(r.code.c_str());
    text(r.name.c_str());
    text(r.date.c_str());
    number(ConceptNumber(c), nullptr);
    text(std::string(ConceptNames[c]).c_str());
    for (const FactorScore& score : results.FactorScores[c]) {
      number(score.Mean, mean_);
      number(score.SD, spread_);
    }
    for (double z : results.NormalizedScores[c]) number(z, mean_);
    text(r.outputName.c_str());
    number(r.counts.OutsideScale, nullptr);
  }
  checkRowFiles(false);
}

void SummaryXlsx::close() {
  if (closed_) return;
  const CNumbersOnThisThread numbers;
  // A close that failed half-way leaves nothing to put under the name.
  if (book_ == nullptr) throw FileError(file_->target().string(), "the workbook could not be finished");
  finishSheet(subjects_, false);
  if (withConcepts_) finishSheet(concepts_, true);
  checkRowFiles(true);
  lxw_workbook* book = book_;
  book_ = nullptr;  // closed (and freed) whatever the outcome
  errno = 0;
  const lxw_error error = workbook_close(book);
  if (error != LXW_NO_ERROR) {
    throw FileError(file_->target().string(), errno != 0 ? SystemErrorText(errno) : lxw_strerror(error));
  }
  closed_ = true;
}

void SummaryXlsx::commit() {
  close();
  file_->commit();
}

}  // namespace polvec::batch
