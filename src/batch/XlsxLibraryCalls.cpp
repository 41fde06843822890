// The C library calls the library makes cell by cell, for a large group
// millions of them: its number cells, text cells and tags (fprintf), each
// cell's row number (snprintf) and each cell's room (calloc). Each is answered
// here with the C library's result, byte for byte, in less time; anything else
// goes on to the C library.
//
// A fortified build would define snprintf as an inline wrapper of its own.
#undef _FORTIFY_SOURCE

#include <elf.h>
#include <link.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "batch/XlsxLibraryHooks.h"
#include "batch/XlsxRowPacking.h"

namespace polvec::batch {
namespace {

thread_local XlsxFaults* t_faults = nullptr;
thread_local bool t_exactNumbers = false;

// The library's number cells, plain and with a format.
constexpr char kNumberCell[] = "<c r=\"%s\"><v>%.16G</v></c>";
constexpr char kStyledNumberCell[] = "<c r=\"%s\" s=\"%d\"><v>%.16G</v></c>";

}  // namespace

XlsxFaults* CurrentXlsxFaults() { return t_faults; }

XlsxCallScope::XlsxCallScope(XlsxFaults& faults) : previous_(t_faults) { t_faults = &faults; }
XlsxCallScope::~XlsxCallScope() { t_faults = previous_; }

XlsxExactNumbers::XlsxExactNumbers() : previous_(t_exactNumbers) { t_exactNumbers = true; }
XlsxExactNumbers::~XlsxExactNumbers() { t_exactNumbers = previous_; }

}  // namespace polvec::batch

using polvec::batch::t_exactNumbers;
using polvec::batch::t_faults;

extern "C" int __vfprintf_chk(FILE* stream, int flag, const char* format, va_list args);

namespace polvec::batch {
namespace {

size_t Put(const char* data, size_t size, FILE* stream);

// A number cell as the library prints it, "%.16G" (the same text by the
// standard's definition of to_chars with a precision), or with the shortest
// digits that read back as the same double under XlsxExactNumbers. The C
// library's printf took a fifth of the workbook's time on a large group's
// numbers. Returns what fprintf would.
int PrintNumberCell(FILE* stream, const char* reference, const int* style, double number) {
  char cell[128];
  char* end = cell + sizeof cell;
  char* at = cell;
  const auto put = [&](std::string_view text) {
    const size_t n = std::min(text.size(), static_cast<size_t>(end - at));
    std::memcpy(at, text.data(), n);
    at += n;
  };
  put("<c r=\"");
  put(reference);
  if (style != nullptr) {
    put("\" s=\"");
    at = std::to_chars(at, end, *style).ptr;
  }
  put("\"><v>");
  char* const digits = at;
  at = t_exactNumbers ? std::to_chars(at, end, number).ptr
                      : std::to_chars(at, end, number, std::chars_format::general, 16).ptr;
  if (!t_exactNumbers) {
    for (char* c = digits; c < at; ++c) {
      if (*c >= 'a' && *c <= 'z') *c = static_cast<char>(*c - 'a' + 'A');  // "1E+20", "INF" as %G
    }
  }
  put("</v></c>");
  const size_t length = static_cast<size_t>(at - cell);
  // A reference too long for the cell's room goes the C library's way.
  if (at == end) {
    return style != nullptr ? std::fprintf(stream, kStyledNumberCell, reference, *style, number)
                            : std::fprintf(stream, kNumberCell, reference, number);
  }
  return Put(cell, length, stream) == length ? static_cast<int>(length) : -1;
}

// A plain format (one that converts nothing but "%s", "%d" and "%%": the XML
// the library prints cell by cell, tag by tag) taken apart: its literal
// pieces, each followed by a conversion, the last by none.
struct FormatPlan {
  enum Kind : unsigned char { kOther, kNumber, kStyledNumber, kPlain };
  struct Piece {
    unsigned short at;
    unsigned short length;
    char conversion;  // 's', 'd', '%' or '\0'
  };
  static constexpr size_t kMostPieces = 12;
  const char* format = nullptr;
  Kind kind = kOther;
  unsigned char pieces = 0;
  Piece piece[kMostPieces];
};

void MakePlan(const char* format, FormatPlan& plan) {
  plan.format = format;
  plan.pieces = 0;
  plan.kind = std::strcmp(format, kStyledNumberCell) == 0 ? FormatPlan::kStyledNumber
              : std::strcmp(format, kNumberCell) == 0     ? FormatPlan::kNumber
                                                          : FormatPlan::kPlain;
  if (plan.kind != FormatPlan::kPlain) return;
  // Formats too long or with too many pieces for a plan go the C library's way.
  constexpr size_t kLongest = 60000;
  for (const char* p = format;;) {
    const char* percent = std::strchr(p, '%');
    const char* end = percent != nullptr ? percent : p + std::strlen(p);
    const char conversion = percent != nullptr ? percent[1] : '\0';
    if ((conversion != 's' && conversion != 'd' && conversion != '%' && conversion != '\0') ||
        plan.pieces == FormatPlan::kMostPieces || static_cast<size_t>(end - format) > kLongest) {
      plan.kind = FormatPlan::kOther;
      return;
    }
    plan.piece[plan.pieces++] = {static_cast<unsigned short>(p - format), static_cast<unsigned short>(end - p),
                                 conversion};
    if (percent == nullptr) return;
    p = percent + 2;
  }
}

// The library's read-only memory, where its formats are: a format there never
// changes, so its plan is kept (per thread) from one call to the next.
struct LibraryText {
  static constexpr int kMostSegments = 4;
  uintptr_t from[kMostSegments] = {};
  uintptr_t to[kMostSegments] = {};
  int segments = 0;

