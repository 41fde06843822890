#include "batch/XlsxRowPacking.h"

#include <dlfcn.h>
#include <unistd.h>
#include <xlsxwriter/packager.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "batch/XlsxLibraryHooks.h"

namespace polvec::batch {
namespace {

constexpr size_t kCopyBuffer = 256 * 1024;
constexpr int kMemLevel = 8;  // zlib's default
// What the library writes around a sheet's rows, which here it finds empty.
constexpr char kEmptyRows[] = "<sheetData></sheetData>";
constexpr size_t kEmptyRowsLength = sizeof kEmptyRows - 1;
constexpr size_t kRowsStart = sizeof "<sheetData>" - 1;

using WriteInZip = int (*)(zipFile, const void*, unsigned);

WriteInZip NextWriteInZip() {
  static const auto next = reinterpret_cast<WriteInZip>(dlsym(RTLD_NEXT, "zipWriteInFileInZip"));
  return next;
}

// The sheet member being zipped on this thread, whose rows were packed.
class PackedMember {
 public:
  PackedMember(zipFile zip, PackedRows& rows) : zip_(zip), rows_(rows), crc_(crc32(0, nullptr, 0)), out_(kOutBuffer) {
    ready_ = StartRawDeflate(text_);
  }
  ~PackedMember() {
    if (ready_) deflateEnd(&text_);
  }
  PackedMember(const PackedMember&) = delete;
  PackedMember& operator=(const PackedMember&) = delete;

  bool ready() const { return ready_; }
  zipFile zip() const { return zip_; }

  // The library's bytes of the sheet's XML: deflated, and the rows copied in
  // where they belong.
  bool write(const char* data, size_t size) {
    if (!ok_) return false;
    try {
      pending_.append(data, size);
    } catch (const std::bad_alloc&) {
      return ok_ = false;
    }
    if (!inserted_) {
      const size_t at = pending_.find(kEmptyRows);
      if (at != std::string::npos) {
        ok_ = deflateText(pending_.data(), at + kRowsStart, Z_SYNC_FLUSH) && copyRows() && deflateReset(&text_) == Z_OK;
        pending_.erase(0, at + kRowsStart);
        inserted_ = true;
      } else if (pending_.size() >= kEmptyRowsLength) {
        // The marker may be cut between two writes: its length less one waits.
        const size_t ready = pending_.size() - (kEmptyRowsLength - 1);
        ok_ = deflateText(pending_.data(), ready, Z_NO_FLUSH);
        pending_.erase(0, ready);
      }
    }
    if (ok_ && inserted_) {
      ok_ = deflateText(pending_.data(), pending_.size(), Z_NO_FLUSH);
      pending_.clear();
    }
    return ok_;
  }

  // The end of the member; false when it would lack its rows or a write failed.
  bool finish(uint64_t& size, uLong& crc) {
    ok_ = ok_ && deflateText(pending_.data(), pending_.size(), Z_FINISH);
    if (!inserted_ && rows_.size > 0) ok_ = false;  // the library wrote the sheet some other way
    size = size_;
    crc = crc_;
    return ok_;
  }

  PackedRows& rows() { return rows_; }

  // Where the member may be inflated afresh: where the rows start, the rows'
  // own places, and where the rest of the sheet starts. None when the rows
  // were not put in.
  std::vector<ZipRestart> restarts() const {
    std::vector<ZipRestart> places;
    if (!inserted_) return places;
    places.reserve(rows_.restarts.size() + 2);
    places.push_back(rowsAt_);
    for (const ZipRestart& r : rows_.restarts) places.push_back({rowsAt_.packed + r.packed, rowsAt_.raw + r.raw});
    places.push_back({rowsAt_.packed + rows_.packedSize, rowsAt_.raw + rows_.size});
    return places;
  }

 private:
  bool deflateText(const char* data, size_t size, int flush) {
    crc_ = crc32_z(crc_, reinterpret_cast<const Bytef*>(data), size);
    size_ += size;
    text_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    text_.avail_in = static_cast<uInt>(size);  // the library's pieces are small
    do {
      text_.next_out = out_.data();
      text_.avail_out = static_cast<uInt>(out_.size());
      const int result = deflate(&text_, flush);
      if (result == Z_STREAM_ERROR) return false;
      const size_t made = out_.size() - text_.avail_out;
      if (made > 0 && NextWriteInZip()(zip_, out_.data(), static_cast<unsigned>(made)) != ZIP_OK) return false;
      packedOut_ += made;
    } while (text_.avail_out == 0);
    return true;
  }

  bool copyRows() {
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[kCopyBuffer]);
    if (buffer == nullptr) return false;
    rowsAt_ = {packedOut_, size_};
    for (uint64_t at = 0; at < rows_.packedSize;) {
      const size_t want = static_cast<size_t>(std::min<uint64_t>(kCopyBuffer, rows_.packedSize - at));
      const ssize_t got = ::pread(rows_.fd, buffer.get(), want, static_cast<off_t>(at));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return false;
      if (NextWriteInZip()(zip_, buffer.get(), static_cast<unsigned>(got)) != ZIP_OK) return false;
      at += static_cast<uint64_t>(got);
    }
    crc_ = crc32_combine64(crc_, rows_.crc, static_cast<z_off64_t>(rows_.size));
    size_ += rows_.size;
    packedOut_ += rows_.packedSize;
    return true;
  }

