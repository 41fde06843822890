#pragma once
#include <filesystem>
#include <string_view>

namespace polvec {

// Writes the bytes to a temporary file beside `path` and renames it over `path`:
// a failure part way leaves any earlier file of that name intact and no partial
// file behind. Throws FileError naming the file and the system's reason.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// The same for a file written piece by piece, or by a library that opens the file
// by its name: the bytes go to a private temporary file beside the target (only
// its owner may open it until commit), and commit() flushes it to the disk and
// renames it over the target. Destroyed without commit, the temporary is removed
// and any earlier file of the target's name stays as it was. Throws FileError
// naming the target.
class AtomicOutputFile {
 public:
  explicit AtomicOutputFile(std::filesystem::path target);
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
  int fd_ = -1;
};

}  // namespace polvec
