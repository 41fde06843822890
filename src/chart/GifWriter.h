#pragma once
#include <QImage>
#include <filesystem>

#include "model/AtomicFile.h"

namespace polvec {

// Writes the picture as a GIF file, atomically: a failed write leaves any earlier
// file of that name intact. Throws FileError naming the file and the reason.
void WriteGifFile(const std::filesystem::path& path, const QImage& picture, const WriteOptions& options = {});

}  // namespace polvec
