#pragma once
// A worksheet of a finished workbook read back (VerifyWorkbook): its rows and
// cells counted as its XML streams past, and a large sheet inflated in parts
// side by side, from the places its writer left for it (ZipRestart).

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "batch/WorkbookCheck.h"

namespace polvec::batch {

// What a worksheet's XML, or a stretch of it, held.
struct SheetTally {
  unsigned rows = 0;
  unsigned firstRow = 0;  // the first row's number; 0, no row
  unsigned lastRow = 0;
  bool numbered = true;  // each row's number one more than the one before
  uint64_t cells = 0;
  bool endsAsWorksheet = false;  // the XML ends as a worksheet does

  // Rows 1, 2, 3 ... to the end of a worksheet: a lost piece shows as a gap.
  bool whole() const { return endsAsWorksheet && numbered && (rows == 0 || firstRow == 1); }
};

// Counts rows and cells as the XML comes, in pieces cut anywhere.
class SheetCount {
 public:
  void add(const char* data, size_t size);
  // After the last piece.
  SheetTally finish();

 private:
  void scan(size_t end);

  std::string pending_;
  SheetTally tally_;
};

enum class PartsRead { Whole, Unreadable, ChecksumDiffers };

// Reads a worksheet member whose deflated bytes are the `packedSize` bytes at
// `offset` in the file `fd`, `rawSize` bytes with the CRC `crc` once inflated,
// in parts from the places `restarts` (in order, each just before a row or the
// end of the rows), side by side. Each part must inflate to exactly its bytes
// and end between two blocks, the last one at the stream's end, with nothing
// after it; the parts joined must match the CRC. Whole, with `tally`, when so.
PartsRead ReadSheetInParts(int fd, uint64_t offset, uint64_t packedSize, uint64_t rawSize, uLong crc,
                           const std::vector<ZipRestart>& restarts, SheetTally& tally);

}  // namespace polvec::batch
