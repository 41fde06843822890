#pragma once
// A sheet's rows zipped while they are written (XlsxFaults::packRowsAsWritten),
// for XlsxLibraryHooks.cpp, XlsxRowPacking.cpp (the zip calls) and
// XlsxPackedRows.cpp (the rows on their way) only.
//
// The library keeps a sheet's rows in a row file while they are written, copies
// them into the sheet's XML at the close and zips that: for a large group the
// zipping came after the last subject's analysis and took seconds. Here the
// rows are deflated on their way into the row file, by a thread of their own
// (RowPacker), and the library reads the row file back as empty. When it zips
// the sheet, "<sheetData></sheetData>" passes through zipWriteInFileInZip: the
// text before the rows is deflated and flushed to a byte boundary, the rows'
// deflated stream (flushed the same way, never final) is copied in, and the
// rest of the sheet is deflated on its own, final. A deflate stream so joined
// is one stream any reader inflates; the member's CRC is the three parts'
// combined. The rows are deflated a megabyte at a time, each block afresh, so
// that a block that starts with a row may be inflated from there: the finished
// workbook is read back whole (VerifyWorkbook), a large sheet in parts side by
// side.

#include <zlib.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "batch/WorkbookCheck.h"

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

// The deflate the packed parts are made with: raw, zlib's fastest level.
bool StartRawDeflate(z_stream& stream);
constexpr size_t kOutBuffer = 64 * 1024;

class RowPacker;

// A block of a sheet's rows on its way to the packer, deflated on its own: the
// library's thread cuts it just before the last row that starts in it, which
// then begins the next block.
struct RowBlock {
  static constexpr size_t kSize = 1024 * 1024;
  std::unique_ptr<char[]> data;
  size_t size = 0;
};

struct PackedRows {
  PackedRows(CheckedFile& file, std::string memberName, RowPacker& packer);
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

  // On a packer's thread, in the order the blocks were handed over: writes the
  // deflated block `packed` (`raw` bytes of rows, whose CRC is `blockCrc`) to
  // the row file; `ok`, whether it was deflated.
  void write(const unsigned char* packed, size_t packedLength, const char* raw, size_t rawLength, uLong blockCrc,
             bool ok);

  std::string member;  // "xl/worksheets/sheetN.xml"
  int fd;
  XlsxFaults& faults;
  uint64_t size = 0;  // the rows' bytes, as the library wrote them
  // Known once finish() returned:
  uLong crc;                // of the rows
  uint64_t packedSize = 0;  // their deflated bytes, in the file from its start
  // Where the deflated rows may be inflated from afresh, each before a row.
  std::vector<ZipRestart> restarts;
  bool finished = false;

 private:
  void handOver(bool last);

  RowPacker& packer_;
  FILE* original_;
  RowBlock block_;  // the rows being gathered on the library's thread
  std::atomic<bool> failed_{false};
  bool libraryHolds_ = true;
  bool zipped_ = false;
  bool ready_ = false;
  uint64_t packedRaw_ = 0;  // the rows' bytes written so far, deflated
};

// The threads that deflate the rows of a workbook's sheets, block by block, so
// that the library's thread only formats them: deflating was a third of the
// workbook's time, and on one thread of its own it still held the library's
// thread back. Each block is deflated afresh by one of two threads; they write
// the blocks in the order they came. Three wait at most, and a sheet's writer
// waits for room. One workbook's library calls come from one thread, the only
// one that waits for room here.
class RowPacker {
 public:
  // Throws std::system_error when no thread can be started, std::bad_alloc.
  RowPacker();
  ~RowPacker();
  RowPacker(const RowPacker&) = delete;
  RowPacker& operator=(const RowPacker&) = delete;

  // Hands the first `cut` bytes of `block`, a block of `rows`, to the packers,
  // and gives it an empty one that starts with the rest.
  void submit(PackedRows& rows, RowBlock& block, size_t cut, bool last);
  // Waits until every block of `rows` handed over is written.
  void drain(const PackedRows& rows);

 private:
  static constexpr size_t kThreads = 2;
  struct Job {
    PackedRows* rows;
    RowBlock block;
    uint64_t turn;  // its place in the order of writing
  };
  struct Deflater {
    z_stream stream{};
    std::vector<unsigned char> out;
  };
  void run(Deflater& deflater);
  void stop();  // ends the threads, frees the streams

  std::mutex mutex_;
  std::condition_variable work_;  // the packers wait for a block
  std::condition_variable turn_;  // a packer waits for its turn to write
  std::condition_variable done_;  // the library's thread waits for room or a sheet's end
  std::vector<Job> jobs_;         // at most three, kept in order
  std::vector<RowBlock> spare_;
  std::vector<const PackedRows*> unwritten_;  // a sheet for each block handed over and not yet written
  uint64_t handedOver_ = 0;
  uint64_t written_ = 0;
  bool stop_ = false;
  Deflater deflaters_[kThreads];
  std::vector<std::thread> threads_;
};

}  // namespace polvec::batch
