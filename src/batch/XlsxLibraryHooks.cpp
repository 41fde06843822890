#include "batch/XlsxLibraryHooks.h"

#include <dlfcn.h>
#include <unistd.h>
#include <xlsxwriter.h>
#include <xlsxwriter/packager.h>
#include <zlib.h>

#include <cerrno>
#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

namespace polvec::batch {
namespace {

thread_local XlsxFaults* t_faults = nullptr;
thread_local bool t_exactNumbers = false;

// The library's number cells, plain and with a format.
constexpr char kNumberCell[] = "<c r=\"%s\"><v>%.16G</v></c>";
constexpr char kStyledNumberCell[] = "<c r=\"%s\" s=\"%d\"><v>%.16G</v></c>";

// A temporary file of the library, behind a stream whose writes are checked.
struct CheckedFile {
  FILE* original;  // the library's own stream, never used but to close the file
  int fd;
  XlsxFaults* faults;
  FILE* stream = nullptr;  // the checked stream the library gets
};

ssize_t ReadChecked(void* cookie, char* buffer, size_t size) {
  auto* file = static_cast<CheckedFile*>(cookie);
  for (;;) {
    const ssize_t n = ::read(file->fd, buffer, size);
    if (n >= 0 || errno != EINTR) return n;
  }
}

// Returns the bytes written; a shortfall is an error to the stream, and the
// first one is recorded.
ssize_t WriteChecked(void* cookie, const char* buffer, size_t size) {
  auto* file = static_cast<CheckedFile*>(cookie);
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(file->fd, buffer + done, size - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      file->faults->noteWriteError(n < 0 ? errno : ENOSPC);
      break;
    }
  }
  return static_cast<ssize_t>(done);
}

int SeekChecked(void* cookie, off64_t* offset, int whence) {
  auto* file = static_cast<CheckedFile*>(cookie);
  const off64_t at = ::lseek64(file->fd, *offset, whence);
  if (at < 0) return -1;
  *offset = at;
  return 0;
}

int CloseChecked(void* cookie) {
  auto* file = static_cast<CheckedFile*>(cookie);
  file->faults->closed(file->stream);
  const int result = std::fclose(file->original);
  delete file;
  return result;
}

}  // namespace

void XlsxFaults::opened(FILE* file) {
  std::lock_guard lock(mutex_);
  open_.push_back(file);
}

void XlsxFaults::closed(FILE* file) {
  std::lock_guard lock(mutex_);
  std::erase(open_, file);
}

void XlsxFaults::closeLeftFiles() {
  std::vector<FILE*> left;
  {
    std::lock_guard lock(mutex_);
    left.swap(open_);
  }
  for (FILE* file : left) std::fclose(file);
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
  file->faults->opened(checked);
  return checked;
}

extern "C" int __vfprintf_chk(FILE* stream, int flag, const char* format, va_list args);

// The library's messages: an "[ERROR]" line printed during a call under a scope
// is counted and kept from standard error; anything else is printed as it was.
// The library is built with the C library's checked printf, which this is.
extern "C" int __fprintf_chk(FILE* stream, int flag, const char* format, ...) {
  va_list args;
  va_start(args, format);
  int result;
  const bool styled = t_exactNumbers && std::strcmp(format, polvec::batch::kStyledNumberCell) == 0;
  if (styled || (t_exactNumbers && std::strcmp(format, polvec::batch::kNumberCell) == 0)) {
    const char* reference = va_arg(args, const char*);
    const int style = styled ? va_arg(args, int) : 0;
    const double number = va_arg(args, double);
    char digits[32];
    *std::to_chars(digits, digits + sizeof digits - 1, number).ptr = '\0';
    result = styled ? std::fprintf(stream, "<c r=\"%s\" s=\"%d\"><v>%s</v></c>", reference, style, digits)
                    : std::fprintf(stream, "<c r=\"%s\"><v>%s</v></c>", reference, digits);
  } else if (t_faults != nullptr && stream == stderr && std::strncmp(format, "[ERROR]", 7) == 0) {
    t_faults->notePrintedError();
    va_list copy;
    va_copy(copy, args);
    result = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
  } else {
    result = __vfprintf_chk(stream, flag, format, args);
  }
  va_end(args);
  return result;
}

// The library zips every part of the workbook with zlib's default level, and at
// 30 KB of sheet XML a subject that compression was most of the workbook's
// cost: closing it took about 0.45 ms a subject, at zlib's fastest level 0.15 ms,
// for a file about 30 % larger. The library has no option for it, so the one
// minizip call that opens a zip member with that level is passed on with the
// fastest level; everything else goes through unchanged. The workbook stays a
// zip file any reader opens; the tests check that its members are marked as
// packed with the fastest level, so a library that stops calling through here
// is noticed.
extern "C" int zipOpenNewFileInZip4_64(zipFile file, const char* filename, const zip_fileinfo* zipfi,
                                       const void* extrafield_local, uInt size_extrafield_local,
                                       const void* extrafield_global, uInt size_extrafield_global, const char* comment,
                                       int method, int level, int raw, int windowBits, int memLevel, int strategy,
                                       const char* password, uLong crcForCrypting, uLong versionMadeBy, uLong flagBase,
                                       int zip64) {
  using Open = decltype(&zipOpenNewFileInZip4_64);
  static const auto next = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "zipOpenNewFileInZip4_64"));
  if (next == nullptr) return ZIP_INTERNALERROR;
  if (method == Z_DEFLATED && level == Z_DEFAULT_COMPRESSION) level = Z_BEST_SPEED;
  return next(file, filename, zipfi, extrafield_local, size_extrafield_local, extrafield_global, size_extrafield_global,
              comment, method, level, raw, windowBits, memLevel, strategy, password, crcForCrypting, versionMadeBy,
              flagBase, zip64);
}
