#pragma once
// What libxlsxwriter does not say itself, taken from its calls on their way out
// of the library (this program's definitions come first in the dynamic lookup):
// - It writes each sheet into temporary files and ignores a failed write there
//   (a full disk): the sheet comes out cut while the workbook looks whole. The
//   temporary files it makes during a call under an XlsxCallScope are handed to
//   it through a stream that records the first failed write in the scope's
//   XlsxFaults, with the system's reason.
// - It prints its errors as "[ERROR] ..." lines on standard error. Those it
//   prints on a thread inside an XlsxCallScope are kept from standard error and
//   only counted: the workbook then fails with a sentence of ours.
// - It packs the workbook at zlib's default level; see XlsxRowPacking.cpp.
// - It zips a sheet only at the close, after its last row: a large group's
//   close took seconds after the analysis was done. The rows of a sheet named
//   with XlsxFaults::packRowsAsWritten are zipped as they are written instead.
// - It prints a number cell with 16 significant digits; see XlsxExactNumbers.
// Should a later library stop calling through here, VerifyWorkbook still
// refuses a sheet cut short, and the tests notice (full_disk_test).

#include <locale.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace polvec::batch {

struct CheckedFile;
struct PackedRows;
class RowPacker;
struct ZipRestart;

class XlsxFaults {
 public:
  XlsxFaults();
  ~XlsxFaults();
  XlsxFaults(const XlsxFaults&) = delete;
  XlsxFaults& operator=(const XlsxFaults&) = delete;

  // The errno of the first failed write into one of the library's temporary
  // files, or 0.
  int writeError() const { return writeError_.load(); }
  // The library printed an "[ERROR]" line.
  bool printedError() const { return printedError_.load(); }

  void noteWriteError(int error) {
    int none = 0;
    writeError_.compare_exchange_strong(none, error != 0 ? error : -1);
  }
  void notePrintedError() { printedError_.store(true); }

  // Closes the library's temporary files that it left open: it closes a
  // sheet's rows only as it assembles the sheet, so a workbook abandoned or
  // failed before that would keep them (and their disk space) until the
  // program ends. After the library is done with the workbook.
  void closeLeftFiles();
  void opened(FILE* stream, CheckedFile* file);
  void closed(FILE* stream);

  // Zips the rows of a sheet as the library writes them into `rows`, its row
  // file (made under a scope on this object, nothing written yet), and puts
  // them into the zip member `member` ("xl/worksheets/sheetN.xml") when the
  // library packs it; the library then finds the row file empty. A sheet whose
  // member comes out without its rows fails the close. Returns false, and
  // leaves the sheet to the library, when `rows` is not one of the files made
  // here or zlib has no memory for it.
  bool packRowsAsWritten(FILE* rows, const std::string& member);
  // The rows packed for `member`, or null.
  PackedRows* packedRows(const char* member);
  // Where the zipped member `member`, its rows packed as written, may be
  // inflated afresh (see ZipRestart); none for any other member.
  void noteRestarts(const std::string& member, std::vector<ZipRestart> places);
  std::vector<ZipRestart> restartsOf(const std::string& member);

 private:
  std::atomic<int> writeError_{0};
  std::atomic<bool> printedError_{false};
  std::mutex mutex_;
  std::vector<std::pair<FILE*, CheckedFile*>> open_;
  std::unique_ptr<RowPacker> packer_;  // outlives the rows it packs
  std::vector<std::unique_ptr<PackedRows>> packed_;
  std::vector<std::pair<std::string, std::vector<ZipRestart>>> restarts_;
};

// While alive, the library's calls on this thread report to `faults`, which
// must outlive every temporary file the library makes meanwhile.
class XlsxCallScope {
 public:
  explicit XlsxCallScope(XlsxFaults& faults);
  ~XlsxCallScope();
  XlsxCallScope(const XlsxCallScope&) = delete;
  XlsxCallScope& operator=(const XlsxCallScope&) = delete;

 private:
  XlsxFaults* previous_;
};

// While alive, the number cells the library writes on this thread carry the
// shortest text that reads back as the same double: the library's own 16
// digits lose the last bit of many doubles, which a table read back by this
// program (a norm set) must keep. Other workbooks keep the library's form.
class XlsxExactNumbers {
 public:
  XlsxExactNumbers();
  ~XlsxExactNumbers();
  XlsxExactNumbers(const XlsxExactNumbers&) = delete;
  XlsxExactNumbers& operator=(const XlsxExactNumbers&) = delete;

 private:
  bool previous_;
};

// Every call into the library: under an XlsxCallScope, and with the C locale's
// numbers on this thread (the other categories as they were). The library
// prints every number (cell values, column widths, the comments' positions)
// with the C library's printf, whose decimal separator follows the process
// locale; under a Russian desktop (LC_NUMERIC ru_RU, as Qt sets it at start) a
// cell holding 4.17 would read <v>4,17</v>, which Excel refuses and LibreOffice
// takes as 4. Throws std::bad_alloc.
class XlsxCall {
 public:
  explicit XlsxCall(XlsxFaults& faults);
  ~XlsxCall();
  XlsxCall(const XlsxCall&) = delete;
  XlsxCall& operator=(const XlsxCall&) = delete;

 private:
  XlsxCallScope scope_;
  locale_t numbers_;
  locale_t previous_;
};

}  // namespace polvec::batch
