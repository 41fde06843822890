#include "batch/SummaryXlsx.h"

#include <xlsxwriter.h>

#include <QCoreApplication>
#include <cerrno>
#include <cstdio>
#include <new>
#include <string>

#include "batch/SummaryColumns.h"
#include "batch/WorkbookText.h"
#include "generated/ProgramInfo.h"
#include "model/FileError.h"
#include "model/QuestionnaireTables.h"
#include "model/SystemError.h"
#include "model/TestDate.h"

namespace polvec::batch {
namespace {

// The same workbook for the same group: a fixed creation time (2000-01-01 00:00 UTC).
constexpr time_t kCreated = 946684800;

constexpr size_t kRowBuffer = 256 * 1024;

// The zip member of the workbook's `n`th sheet (from 1, in the order added),
// as the library names it.
std::string SheetMember(size_t n) { return "xl/worksheets/sheet" + std::to_string(n) + ".xml"; }

// The header row: three lines of the headings' bold text.
constexpr double kHeadingHeight = 45;

// Each text is marked where it stands (QT_TRANSLATE_NOOP), for the catalogue.
QString Tr(const char* text) { return QCoreApplication::translate("SummaryXlsx", text); }

std::string SheetName(const char* base, int number) {
  return number == 1 ? std::string(base) : std::string(base) + " " + std::to_string(number);
}

// The library's error in a sentence of ours.
QString LibraryReason(lxw_error error) {
  switch (error) {
    case LXW_ERROR_MEMORY_MALLOC_FAILED:
      return Tr(QT_TRANSLATE_NOOP("SummaryXlsx", "there was not enough memory for the workbook"));
    case LXW_ERROR_CREATING_XLSX_FILE:
      return Tr(QT_TRANSLATE_NOOP("SummaryXlsx", "the workbook's file could not be created"));
    case LXW_ERROR_CREATING_TMPFILE:
      return Tr(QT_TRANSLATE_NOOP("SummaryXlsx", "the temporary files for the workbook could not be made"));
    case LXW_ERROR_READING_TMPFILE:
      return Tr(QT_TRANSLATE_NOOP("SummaryXlsx", "the workbook's temporary files could not be read back"));
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_PARAMETER_ERROR:
    case LXW_ERROR_ZIP_BAD_ZIP_FILE:
    case LXW_ERROR_ZIP_INTERNAL_ERROR:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE: return Tr(QT_TRANSLATE_NOOP("SummaryXlsx", "the workbook could not be packed"));
    default:
      return Tr(QT_TRANSLATE_NOOP("SummaryXlsx", "the workbook could not be written (library error %1)"))
          .arg(static_cast<int>(error));
  }
}

}  // namespace

SummaryXlsx::SummaryXlsx(const std::filesystem::path& target, bool withConcepts, unsigned sheetRows,
                         const WriteOptions& writeOptions, const NormSet* norms)
    : file_(std::make_unique<AtomicOutputFile>(target, writeOptions)),
      withConcepts_(withConcepts),
      norms_(norms),
      conceptColumns_(ConceptColumns(norms != nullptr)),
      sheetRows_(sheetRows),
      // A subject's concept rows stay together on one sheet.
      conceptRowsPerSheet_((sheetRows - 1) / kConceptCount * kConceptCount) {
  const XlsxCall call(faults_);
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
  if (book_ == nullptr) fail(LibraryReason(LXW_ERROR_CREATING_XLSX_FILE).toStdString());
  lxw_doc_properties properties{};
  properties.title = const_cast<char*>(kProgramName);
  properties.created = kCreated;
  check(workbook_set_properties(book_, &properties));
  heading_ = workbook_add_format(book_);
  format_set_bold(heading_);
  format_set_text_wrap(heading_);
  format_set_align(heading_, LXW_ALIGN_VERTICAL_TOP);
  mean_ = workbook_add_format(book_);
  format_set_num_format(mean_, "0.00");
  spread_ = workbook_add_format(book_);
  format_set_num_format(spread_, "0.0");
  date_ = workbook_add_format(book_);
  format_set_num_format(date_, "dd.mm.yyyy");
  subjects_ = startSheet("Subjects", false);
  if (withConcepts_) concepts_ = startSheet("Concepts", true);
}

SummaryXlsx::~SummaryXlsx() {
  // Abandoned: free the workbook without assembling it; the AtomicOutputFile
  // removes the (empty) temporary file.
  if (book_ != nullptr) lxw_workbook_free(book_);
  faults_.closeLeftFiles();
}

void SummaryXlsx::checkRoom(size_t subjects) const {
  const std::filesystem::path zipFolder = file_->temporaryPath().parent_path();
  CheckWorkbookRoom(file_->target().string(), tmpdir_, zipFolder.empty() ? "." : zipFolder,
                    WorkbookRoomFor(subjects, withConcepts_, sheetRows_, norms_ != nullptr));
}

void SummaryXlsx::fail(const std::string& reason) const { throw FileError(file_->target().string(), reason); }

void SummaryXlsx::check(int error) {
  if (error != LXW_NO_ERROR) fail(LibraryReason(static_cast<lxw_error>(error)).toStdString());
}

// The library does not report a failed write into a sheet's row file (a full
// disk, a file-size limit); the hooks record it, and the files' error flags say it too.
void SummaryXlsx::checkRowFiles(bool flush) {
  for (lxw_worksheet* sheet : sheets_) {
    FILE* rows = sheet->optimize_tmpfile;
    if (rows == nullptr) continue;
    if ((flush && std::fflush(rows) != 0) || std::ferror(rows)) faults_.noteWriteError(errno);
  }
  if (const int error = faults_.writeError()) {
    fail(error > 0 ? SystemErrorText(error)
                   : Tr(QT_TRANSLATE_NOOP("SummaryXlsx", "a sheet's rows could not be written")).toStdString());
  }
}

SummaryXlsx::Sheet SummaryXlsx::startSheet(const char* base, bool concepts) {
  const int number = concepts ? ++conceptSheets_ : ++subjectSheets_;
  const std::string name = SheetName(base, number);
  Sheet sheet;
  sheet.sheet = workbook_add_worksheet(book_, name.c_str());
  if (sheet.sheet == nullptr) check(LXW_ERROR_MEMORY_MALLOC_FAILED);
  sheets_.push_back(sheet.sheet);
  sheet.written = written_.size();
  written_.push_back({name, 0, 0, {}});
  // Nothing is written to the sheet's row file yet: a larger buffer than the
  // default takes the rows to the file in fewer writes.
  if (sheet.sheet->optimize_tmpfile != nullptr) {
    buffers_.push_back(std::make_unique<char[]>(kRowBuffer));
    std::setvbuf(sheet.sheet->optimize_tmpfile, buffers_.back().get(), _IOFBF, kRowBuffer);
    // Zipped as they are written, beside the analysis, not after its end.
    faults_.packRowsAsWritten(sheet.sheet->optimize_tmpfile, SheetMember(sheets_.size()));
  }
  const std::vector<Column>& columns = concepts ? conceptColumns_ : SubjectColumns();
  check(worksheet_set_row(sheet.sheet, 0, kHeadingHeight, nullptr));
  for (size_t c = 0; c < columns.size(); ++c) {
    const auto col = static_cast<lxw_col_t>(c);
    const Column& column = columns[c];
    lxw_format* format = column.kind == ColumnKind::Mean     ? mean_
                         : column.kind == ColumnKind::Spread ? spread_
                         : column.kind == ColumnKind::Date   ? date_
                                                             : nullptr;
    check(worksheet_set_column(sheet.sheet, col, col, column.width, format));
    check(worksheet_write_string(sheet.sheet, 0, col, std::string(column.heading).c_str(), heading_));
    // The comment says more where the heading is short, and names the column
    // as the CSV tables do, for a reader who has both.
    std::string comment;
    if (!column.caption.empty()) comment.append(column.caption).append("\n");
    comment.append("CSV: ").append(column.name);
    check(worksheet_write_comment(sheet.sheet, 0, col, comment.c_str()));
    ++written_[sheet.written].cells;
  }
  worksheet_freeze_panes(sheet.sheet, 1, 0);
  sheet.rows = 1;
  written_[sheet.written].rows = 1;
  return sheet;
}

void SummaryXlsx::finishSheet(Sheet& sheet, bool concepts) {
  const size_t columns = (concepts ? conceptColumns_ : SubjectColumns()).size();
  check(worksheet_autofilter(sheet.sheet, 0, 0, sheet.rows - 1, static_cast<lxw_col_t>(columns - 1)));
}

void SummaryXlsx::text(Sheet& sheet, unsigned row, unsigned col, const std::string& value) {
  if (!WorkbookTextChanges(value)) return cellText(sheet, row, col, value);
  cellText(sheet, row, col, WorkbookText(value));
}

void SummaryXlsx::cellText(Sheet& sheet, unsigned row, unsigned col, const std::string& cell) {
  // An empty text writes no cell.
  check(worksheet_write_string(sheet.sheet, row, static_cast<lxw_col_t>(col), cell.c_str(), nullptr));
  if (!cell.empty()) ++written_[sheet.written].cells;
}

void SummaryXlsx::date(Sheet& sheet, unsigned row, unsigned col, const std::string& value) {
  const std::optional<TestDate> parsed = ParseTestDate(value);
  date(sheet, row, col, parsed, parsed ? std::string() : WorkbookText(value));
}

void SummaryXlsx::date(Sheet& sheet, unsigned row, unsigned col, const std::optional<TestDate>& parsed,
                       const std::string& cell) {
  if (!parsed) return cellText(sheet, row, col, cell);
  lxw_datetime when{parsed->year, parsed->month, parsed->day, 0, 0, 0};
  check(worksheet_write_datetime(sheet.sheet, row, static_cast<lxw_col_t>(col), &when, date_));
  ++written_[sheet.written].cells;
}

void SummaryXlsx::number(Sheet& sheet, unsigned row, unsigned col, double value, lxw_format* format) {
  check(worksheet_write_number(sheet.sheet, row, static_cast<lxw_col_t>(col), value, format));
  ++written_[sheet.written].cells;
}

void SummaryXlsx::addSubject(const SubjectRow& r) {
  const XlsxCall call(faults_);
  if (subjects_.rows == sheetRows_) {
    finishSheet(subjects_, false);
    subjects_ = startSheet("Subjects", false);
  }
  Sheet& s = subjects_;
  const unsigned row = s.rows++;
  ++written_[s.written].rows;
  unsigned col = 0;
  text(s, row, col++, r.file);
  text(s, row, col++, r.outputName);
  text(s, row, col++, r.code);
  text(s, row, col++, r.name);
  date(s, row, col++, r.date);
  for (size_t pair = 0; pair < r.labels.size(); ++pair) {
    text(s, row, col++, r.labels[pair]);
    text(s, row, col++, r.values[pair]);
  }
  for (size_t f = 0; f < kFactorCount; ++f) {
    number(s, row, col++, r.factorMean[f], mean_);
    number(s, row, col++, r.factorSD[f], spread_);
  }
  number(s, row, col++, r.counts.WideSpreads, nullptr);
  number(s, row, col++, r.counts.ZeroSpreads, nullptr);
  number(s, row, col++, r.counts.UniformConcepts, nullptr);
  number(s, row, col++, r.counts.OutsideScale, nullptr);
}

void SummaryXlsx::addConcepts(const SubjectRow& r, const AnalysisResults& results) {
  const XlsxCall call(faults_);
  if (concepts_.rows - 1 == conceptRowsPerSheet_) {
    finishSheet(concepts_, true);
    concepts_ = startSheet("Concepts", true);
  }
  Sheet& s = concepts_;
  static const std::vector<std::string> conceptNames = [] {
    std::vector<std::string> names;
    for (const auto& name : ConceptNames) names.push_back(WorkbookText(name));
    return names;
  }();
  const NormFiguresSet* norm = norms_ ? &NormFiguresFor(*norms_, r.labels, r.values) : nullptr;
  // The subject's texts, the same in each of its rows, made cells once.
  const std::string file = WorkbookText(r.file);
  const std::string code = WorkbookText(r.code);
  const std::string name = WorkbookText(r.name);
  const std::string outputName = WorkbookText(r.outputName);
  const std::optional<TestDate> when = ParseTestDate(r.date);
  const std::string dateText = when ? std::string() : WorkbookText(r.date);
  for (size_t c = 0; c < kConceptCount; ++c) {
    const unsigned row = s.rows++;
    ++written_[s.written].rows;
    unsigned col = 0;
    cellText(s, row, col++, file);
    cellText(s, row, col++, code);
    cellText(s, row, col++, name);
    date(s, row, col++, when, dateText);
    number(s, row, col++, ConceptNumber(c), nullptr);
    cellText(s, row, col++, conceptNames[c]);
    for (const FactorScore& score : results.FactorScores[c]) {
      number(s, row, col++, score.Mean, mean_);
      number(s, row, col++, score.SD, spread_);
    }
    for (double z : results.NormalizedScores[c]) number(s, row, col++, z, mean_);
    cellText(s, row, col++, outputName);
    number(s, row, col++, r.counts.OutsideScale, nullptr);
    for (size_t f = 0; norm && f < kFactorCount; ++f, ++col) {  // no cell where the norm defines no z
      if (const std::optional<double> z = SubjectNormZ(results, *norm, c, f)) number(s, row, col, *z, mean_);
    }
  }
  checkRowFiles(false);
}

void SummaryXlsx::close() {
  if (closed_) return;
  pack();
  VerifyWorkbook(file_->temporaryPath(), file_->target().string(), written_);
  closed_ = true;
}

void SummaryXlsx::pack() {
  if (packed_) return;
  const XlsxCall call(faults_);
  // A close that failed half-way leaves nothing to put under the name.
  if (book_ == nullptr) fail(Tr(QT_TRANSLATE_NOOP("SummaryXlsx", "the workbook could not be finished")).toStdString());
  finishSheet(subjects_, false);
  if (withConcepts_) finishSheet(concepts_, true);
  checkRowFiles(true);
  lxw_workbook* book = book_;
  book_ = nullptr;  // closed (and freed) whatever the outcome
  errno = 0;
  const lxw_error error = workbook_close(book);
  const int reason = errno;
  faults_.closeLeftFiles();
  for (size_t i = 0; i < written_.size(); ++i) written_[i].restarts = faults_.restartsOf(SheetMember(i + 1));
  if (const int written = faults_.writeError()) {
    fail(written > 0
             ? SystemErrorText(written)
             : Tr(QT_TRANSLATE_NOOP("SummaryXlsx", "a part of the workbook could not be written")).toStdString());
  }
  if (error != LXW_NO_ERROR) {
    const QString sentence = LibraryReason(error);
    fail((reason != 0 ? Tr(QT_TRANSLATE_NOOP("SummaryXlsx", "%1 (%2)"))
                            .arg(sentence, QString::fromStdString(SystemErrorText(reason)))
                      : sentence)
             .toStdString());
  }
  // The library said something went wrong, though it returned no error.
  if (faults_.printedError()) {
    fail(Tr(QT_TRANSLATE_NOOP("SummaryXlsx", "the workbook could not be finished")).toStdString());
  }
  packed_ = true;
}

void SummaryXlsx::commit() {
  close();
  file_->commit();
}

}  // namespace polvec::batch
