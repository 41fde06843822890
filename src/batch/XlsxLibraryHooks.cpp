/*
 * Puts a recording stream between libxlsxwriter and its temporary files. The lxw_tmpfile defined
 * here wraps the library's own file in a cookie stream, whose callbacks go straight to the
 * descriptor or, once packRowsAsWritten has claimed the file, to a PackedRows that deflates the
 * rows as they come. XlsxFaults keeps the open streams, the packed rows and the restart places
 * under one mutex. XlsxCall must be alive around library calls, since a temporary file made
 * outside a scope is passed on unwrapped.
 */
#include "batch/XlsxLibraryHooks.h"

#include "batch/XlsxRowPacking.h"

#include <dlfcn.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

namespace polvec::batch {
namespace {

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
    // A plain position query, as ftell makes. The answer counts raw bytes taken, not deflated
    // ones: after 300 bytes of XML it is 300, however few reached the file.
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
  // Taken off the open list before the delete below, so closeLeftFiles cannot close this stream a
  // second time.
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
    // The list is emptied under the lock but closed outside it: each fclose runs CloseChecked,
    // which calls closed(), and that takes the same non-recursive mutex.
    left.swap(open_);
  }
  for (const auto& entry : left) std::fclose(entry.first);
  // Every stream is closed now: the packed rows' files can go.
  std::lock_guard lock(mutex_);
  // The lock is declared after `packed`, so it is released first; the rows are then destroyed,
  // draining and closing files, without the mutex held.
  packed.swap(packed_);
}

bool XlsxFaults::packRowsAsWritten(FILE* rows, const std::string& member) {
  std::lock_guard lock(mutex_);
  const auto entry = std::find_if(open_.begin(), open_.end(), [&](const auto& e) { return e.first == rows; });
  if (entry == open_.end() || entry->second->packed != nullptr) return false;
  std::unique_ptr<PackedRows> packed;
  try {
    // One packer, with its threads, is started for the first packed sheet and shared by later
    // ones.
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

// The pointer stays owned by `packed_` and is valid until closeLeftFiles runs.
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

XlsxCall::XlsxCall(XlsxFaults& faults) : scope_(faults) {
  const locale_t base = duplocale(uselocale(static_cast<locale_t>(0)));
  if (base == static_cast<locale_t>(0)) throw std::bad_alloc();
  // On success newlocale takes over `base`, so only `numbers_` is freed later; on failure `base`
  // is still ours to free.
  numbers_ = newlocale(LC_NUMERIC_MASK, "C", base);
  if (numbers_ == static_cast<locale_t>(0)) {
    freelocale(base);
    throw std::bad_alloc();
  }
  previous_ = uselocale(numbers_);
}

XlsxCall::~XlsxCall() {
  // The thread must leave `numbers_` before it is freed.
  uselocale(previous_);
  freelocale(numbers_);
}

}  // namespace polvec::batch

using polvec::batch::CheckedFile;
using polvec::batch::CurrentXlsxFaults;

// The library's temporary files (a sheet's rows, each part as it is assembled).
extern "C" FILE* lxw_tmpfile(char* tmpdir) {
  using Make = FILE* (*)(char*);
  // RTLD_NEXT skips this definition and finds the library's; a plain lookup by name could come
  // back here and recurse.
  static const auto next = reinterpret_cast<Make>(dlsym(RTLD_NEXT, "lxw_tmpfile"));
  if (next == nullptr) return nullptr;
  FILE* original = next(tmpdir);
  polvec::batch::XlsxFaults* const faults = CurrentXlsxFaults();
  if (original == nullptr || faults == nullptr) return original;
  // No exception may pass through the library's C frames; without memory the library gets its
  // plain file, with writes unrecorded.
  auto* file = new (std::nothrow) CheckedFile{original, fileno(original), faults};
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
