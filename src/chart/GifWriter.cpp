// Placeholder until the GIF encoder lands.
#include "GifWriter.h"

#include "FileError.h"

namespace polvec {

void WriteGifFile(const std::filesystem::path& path, const QImage&) {
  throw FileError(path.string(), "GIF writing is not available in this build");
}

}  // namespace polvec