  bool holds(const char* p) const {
    const auto at = reinterpret_cast<uintptr_t>(p);
    for (int i = 0; i < segments; ++i) {
      if (at >= from[i] && at < to[i]) return true;
    }
    return false;
  }
};

const LibraryText& TheLibraryText() {
  static const LibraryText text = [] {
    LibraryText found;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
          auto& t = *static_cast<LibraryText*>(data);
          if (info->dlpi_name == nullptr || std::strstr(info->dlpi_name, "libxlsxwriter") == nullptr) return 0;
          for (int i = 0; i < info->dlpi_phnum && t.segments < LibraryText::kMostSegments; ++i) {
            const ElfW(Phdr)& segment = info->dlpi_phdr[i];
            if (segment.p_type != PT_LOAD || (segment.p_flags & PF_W) != 0) continue;
            t.from[t.segments] = info->dlpi_addr + segment.p_vaddr;
            t.to[t.segments] = t.from[t.segments] + segment.p_memsz;
            ++t.segments;
          }
          return 1;
        },
        &found);
    return found;
  }();
  return text;
}

constexpr size_t kPlans = 64;
thread_local FormatPlan t_plans[kPlans];

// The plan of `format`: kept when it is the library's, else made in `room`.
const FormatPlan& PlanOf(const char* format, FormatPlan& room) {
  if (t_faults == nullptr || !TheLibraryText().holds(format)) {
    MakePlan(format, room);
    return room;
  }
  FormatPlan& kept = t_plans[(reinterpret_cast<uintptr_t>(format) >> 3) % kPlans];
  if (kept.format != format) MakePlan(format, kept);
  return kept;
}

// Writes on the library's streams: under a scope only its own thread writes
// them, so they are not locked for each piece.
size_t Put(const char* data, size_t size, FILE* stream) {
  return t_faults != nullptr ? fwrite_unlocked(data, 1, size, stream) : std::fwrite(data, 1, size, stream);
}

// The text printf makes of a plain format, put together here: the library's
// text cells and tags came to about three million calls of the C library's
// printf for 10,000 subjects, most of the workbook's time that was not its own work.
// Returns what fprintf would.
int PrintPlain(FILE* stream, const FormatPlan& plan, va_list args) {
  char buffer[512];
  size_t used = 0;
  size_t total = 0;
  bool ok = true;
  const auto flush = [&] {
    ok = ok && Put(buffer, used, stream) == used;
    total += used;
    used = 0;
  };
  const auto put = [&](const char* text, size_t n) {
    if (n > sizeof buffer - used) {
      flush();
      if (n > sizeof buffer) {  // a long text goes as it is
        ok = ok && Put(text, n, stream) == n;
        total += n;
        return;
      }
    }
    std::memcpy(buffer + used, text, n);
    used += n;
  };
  for (size_t i = 0; i < plan.pieces; ++i) {
    const FormatPlan::Piece& piece = plan.piece[i];
    put(plan.format + piece.at, piece.length);
    if (piece.conversion == 's') {
      const char* text = va_arg(args, const char*);
      if (text == nullptr) text = "(null)";  // as the C library prints it
      put(text, std::strlen(text));
    } else if (piece.conversion == 'd') {
      char digits[16];
      const char* end = std::to_chars(digits, digits + sizeof digits, va_arg(args, int)).ptr;
      put(digits, static_cast<size_t>(end - digits));
    } else if (piece.conversion == '%') {
      put("%", 1);
    }
  }
  flush();
  return ok && total <= INT_MAX ? static_cast<int>(total) : -1;
}

}  // namespace
}  // namespace polvec::batch

