#pragma once
// The checks around a workbook that the library cannot make itself: before it
// is written, whether its folders have the room it needs while it is written;
// once it is finished, whether the file holds what was written into it.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace polvec::batch {

// How a worksheet's row starts: the read-back counts rows by it, and the rows'
// places to inflate afresh from are put just before it. A text's "<" is
// written "&lt;", so nothing else in a sheet reads so.
inline constexpr char kRowTag[] = "<row r=\"";
inline constexpr size_t kRowTagLength = sizeof kRowTag - 1;

// A place in a zip member's deflated bytes where they may be inflated afresh
// (no reference to what came before, on a byte boundary between blocks):
// `packed` bytes into the deflated data, `raw` bytes into the member.
struct ZipRestart {
  uint64_t packed = 0;
  uint64_t raw = 0;
};

// One sheet as it was written: its rows (the header included) and its cells.
struct WrittenSheet {
  std::string name;  // as the spreadsheet shows it, for the message
  unsigned rows = 0;
  uint64_t cells = 0;
  // Where its member may be inflated afresh, in order, each just before a row
  // or the end of the rows; none, and it is read back in one piece.
  std::vector<ZipRestart> restarts;
};

// The bytes a workbook of `subjects` takes while it is written: the sheets'
// rows wait in temporary files (about 30 KB a subject with the concept rows),
// the largest sheet is copied once more as it is packed, and the zip grows
// beside them; `normColumns`, the concept rows carry the norm's z too. That is
// the room of rows the library keeps as they come; rows zipped as they are
// written (XlsxFaults::packRowsAsWritten) take about a fifth of it, but a sheet
// whose packing cannot start goes the library's way, and the check asks for that.
struct WorkbookRoom {
  uint64_t temporary = 0;  // in the folder of the library's temporary files
  uint64_t packed = 0;     // in the folder of the zip file
};
WorkbookRoom WorkbookRoomFor(uint64_t subjects, bool withConcepts, unsigned sheetRows, bool normColumns = false);

// Throws FileError naming `target` when `temporaryFolder` and `zipFolder`
// (one file system or two) have less free space than `room`. Translated.
void CheckWorkbookRoom(const std::string& target, const std::filesystem::path& temporaryFolder,
                       const std::filesystem::path& zipFolder, const WorkbookRoom& room);

// Reads the finished workbook `file` back: its zip directory, every member
// whole and matching its CRC, every XML part well formed, and the worksheets
// "xl/worksheets/sheetN.xml" (N from 1, in `sheets` order) holding exactly the
// rows, numbered from 1, and the cells written. Throws FileError naming
// `target` with the first fault found. Translated.
void VerifyWorkbook(const std::filesystem::path& file, const std::string& target,
                    const std::vector<WrittenSheet>& sheets);

}  // namespace polvec::batch
