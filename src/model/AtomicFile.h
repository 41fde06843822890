#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace polvec {

struct WriteOptions {
  // The name was given by the user (--output, --gif, a Save dialog) rather than
  // built by the program inside its folders: "-" then means standard output, and
  // an existing character device, FIFO or socket (also through a link, as
  // /dev/null or /dev/stdout) is written directly, as the user asked. A block
  // device is refused: a report written over a disk would destroy a file system.
  bool userNamed = false;
  // Flush the file to the disk before it takes the name. A batch writes
  // thousands of files and flushes their folder once at the end instead; such
  // a file, when its name is free, is written unnamed in the folder and takes
  // the name in one step once complete (see WriteFileAtomically).
  bool flush = true;
};

// Every name a user gives as an output (a command-line option, a Save dialog):
// all of them follow the one rule above.
inline constexpr WriteOptions kUserNamedOutput{.userNamed = true};

// True when a user-named `path` is written in place rather than replaced: "-",
// one of this process's descriptors, or an existing file (links followed) that is
// not a regular file.
bool IsWrittenInPlace(const std::filesystem::path& path);

// Writes the bytes to a new temporary file beside `path` (created exclusively,
// never through a link) and renames it over `path`: a failure part way leaves any
// earlier file of that name intact and no partial file behind, and a link at
// `path` is replaced by the new file, its target never opened. An earlier
// regular file's permissions carry over; a new file gets what the umask gives.
// The temporary is named as TemporaryNamePrefix says. Unflushed, a program-named
// file whose name is free goes to an unnamed file of the folder instead, linked
// under the name once complete (one change of the folder, not two). Throws
// FileError naming the file and the system's reason.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, const WriteOptions& options = {});

// The same for a file written piece by piece, or by a library that opens the file
// by its name: the bytes go to a private temporary file beside the target (only
// its owner may open it until commit), and commit() flushes it to the disk and
// renames it over the target (or, for a user-named device, FIFO or standard
// output, copies it there). Destroyed without commit, the temporary is removed
// and any earlier file of the target's name stays as it was. The permissions
// are WriteFileAtomically's. Throws FileError naming the target.
class AtomicOutputFile {
 public:
  explicit AtomicOutputFile(std::filesystem::path target, const WriteOptions& options = {});
  ~AtomicOutputFile();
  AtomicOutputFile(const AtomicOutputFile&) = delete;
  AtomicOutputFile& operator=(const AtomicOutputFile&) = delete;

  void write(std::string_view bytes);
  // For a writer that opens the file itself; it must write the whole file there
  // (truncating it) before commit().
  const std::filesystem::path& temporaryPath() const { return temporary_; }
  const std::filesystem::path& target() const { return target_; }
  void commit();

 private:
  [[noreturn]] void fail(int error);

  std::filesystem::path target_;
  std::filesystem::path temporary_;
  WriteOptions options_;
  int fd_ = -1;
};

}  // namespace polvec
