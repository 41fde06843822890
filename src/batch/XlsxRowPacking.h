#pragma once
// A sheet's rows zipped while they are written (XlsxFaults::packRowsAsWritten),
// for XlsxLibraryHooks.cpp and XlsxRowPacking.cpp only.
//
// The library keeps a sheet's rows in a row file while they are written, copies
// them into the sheet's XML at the close and zips that: for a large group the
// zipping came after the last subject's analysis and took seconds. Here the
// rows are deflated on their way into the row file, on the thread that writes
// them, and the library reads the row file back as empty. When it zips the
// sheet, "<sheetData></sheetData>" passes through zipWriteInFileInZip: the text
// before the rows is deflated and flushed to a byte boundary, the rows' deflated
// stream (flushed the same way, never final) is copied in, and the rest of the
// sheet is deflated on its own, final. A deflate stream so joined is one stream
// any reader inflates; the member's CRC is the three parts' combined. The
// finished workbook is read back whole as before (VerifyWorkbook).

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace polvec::batch {

class XlsxFaults;
struct PackedRows;

// A temporary file of the library, behind a stream whose writes are checked.
struct CheckedFile {
  FILE* original;  // the library's own stream, never used but to close the file
  int fd;
  XlsxFaults* faults;
  FILE* stream = nullptr;        // the checked stream the library gets
  PackedRows* packed = nullptr;  // its rows are zipped as they come
};

// Writes all of `data` to `fd`; records the first shortfall with `faults`.
bool WriteAll(int fd, XlsxFaults& faults, const char* data, size_t size);

// The faults of the library's calls on this thread, or null.
XlsxFaults* CurrentXlsxFaults();

struct PackedRows {
  PackedRows(CheckedFile& file, std::string memberName);
  ~PackedRows();
  PackedRows(const PackedRows&) = delete;
  PackedRows& operator=(const PackedRows&) = delete;

  bool ready() const { return ready_; }
  // The library's bytes for the row file. False when a write failed.
  bool add(const char* data, size_t length);
  // The library is done writing: the stream ends on a byte boundary, not final.
  void finish();
  // The library closed its stream: the file stays open here until it is zipped.
  void libraryClosed();
  // Its rows are in the zip: the file goes once the library has closed it.
  void zipped();

  std::string member;  // "xl/worksheets/sheetN.xml"
  int fd;
  XlsxFaults& faults;
  uLong crc;                // of the rows as written
  uint64_t size = 0;        // the rows' bytes
  uint64_t packedSize = 0;  // their deflated bytes, in the file from its start
  bool finished = false;

 private:
  bool deflateSome(const char* data, size_t length, int flush);

  FILE* original_;
  bool libraryHolds_ = true;
  bool zipped_ = false;
  bool ready_ = false;
  z_stream stream_{};
  std::vector<unsigned char> out_;
};

}  // namespace polvec::batch
