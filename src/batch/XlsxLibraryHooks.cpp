#include "batch/XlsxLibraryHooks.h"

#include "batch/XlsxRowPacking.h"

#include <dlfcn.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

namespace polvec::batch {
namespace {

thread_local XlsxFaults* t_faults = nullptr;
thread_local bool t_exactNumbers = false;

// The library's number cells, plain and with a format.
constexpr char kNumberCell[] = "<c r=\"%s\"><v>%.16G</v></c>";
constexpr char kStyledNumberCell[] = "<c r=\"%s\" s=\"%d\"><v>%.16G</v></c>";

ssize_t ReadChecked(void* cookie, char* buffer, size_t size) {
  auto* file = static_cast<CheckedFile*>(cookie);
  if (file->packed != nullptr) {  // the rows are not copied: they go into the zip as they are
    file->packed->finish();
    return 0;
  }
  for (;;) {
    const ssize_t n = ::read(file->fd, buffer, size);
    if (n >= 0 || errno != EINTR) return n;
  }
}

// Returns the bytes taken, or 0 when a write failed: an error to the stream,
// and the first one is recorded.
ssize_t WriteChecked(void* cookie, const char* buffer, size_t size) {
  auto* file = static_cast<CheckedFile*>(cookie);
  if (file->packed != nullptr) return file->packed->add(buffer, size) ? static_cast<ssize_t>(size) : 0;
  return WriteAll(file->fd, *file->faults, buffer, size) ? static_cast<ssize_t>(size) : 0;
}

int SeekChecked(void* cookie, off64_t* offset, int whence) {
  auto* file = static_cast<CheckedFile*>(cookie);
  if (file->packed != nullptr) {
    if (whence == SEEK_CUR && *offset == 0) {  // where the rows end
      *offset = static_cast<off64_t>(file->packed->size);
    } else {  // the library turns to read the rows back: they are done
      file->packed->finish();
      *offset = 0;
    }
    return 0;
  }
  const off64_t at = ::lseek64(file->fd, *offset, whence);
  if (at < 0) return -1;
  *offset = at;
  return 0;
}

int CloseChecked(void* cookie) {
  auto* file = static_cast<CheckedFile*>(cookie);
  file->faults->closed(file->stream);
  int result = 0;
  if (file->packed != nullptr) {
    file->packed->libraryClosed();  // the file stays until its rows are zipped
  } else {
    result = std::fclose(file->original);
  }
  delete file;
  return result;
}

}  // namespace

XlsxFaults* CurrentXlsxFaults() { return t_faults; }

XlsxFaults::XlsxFaults() = default;
XlsxFaults::~XlsxFaults() { closeLeftFiles(); }

void XlsxFaults::opened(FILE* stream, CheckedFile* file) {
  std::lock_guard lock(mutex_);
  open_.emplace_back(stream, file);
}

void XlsxFaults::closed(FILE* stream) {
  std::lock_guard lock(mutex_);
  std::erase_if(open_, [&](const auto& entry) { return entry.first == stream; });
}

void XlsxFaults::closeLeftFiles() {
  std::vector<std::pair<FILE*, CheckedFile*>> left;
  std::vector<std::unique_ptr<PackedRows>> packed;
  {
    std::lock_guard lock(mutex_);
    left.swap(open_);
  }
  for (const auto& entry : left) std::fclose(entry.first);
  // Every stream is closed now: the packed rows' files can go.
  std::lock_guard lock(mutex_);
  packed.swap(packed_);
}

bool XlsxFaults::packRowsAsWritten(FILE* rows, const std::string& member) {
  std::lock_guard lock(mutex_);
  const auto entry = std::find_if(open_.begin(), open_.end(), [&](const auto& e) { return e.first == rows; });
  if (entry == open_.end() || entry->second->packed != nullptr) return false;
  std::unique_ptr<PackedRows> packed;
  try {
    if (packer_ == nullptr) packer_ = std::make_unique<RowPacker>();
    packed = std::make_unique<PackedRows>(*entry->second, member, *packer_);
  } catch (const std::exception&) {  // no thread or no memory for it: the library's way
    return false;
  }
  if (!packed->ready()) return false;
  entry->second->packed = packed.get();
  packed_.push_back(std::move(packed));
  return true;
}

PackedRows* XlsxFaults::packedRows(const char* member) {
  std::lock_guard lock(mutex_);
  for (const std::unique_ptr<PackedRows>& rows : packed_) {
    if (rows->member == member) return rows.get();
  }
  return nullptr;
}

void XlsxFaults::noteRestarts(const std::string& member, std::vector<ZipRestart> places) {
  std::lock_guard lock(mutex_);
  restarts_.emplace_back(member, std::move(places));
}

std::vector<ZipRestart> XlsxFaults::restartsOf(const std::string& member) {
  std::lock_guard lock(mutex_);
  for (const auto& [name, places] : restarts_) {
    if (name == member) return places;
  }
  return {};
}

XlsxCallScope::XlsxCallScope(XlsxFaults& faults) : previous_(t_faults) { t_faults = &faults; }
XlsxCallScope::~XlsxCallScope() { t_faults = previous_; }

XlsxExactNumbers::XlsxExactNumbers() : previous_(t_exactNumbers) { t_exactNumbers = true; }
XlsxExactNumbers::~XlsxExactNumbers() { t_exactNumbers = previous_; }

XlsxCall::XlsxCall(XlsxFaults& faults) : scope_(faults) {
  const locale_t base = duplocale(uselocale(static_cast<locale_t>(0)));
  if (base == static_cast<locale_t>(0)) throw std::bad_alloc();
  numbers_ = newlocale(LC_NUMERIC_MASK, "C", base);
  if (numbers_ == static_cast<locale_t>(0)) {
    freelocale(base);
    throw std::bad_alloc();
  }
  previous_ = uselocale(numbers_);
}

XlsxCall::~XlsxCall() {
  uselocale(previous_);
  freelocale(numbers_);
}

}  // namespace polvec::batch

using polvec::batch::CheckedFile;
using polvec::batch::t_exactNumbers;
using polvec::batch::t_faults;

// The library's temporary files (a sheet's rows, each part as it is assembled).
extern "C" FILE* lxw_tmpfile(char* tmpdir) {
  using Make = FILE* (*)(char*);
  static const auto next = reinterpret_cast<Make>(dlsym(RTLD_NEXT, "lxw_tmpfile"));
  if (next == nullptr) return nullptr;
  FILE* original = next(tmpdir);
  if (original == nullptr || t_faults == nullptr) return original;
  auto* file = new (std::nothrow) CheckedFile{original, fileno(original), t_faults};
  if (file == nullptr) return original;
  const cookie_io_functions_t functions{polvec::batch::ReadChecked, polvec::batch::WriteChecked,
                                        polvec::batch::SeekChecked, polvec::batch::CloseChecked};
  FILE* checked = fopencookie(file, "w+", functions);
  if (checked == nullptr) {
    delete file;
    return original;
  }
  file->stream = checked;
  file->faults->opened(checked, file);
  return checked;
}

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