  zipFile zip_;
  PackedRows& rows_;
  z_stream text_{};
  bool ready_ = false;
  bool ok_ = true;
  bool inserted_ = false;
  std::string pending_;
  uLong crc_;
  uint64_t size_ = 0;
  uint64_t packedOut_ = 0;  // the member's deflated bytes so far
  ZipRestart rowsAt_;
  std::vector<unsigned char> out_;
};

thread_local std::unique_ptr<PackedMember> t_member;

}  // namespace

// The packed rows call these two: with them this file, and its zip calls
// below, is linked into every program that packs rows.
bool StartRawDeflate(z_stream& stream) {
  return deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, -MAX_WBITS, kMemLevel, Z_DEFAULT_STRATEGY) == Z_OK;
}

bool WriteAll(int fd, XlsxFaults& faults, const char* data, size_t size) {
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd, data + done, size - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      faults.noteWriteError(n < 0 ? errno : ENOSPC);
      return false;
    }
  }
  return true;
}

}  // namespace polvec::batch

using polvec::batch::CurrentXlsxFaults;
using polvec::batch::PackedMember;
using polvec::batch::PackedRows;
using polvec::batch::t_member;

// The library zips every part of the workbook with zlib's default level, and at
// 30 KB of sheet XML a subject that compression was most of the workbook's
// cost: closing it took about 0.45 ms a subject, at zlib's fastest level 0.15 ms,
// for a file about 30 % larger. The library has no option for it, so the one
// minizip call that opens a zip member with that level is passed on with the
// fastest level; everything else goes through unchanged. The workbook stays a
// zip file any reader opens; the tests check that its members are marked as
// packed with the fastest level, so a library that stops calling through here
// is noticed. A sheet whose rows were packed as they were written is opened
// raw: its deflated bytes are made here.
extern "C" int zipOpenNewFileInZip4_64(zipFile file, const char* filename, const zip_fileinfo* zipfi,
                                       const void* extrafield_local, uInt size_extrafield_local,
                                       const void* extrafield_global, uInt size_extrafield_global, const char* comment,
                                       int method, int level, int raw, int windowBits, int memLevel, int strategy,
                                       const char* password, uLong crcForCrypting, uLong versionMadeBy, uLong flagBase,
                                       int zip64) {
  using Open = decltype(&zipOpenNewFileInZip4_64);
  static const auto next = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "zipOpenNewFileInZip4_64"));
  if (next == nullptr) return ZIP_INTERNALERROR;
  t_member.reset();  // a member left open by a failed write is gone with its zip
  if (method == Z_DEFLATED && level == Z_DEFAULT_COMPRESSION) level = Z_BEST_SPEED;
  polvec::batch::XlsxFaults* faults = CurrentXlsxFaults();
  PackedRows* rows = faults != nullptr && method == Z_DEFLATED && raw == 0 && filename != nullptr
                         ? faults->packedRows(filename)
                         : nullptr;
  std::unique_ptr<PackedMember> member;
  if (rows != nullptr) {
    rows->finish();
    try {  // nothing may be thrown through the library's C frames
      member = std::make_unique<PackedMember>(file, *rows);
    } catch (const std::bad_alloc&) {
      return ZIP_INTERNALERROR;
    }
    if (!member->ready()) return ZIP_INTERNALERROR;
    raw = 1;
  }
  const int result = next(file, filename, zipfi, extrafield_local, size_extrafield_local, extrafield_global,
                          size_extrafield_global, comment, method, level, raw, windowBits, memLevel, strategy, password,
                          crcForCrypting, versionMadeBy, flagBase, zip64);
  if (result == ZIP_OK) t_member = std::move(member);
  return result;
}

extern "C" int zipWriteInFileInZip(zipFile file, const void* buf, unsigned len) {
  if (t_member == nullptr || t_member->zip() != file) {
    const auto next = polvec::batch::NextWriteInZip();
    return next != nullptr ? next(file, buf, len) : ZIP_INTERNALERROR;
  }
  return t_member->write(static_cast<const char*>(buf), len) ? ZIP_OK : ZIP_ERRNO;
}

extern "C" int zipCloseFileInZip(zipFile file) {
  using Close = int (*)(zipFile);
  static const auto next = reinterpret_cast<Close>(dlsym(RTLD_NEXT, "zipCloseFileInZip"));
  if (t_member == nullptr || t_member->zip() != file) return next != nullptr ? next(file) : ZIP_INTERNALERROR;
  const std::unique_ptr<PackedMember> member = std::move(t_member);
  uint64_t size = 0;
  uLong crc = 0;
  const bool whole = member->finish(size, crc);
  member->rows().zipped();
  if (whole) {
    try {  // without its places the sheet is read back in one piece
      member->rows().faults.noteRestarts(member->rows().member, member->restarts());
    } catch (const std::bad_alloc&) {
    }
  }
  const int closed = zipCloseFileInZipRaw64(file, size, crc);
  return !whole ? ZIP_INTERNALERROR : closed;
}
