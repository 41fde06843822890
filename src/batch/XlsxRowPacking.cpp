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

constexpr size_t kOutBuffer = 64 * 1024;
constexpr size_t kCopyBuffer = 256 * 1024;
constexpr int kMemLevel = 8;  // zlib's default
// What the library writes around a sheet's rows, which here it finds empty.
constexpr char kEmptyRows[] = "<sheetData></sheetData>";
constexpr size_t kEmptyRowsLength = sizeof kEmptyRows - 1;
constexpr size_t kRowsStart = sizeof "<sheetData>" - 1;

bool StartRawDeflate(z_stream& stream) {
  return deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, -MAX_WBITS, kMemLevel, Z_DEFAULT_STRATEGY) == Z_OK;
}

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
    } while (text_.avail_out == 0);
    return true;
  }

  bool copyRows() {
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[kCopyBuffer]);
    if (buffer == nullptr) return false;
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
  std::vector<unsigned char> out_;
};

thread_local std::unique_ptr<PackedMember> t_member;

}  // namespace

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

PackedRows::PackedRows(CheckedFile& file, std::string memberName)
    : member(std::move(memberName)),
      fd(file.fd),
      faults(*file.faults),
      crc(crc32(0, nullptr, 0)),
      original_(file.original),
      out_(kOutBuffer) {
  ready_ = StartRawDeflate(stream_);
}

PackedRows::~PackedRows() {
  if (ready_ && !finished) deflateEnd(&stream_);
  if (!libraryHolds_ && original_ != nullptr) std::fclose(original_);
}

bool PackedRows::add(const char* data, size_t length) {
  if (finished) {  // nothing may follow the end of the rows
    faults.noteWriteError(-1);
    return false;
  }
  crc = crc32_z(crc, reinterpret_cast<const Bytef*>(data), length);
  size += length;
  return deflateSome(data, length, Z_NO_FLUSH);
}

void PackedRows::finish() {
  if (finished) return;
  finished = true;
  if (!deflateSome(nullptr, 0, Z_SYNC_FLUSH)) faults.noteWriteError(-1);
  deflateEnd(&stream_);
}

void PackedRows::libraryClosed() {
  finish();
  libraryHolds_ = false;
  if (zipped_ && original_ != nullptr) std::fclose(std::exchange(original_, nullptr));
}

void PackedRows::zipped() {
  zipped_ = true;
  if (!libraryHolds_ && original_ != nullptr) std::fclose(std::exchange(original_, nullptr));
}

bool PackedRows::deflateSome(const char* data, size_t length, int flush) {
  stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
  do {
    const size_t piece = std::min<size_t>(length, UINT_MAX);
    stream_.avail_in = static_cast<uInt>(piece);
    length -= piece;
    const int now = length > 0 ? Z_NO_FLUSH : flush;
    do {
      stream_.next_out = out_.data();
      stream_.avail_out = static_cast<uInt>(out_.size());
      if (deflate(&stream_, now) == Z_STREAM_ERROR) return false;
      const size_t made = out_.size() - stream_.avail_out;
      if (made > 0 && !WriteAll(fd, faults, reinterpret_cast<const char*>(out_.data()), made)) return false;
      packedSize += made;
    } while (stream_.avail_out == 0);
  } while (length > 0);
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
  const int closed = zipCloseFileInZipRaw64(file, size, crc);
  return !whole ? ZIP_INTERNALERROR : closed;
}
