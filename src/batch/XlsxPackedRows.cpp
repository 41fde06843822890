#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <new>
#include <utility>

#include "batch/XlsxLibraryHooks.h"
#include "batch/XlsxRowPacking.h"

namespace polvec::batch {
namespace {

// Blocks on their way to the packer, beside the one each sheet is filling.
constexpr size_t kWaiting = 3;
// Rows between two places the read-back may start from: the dictionary starts
// afresh there, which costs a few hundred bytes each time.
constexpr uint64_t kRestartEvery = 4 << 20;
constexpr const char* kRow = kRowTag;
constexpr size_t kRowLength = kRowTagLength;

// The last row that starts in [data, data + length), or null.
const char* LastRowStart(const char* data, size_t length) {
  for (size_t end = length; end >= kRowLength;) {
    const void* at = memrchr(data, '<', end - kRowLength + 1);
    if (at == nullptr) return nullptr;
    const char* p = static_cast<const char*>(at);
    if (std::memcmp(p, kRow, kRowLength) == 0) return p;
    end = static_cast<size_t>(p - data) + kRowLength - 1;
  }
  return nullptr;
}

}  // namespace

PackedRows::PackedRows(CheckedFile& file, std::string memberName, RowPacker& packer)
    : member(std::move(memberName)),
      fd(file.fd),
      faults(*file.faults),
      crc(crc32(0, nullptr, 0)),
      packer_(packer),
      original_(file.original),
      out_(kOutBuffer) {
  block_.data.reset(new (std::nothrow) char[RowBlock::kSize]);
  ready_ = block_.data != nullptr && StartRawDeflate(stream_);
}

PackedRows::~PackedRows() {
  if (ready_ && !finished) {  // abandoned: what is on its way is packed first, the rest dropped
    packer_.drain(*this);
    deflateEnd(&stream_);
  }
  if (!libraryHolds_ && original_ != nullptr) std::fclose(original_);
}

bool PackedRows::add(const char* data, size_t length) {
  if (finished) {  // nothing may follow the end of the rows
    faults.noteWriteError(-1);
    return false;
  }
  size += length;
  while (length > 0) {
    const size_t piece = std::min(length, RowBlock::kSize - block_.size);
    std::memcpy(block_.data.get() + block_.size, data, piece);
    block_.size += piece;
    data += piece;
    length -= piece;
    if (block_.size == RowBlock::kSize) packer_.submit(*this, block_, false);
  }
  return !failed_.load();
}

void PackedRows::finish() {
  if (finished) return;
  finished = true;
  packer_.submit(*this, block_, true);
  packer_.drain(*this);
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

void PackedRows::pack(const char* data, size_t length, bool last) {
  if (failed_.load()) return;  // the rows are lost already: the workbook fails
  crc = crc32_z(crc, reinterpret_cast<const Bytef*>(data), length);
  bool ok = true;
  if (sinceRestart_ + length >= kRestartEvery) {
    if (const char* row = LastRowStart(data, length)) {
      const size_t head = static_cast<size_t>(row - data);
      ok = deflateSome(data, head, Z_FULL_FLUSH);
      restarts.push_back({packedSize, packedRaw_ + head});
      packedRaw_ += head;
      sinceRestart_ = 0;
      data += head;
      length -= head;
    }
  }
  ok = ok && deflateSome(data, length, last ? Z_SYNC_FLUSH : Z_NO_FLUSH);
  packedRaw_ += length;
  sinceRestart_ += length;
  if (!ok) {
    faults.noteWriteError(-1);  // the first fault is kept: a write's own reason comes first
    failed_.store(true);
  }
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

RowPacker::RowPacker() {
  jobs_.reserve(kWaiting);  // nothing is allocated once the rows come
  spare_.reserve(kWaiting);
  for (size_t i = 0; i < kWaiting; ++i) spare_.push_back(RowBlock{std::make_unique<char[]>(RowBlock::kSize)});
  thread_ = std::thread([this] { run(); });
}

RowPacker::~RowPacker() {
  {
    const std::lock_guard lock(mutex_);
    stop_ = true;
  }
  work_.notify_one();
  thread_.join();
}

void RowPacker::submit(PackedRows& rows, RowBlock& block, bool last) {
  std::unique_lock lock(mutex_);
  done_.wait(lock, [&] { return !spare_.empty(); });
  RowBlock empty = std::move(spare_.back());
  spare_.pop_back();
  jobs_.push_back(Job{&rows, std::move(block), last});
  block = std::move(empty);
  block.size = 0;
  lock.unlock();
  work_.notify_one();
}

void RowPacker::drain(const PackedRows& rows) {
  std::unique_lock lock(mutex_);
  done_.wait(lock, [&] {
    return busy_ != &rows &&
           std::none_of(jobs_.begin(), jobs_.end(), [&](const Job& job) { return job.rows == &rows; });
  });
}

void RowPacker::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    work_.wait(lock, [&] { return stop_ || !jobs_.empty(); });
    if (jobs_.empty()) return;
    Job job = std::move(jobs_.front());
    jobs_.erase(jobs_.begin());
    busy_ = job.rows;
    lock.unlock();
    job.rows->pack(job.block.data.get(), job.block.size, job.last);
    lock.lock();
    busy_ = nullptr;
    job.block.size = 0;
    spare_.push_back(std::move(job.block));
    done_.notify_one();  // the library's one thread is the only waiter
  }
}

}  // namespace polvec::batch
