#include "batch/SheetReadBack.h"

#include <unistd.h>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string_view>
#include <system_error>
#include <thread>

#include "batch/WorkerThreads.h"

namespace polvec::batch {
namespace {

// A sheet has a cell every few dozen bytes and a row every thousand: both are
// found sixteen places at a time, not a search per cell.
constexpr const char* kRow = kRowTag;
constexpr size_t kRowLength = kRowTagLength;

// The places i < n where "c>" starts; p[n] is read.
size_t CountCellEnds(const char* p, size_t n) {
  size_t count = 0;
  size_t i = 0;
#ifdef __SSE2__
  const __m128i c = _mm_set1_epi8('c');
  const __m128i gt = _mm_set1_epi8('>');
  const __m128i zero = _mm_setzero_si128();
  while (i + 16 <= n) {
    // Each lane counts up to 255 places, then the lanes are summed.
    __m128i lanes = zero;
    for (const size_t stop = i + 255 * 16; i + 16 <= n && i < stop; i += 16) {
      const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
      const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 1));
      lanes = _mm_sub_epi8(lanes, _mm_and_si128(_mm_cmpeq_epi8(here, c), _mm_cmpeq_epi8(next, gt)));
    }
    const __m128i sums = _mm_sad_epu8(lanes, zero);
    count += static_cast<size_t>(_mm_cvtsi128_si32(sums)) + static_cast<size_t>(_mm_extract_epi16(sums, 4));
  }
#endif
  for (; i < n; ++i) count += p[i] == 'c' && p[i + 1] == '>';
  return count;
}

// The first place in [from, end) where a whole "<row r=\"" starts, the text
// being `size` bytes; `end` when there is none.
size_t FindRowStart(const char* p, size_t from, size_t end, size_t size) {
  size_t i = from;
#ifdef __SSE2__
  const __m128i lt = _mm_set1_epi8('<');
  const __m128i r = _mm_set1_epi8('r');
  const __m128i o = _mm_set1_epi8('o');
  const __m128i w = _mm_set1_epi8('w');
  for (; i < end && i + 19 <= size; i += 16) {
    const auto at = [&](size_t k) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + k)); };
    unsigned starts = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_and_si128(_mm_and_si128(_mm_cmpeq_epi8(at(0), lt), _mm_cmpeq_epi8(at(1), r)),
                                        _mm_and_si128(_mm_cmpeq_epi8(at(2), o), _mm_cmpeq_epi8(at(3), w)))));
    for (; starts != 0; starts &= starts - 1) {
      const size_t start = i + static_cast<size_t>(__builtin_ctz(starts));
      if (start >= end) return end;
      if (start + kRowLength <= size && std::memcmp(p + start, kRow, kRowLength) == 0) return start;
    }
  }
#endif
  for (; i < end; ++i) {
    if (i + kRowLength <= size && std::memcmp(p + i, kRow, kRowLength) == 0) return i;
  }
  return end;
}

// A piece's last bytes wait for the next, so that no tag is cut between them.
constexpr size_t kTail = 32;
constexpr size_t kPiece = 256 * 1024;
// Parts read side by side at most: inflating is the read-back's whole cost.
// For 10,000 subjects (a Concepts sheet of 280 MB) one part took about half a
// second, four 0.18 s and eight 0.11 s, after the last subject.
constexpr unsigned kMostThreads = 8;

// One stretch of the member: the parts [first, last) of `bounds`.
struct Stretch {
  size_t first = 0;
  size_t last = 0;
  PartsRead result = PartsRead::Whole;
  uLong crc = 0;
  uint64_t raw = 0;
  SheetTally tally;
};

// Inflates the part from bounds[i] to bounds[i + 1] into `count`; `final`,
// the part must end the deflate stream.
bool InflatePart(int fd, uint64_t offset, const ZipRestart& from, const ZipRestart& to, bool final, SheetCount& count,
                 uLong& crc, std::vector<unsigned char>& in, std::vector<unsigned char>& out) {
  z_stream stream{};
  if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return false;
  const std::unique_ptr<z_stream, int (*)(z_stream*)> end(&stream, inflateEnd);
  uint64_t at = from.packed;
  uint64_t made = 0;
  bool ended = false;
  for (;;) {
    if (stream.avail_in == 0 && at < to.packed) {
      const size_t want = static_cast<size_t>(std::min<uint64_t>(in.size(), to.packed - at));
      const ssize_t got = ::pread(fd, in.data(), want, static_cast<off_t>(offset + at));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return false;
      at += static_cast<uint64_t>(got);
      stream.next_in = in.data();
      stream.avail_in = static_cast<uInt>(got);
    }
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    // Block by block, to see where a part ends; the last one to the stream's end.
    const int result = inflate(&stream, final ? Z_NO_FLUSH : Z_BLOCK);
    const size_t piece = out.size() - stream.avail_out;
    crc = crc32_z(crc, out.data(), piece);
    count.add(reinterpret_cast<const char*>(out.data()), piece);
    made += piece;
    if (result == Z_STREAM_END) {
      ended = true;
      break;
    }
    if (result != Z_OK && result != Z_BUF_ERROR) return false;
    // All of the part taken and nothing more to give: this call says where it
    // ended (a call after it would not).
    if (stream.avail_in == 0 && at == to.packed && stream.avail_out > 0) break;
  }
  if (made != to.raw - from.raw || stream.avail_in != 0 || at != to.packed) return false;
  // Not the last part: it ends between two blocks on a byte boundary, as the
  // next one starts; the last part ends the stream.
  return final ? ended : !ended && stream.data_type == 128;
}

