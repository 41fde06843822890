#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <utility>

#include "batch/XlsxLibraryHooks.h"
#include "batch/XlsxRowPacking.h"

namespace polvec::batch {
namespace {

// Blocks on their way to the packer, beside the one each sheet is filling.
constexpr size_t kWaiting = 3;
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
      original_(file.original) {
  block_.data.reset(new (std::nothrow) char[RowBlock::kSize]);
  ready_ = block_.data != nullptr;
}

PackedRows::~PackedRows() {
  if (ready_ && !finished) packer_.drain(*this);  // abandoned: what is on its way is written first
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
    if (block_.size == RowBlock::kSize) handOver(false);
  }
  return !failed_.load();
}

void PackedRows::handOver(bool last) {
  size_t cut = block_.size;
  if (!last) {  // the last row that starts here begins the next block
    const char* row = LastRowStart(block_.data.get(), block_.size);
    if (row != nullptr && row != block_.data.get()) cut = static_cast<size_t>(row - block_.data.get());
  }
  packer_.submit(*this, block_, cut, last);
}

void PackedRows::finish() {
  if (finished) return;
  finished = true;
  handOver(true);
  packer_.drain(*this);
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

void PackedRows::write(const unsigned char* packed, size_t packedLength, const char* raw, size_t rawLength,
                       uLong blockCrc, bool ok) {
  if (failed_.load()) return;  // the rows are lost already: the workbook fails
  if (ok) {
    // A block deflated afresh that starts with a row: the read-back may start there.
    if (packedRaw_ > 0 && rawLength >= kRowLength && std::memcmp(raw, kRow, kRowLength) == 0) {
      restarts.push_back({packedSize, packedRaw_});
    }
    ok = WriteAll(fd, faults, reinterpret_cast<const char*>(packed), packedLength);
  }
  if (!ok) {
    faults.noteWriteError(-1);  // the first fault is kept: a write's own reason comes first
    failed_.store(true);
    return;
  }
  crc = crc32_combine64(crc, blockCrc, static_cast<z_off64_t>(rawLength));
  packedSize += packedLength;
  packedRaw_ += rawLength;
}

RowPacker::RowPacker() {
  jobs_.reserve(kWaiting);  // nothing is allocated once the rows come
  spare_.reserve(kWaiting);
  unwritten_.reserve(kWaiting + 1);
  for (size_t i = 0; i < kWaiting; ++i) spare_.push_back(RowBlock{std::make_unique<char[]>(RowBlock::kSize)});
  for (Deflater& deflater : deflaters_) {
    if (!StartRawDeflate(deflater.stream)) {
      stop();
      throw std::bad_alloc();
    }
    deflater.out.resize(deflateBound(&deflater.stream, RowBlock::kSize) + 64);
  }
  try {
    for (Deflater& deflater : deflaters_) threads_.emplace_back([this, &deflater] { run(deflater); });
  } catch (...) {
    stop();  // the threads started so far end
    throw;
  }
}

RowPacker::~RowPacker() { stop(); }

void RowPacker::stop() {
  {
    const std::lock_guard lock(mutex_);
    stop_ = true;
  }
  work_.notify_all();
  for (std::thread& thread : threads_) thread.join();
  threads_.clear();
  for (Deflater& deflater : deflaters_) {
    if (deflater.stream.state != nullptr) deflateEnd(&deflater.stream);
  }
}

void RowPacker::submit(PackedRows& rows, RowBlock& block, size_t cut, bool last) {
  std::unique_lock lock(mutex_);
  done_.wait(lock, [&] { return !spare_.empty(); });
  RowBlock next = std::move(spare_.back());
  spare_.pop_back();
  next.size = last ? 0 : block.size - cut;
  std::memcpy(next.data.get(), block.data.get() + cut, next.size);
  block.size = cut;
  jobs_.push_back(Job{&rows, std::move(block), handedOver_++});
  unwritten_.push_back(&rows);
  block = std::move(next);
  lock.unlock();
  work_.notify_one();
}

void RowPacker::drain(const PackedRows& rows) {
  std::unique_lock lock(mutex_);
  done_.wait(lock, [&] { return std::find(unwritten_.begin(), unwritten_.end(), &rows) == unwritten_.end(); });
}

void RowPacker::run(Deflater& deflater) {
  std::unique_lock lock(mutex_);
  for (;;) {
    work_.wait(lock, [&] { return stop_ || !jobs_.empty(); });
    if (jobs_.empty()) return;
    Job job = std::move(jobs_.front());
    jobs_.erase(jobs_.begin());
    lock.unlock();
    // Afresh, and flushed to a byte boundary, never final: the blocks joined
    // are one stream, which may be inflated from the start of any of them.
    z_stream& stream = deflater.stream;
    const char* raw = job.block.data.get();
    const size_t length = job.block.size;
    const uLong blockCrc = crc32_z(0, reinterpret_cast<const Bytef*>(raw), length);
    bool ok = deflateReset(&stream) == Z_OK;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw));
    stream.avail_in = static_cast<uInt>(length);
    size_t made = 0;
    while (ok) {
      stream.next_out = deflater.out.data() + made;
      stream.avail_out = static_cast<uInt>(deflater.out.size() - made);
      ok = deflate(&stream, Z_SYNC_FLUSH) != Z_STREAM_ERROR;
      made = deflater.out.size() - stream.avail_out;
      if (stream.avail_out > 0) break;
      try {  // more than zlib's bound: never expected
        deflater.out.resize(deflater.out.size() * 2);
      } catch (const std::bad_alloc&) {
        ok = false;
      }
    }
    lock.lock();
    turn_.wait(lock, [&] { return written_ == job.turn; });
    lock.unlock();
    job.rows->write(deflater.out.data(), made, raw, length, blockCrc, ok);
    lock.lock();
    ++written_;
    unwritten_.erase(std::find(unwritten_.begin(), unwritten_.end(), job.rows));
    job.block.size = 0;
    spare_.push_back(std::move(job.block));
    turn_.notify_all();  // the other packer, when it waits for this one
    done_.notify_one();  // the library's one thread is the only waiter
  }
}

}  // namespace polvec::batch
