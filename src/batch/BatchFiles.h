#pragma once
// How the batch writes its thousands of per-subject files: through
// WriteFileAtomically like every file, each complete under its name or not at
// all; but where a single file is flushed to the disk before the rename, the
// batch flushes the output folder's file system once at the end: a flush per
// file would make the batch wait on the disk for most of its time.

#include <filesystem>
#include <string_view>

#include "model/AtomicFile.h"

namespace polvec::batch {

// How every per-subject file is written, also by the front's hooks that draw.
inline constexpr WriteOptions kBatchFileWrite{.flush = false};

// Throws FileError naming the file and the system's reason; a failed write
// leaves any earlier file of that name intact and no temporary file behind.
void WriteBatchFile(const std::filesystem::path& path, std::string_view bytes);
// Flushes everything written into `folder` to the disk. Throws FileError.
void FlushBatchFolder(const std::filesystem::path& folder);

}  // namespace polvec::batch