void ReadStretch(int fd, uint64_t offset, const std::vector<ZipRestart>& bounds, Stretch& stretch) {
  std::vector<unsigned char> in(kPiece);
  std::vector<unsigned char> out(kPiece);
  SheetCount count;
  stretch.crc = crc32(0, nullptr, 0);
  for (size_t i = stretch.first; i < stretch.last; ++i) {
    if (!InflatePart(fd, offset, bounds[i], bounds[i + 1], i + 2 == bounds.size(), count, stretch.crc, in, out)) {
      stretch.result = PartsRead::Unreadable;
      return;
    }
  }
  stretch.raw = bounds[stretch.last].raw - bounds[stretch.first].raw;
  stretch.tally = count.finish();
}

}  // namespace

void SheetCount::add(const char* data, size_t size) {
  pending_.append(data, size);
  scan(pending_.size() > kTail ? pending_.size() - kTail : 0);
}

SheetTally SheetCount::finish() {
  const std::string tail = pending_;
  scan(pending_.size());
  std::string_view end(tail);
  while (!end.empty() && (end.back() == '\n' || end.back() == '\r' || end.back() == ' ')) end.remove_suffix(1);
  tally_.endsAsWorksheet = end.size() >= 12 && end.substr(end.size() - 12) == "</worksheet>";
  return tally_;
}

// Looks at the tags that start before `end`, and drops what is before it.
void SheetCount::scan(size_t end) {
  const char* base = pending_.data();
  const size_t size = pending_.size();
  // A cell ends with "</c>", and no other tag ends with "c>" (a text's ">" is "&gt;").
  if (size > 0) tally_.cells += CountCellEnds(base, std::min(end, size - 1));
  for (size_t at = FindRowStart(base, 0, end, size); at < end; at = FindRowStart(base, at + kRowLength, end, size)) {
    const char* p = base + at + kRowLength;
    unsigned number = 0;
    while (p < base + size && *p >= '0' && *p <= '9') number = number * 10 + static_cast<unsigned>(*p++ - '0');
    if (tally_.rows++ == 0) {
      tally_.firstRow = number;
    } else if (number != tally_.lastRow + 1) {
      tally_.numbered = false;
    }
    tally_.lastRow = number;
  }
  pending_.erase(0, end);
}

PartsRead ReadSheetInParts(int fd, uint64_t offset, uint64_t packedSize, uint64_t rawSize, uLong crc,
                           const std::vector<ZipRestart>& restarts, SheetTally& tally) {
  // The parts' bounds: the start, the places, the end; each after the last.
  std::vector<ZipRestart> bounds{{0, 0}};
  for (const ZipRestart& place : restarts) {
    if (place.packed <= bounds.back().packed || place.raw < bounds.back().raw || place.packed >= packedSize ||
        place.raw > rawSize) {
      return PartsRead::Unreadable;
    }
    bounds.push_back(place);
  }
  bounds.push_back({packedSize, rawSize});
  const size_t parts = bounds.size() - 1;
  // Consecutive parts in stretches of about the same deflated size.
  const unsigned threads = std::max(1u, std::min({kMostThreads, CoreCount(), static_cast<unsigned>(parts)}));
  std::vector<Stretch> stretches;
  for (size_t i = 0; i < parts;) {
    Stretch stretch;
    stretch.first = i;
    const bool lastOne = stretches.size() + 1 == threads;
    const uint64_t until = packedSize * (stretches.size() + 1) / threads;
    do {
      ++i;
    } while (i < parts && (lastOne || bounds[i].packed < until));
    stretch.last = i;
    stretches.push_back(stretch);
  }
  std::vector<std::thread> others;
  for (size_t s = 1; s < stretches.size(); ++s) {
    try {
      others.emplace_back(ReadStretch, fd, offset, std::cref(bounds), std::ref(stretches[s]));
    } catch (const std::system_error&) {  // no thread: read here, after the first
      break;
    }
  }
  ReadStretch(fd, offset, bounds, stretches[0]);
  for (std::thread& other : others) other.join();
  for (size_t s = others.size() + 1; s < stretches.size(); ++s) ReadStretch(fd, offset, bounds, stretches[s]);

  uLong joined = crc32(0, nullptr, 0);
  tally = SheetTally{};
  for (const Stretch& stretch : stretches) {
    if (stretch.result != PartsRead::Whole) return stretch.result;
    joined = crc32_combine64(joined, stretch.crc, static_cast<z_off64_t>(stretch.raw));
    const SheetTally& t = stretch.tally;
    if (t.rows > 0) {
      if (tally.rows == 0) {
        tally.firstRow = t.firstRow;
      } else if (t.firstRow != tally.lastRow + 1) {
        tally.numbered = false;
      }
      tally.lastRow = t.lastRow;
    }
    tally.rows += t.rows;
    tally.cells += t.cells;
    tally.numbered = tally.numbered && t.numbered;
    tally.endsAsWorksheet = t.endsAsWorksheet;
  }
  return joined == crc ? PartsRead::Whole : PartsRead::ChecksumDiffers;
}

}  // namespace polvec::batch
