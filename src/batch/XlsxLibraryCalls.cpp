// The C library calls the library makes cell by cell, for a large group
// millions of them: its number cells, text cells and tags (fprintf), each
// cell's row number (snprintf) and each cell's room (calloc). Each is answered
// here with the C library's result, byte for byte, in less time; anything else
// goes on to the C library.
//
// A fortified build would define snprintf as an inline wrapper of its own.
#undef _FORTIFY_SOURCE

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdarg>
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
  return std::fwrite(cell, 1, length, stream) == length ? static_cast<int>(length) : -1;
}

// Whether `format` converts nothing but "%s" and "%d" (and "%%"): the XML
// the library prints cell by cell, tag by tag.
bool IsPlainFormat(const char* format) {
  for (const char* p = format; (p = std::strchr(p, '%')) != nullptr; p += 2) {
    if (p[1] != 's' && p[1] != 'd' && p[1] != '%') return false;
  }
  return true;
}

// The text printf makes of a plain format, put together here: the library's
// text cells and tags came to about three million calls of the C library's
// printf for 10,000 subjects, most of the workbook's time that was not its own work.
// Returns what fprintf would.
int PrintPlain(FILE* stream, const char* format, va_list args) {
  char buffer[512];
  size_t used = 0;
  size_t total = 0;
  bool ok = true;
  const auto flush = [&] {
    ok = ok && std::fwrite(buffer, 1, used, stream) == used;
    total += used;
    used = 0;
  };
  const auto put = [&](const char* text, size_t n) {
    if (n > sizeof buffer - used) {
      flush();
      if (n > sizeof buffer) {  // a long text goes as it is
        ok = ok && std::fwrite(text, 1, n, stream) == n;
        total += n;
        return;
      }
    }
    std::memcpy(buffer + used, text, n);
    used += n;
  };
  for (const char* p = format;;) {
    const char* percent = std::strchr(p, '%');
    if (percent == nullptr) {
      put(p, std::strlen(p));
      break;
    }
    put(p, static_cast<size_t>(percent - p));
    if (percent[1] == 's') {
      const char* text = va_arg(args, const char*);
      if (text == nullptr) text = "(null)";  // as the C library prints it
      put(text, std::strlen(text));
    } else if (percent[1] == 'd') {
      char digits[16];
      const char* end = std::to_chars(digits, digits + sizeof digits, va_arg(args, int)).ptr;
      put(digits, static_cast<size_t>(end - digits));
    } else {
      put("%", 1);
    }
    p = percent + 2;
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
  va_list args;
  va_start(args, format);
  int result;
  const bool styled = std::strcmp(format, polvec::batch::kStyledNumberCell) == 0;
  if (styled || std::strcmp(format, polvec::batch::kNumberCell) == 0) {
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
  } else if (stream != stderr && polvec::batch::IsPlainFormat(format)) {
    result = polvec::batch::PrintPlain(stream, format, args);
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