// The library's messages: an "[ERROR]" line printed during a call under a scope
// is counted and kept from standard error; its number cells and plain formats
// are put together here (PrintNumberCell, PrintPlain), with printf's text;
// anything else is printed as it was. The library is built with the C
// library's checked printf, which this is.
extern "C" int __fprintf_chk(FILE* stream, int flag, const char* format, ...) {
  using polvec::batch::FormatPlan;
  va_list args;
  va_start(args, format);
  int result;
  FormatPlan room;
  const FormatPlan& plan = polvec::batch::PlanOf(format, room);
  if (plan.kind == FormatPlan::kNumber || plan.kind == FormatPlan::kStyledNumber) {
    const bool styled = plan.kind == FormatPlan::kStyledNumber;
    const char* reference = va_arg(args, const char*);
    const int style = styled ? va_arg(args, int) : 0;
    const double number = va_arg(args, double);
    result = polvec::batch::PrintNumberCell(stream, reference, styled ? &style : nullptr, number);
  } else if (t_faults != nullptr && stream == stderr && std::strncmp(format, "[ERROR]", 7) == 0) {
    t_faults->notePrintedError();
    va_list copy;
    va_copy(copy, args);
    result = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
  } else if (stream != stderr && plan.kind == FormatPlan::kPlain) {
    result = polvec::batch::PrintPlain(stream, plan, args);
  } else {
    result = __vfprintf_chk(stream, flag, format, args);
  }
  va_end(args);
  return result;
}

// A cell's reference ends in its row number, which the library prints with
// snprintf(..., "%d", row) for every cell: a sixth of the workbook's thread for
// a large group. Under an XlsxCallScope that format is put together here, with
// snprintf's text, cut and count; every other call goes to the C library.
extern "C" int snprintf(char* __restrict out, size_t size, const char* __restrict format, ...) noexcept {
  va_list args;
  va_start(args, format);
  int result;
  if (t_faults != nullptr && format[0] == '%' && format[1] == 'd' && format[2] == '\0') {
    char digits[16];
    const char* end = std::to_chars(digits, digits + sizeof digits, va_arg(args, int)).ptr;
    const size_t length = static_cast<size_t>(end - digits);
    if (size > 0) {
      const size_t kept = std::min(length, size - 1);
      std::memcpy(out, digits, kept);
      out[kept] = '\0';
    }
    result = static_cast<int>(length);
  } else {
    result = std::vsnprintf(out, size, format, args);
  }
  va_end(args);
  return result;
}

// The sanitizers keep their own calloc, which must see every allocation.
#if defined(__SANITIZE_ADDRESS__)
#define POLVEC_OWN_CALLOC 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer) || __has_feature(thread_sanitizer)
#define POLVEC_OWN_CALLOC 0
#endif
#endif
#ifndef POLVEC_OWN_CALLOC
#define POLVEC_OWN_CALLOC 1
#endif

#if POLVEC_OWN_CALLOC
extern "C" void* __libc_calloc(size_t count, size_t size);

// The library allocates every cell with calloc and frees it once its row is
// written. The C library's calloc passes by the thread's cache of freed small
// blocks, which malloc takes from first: under an XlsxCallScope a small calloc
// is malloc and zeroes, a tenth of the workbook's thread for a large group.
extern "C" void* calloc(size_t count, size_t size) noexcept {
  constexpr size_t kSmall = 1024;
  size_t bytes = 0;
  if (t_faults == nullptr || __builtin_mul_overflow(count, size, &bytes) || bytes > kSmall) {
    return __libc_calloc(count, size);
  }
  void* room = std::malloc(bytes);
  if (room == nullptr) return nullptr;
  // Hidden from the compiler, which would make malloc and memset a call of calloc.
  asm volatile("" : "+r"(room));
  std::memset(room, 0, bytes);
  return room;
}
#endif
