#include "chart/GifWriter.h"

#include <gif_lib.h>
#include <QCoreApplication>

#include <QHash>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "model/AtomicFile.h"
#include "model/FileError.h"

namespace polvec {
namespace {

int AppendToBuffer(GifFileType* gif, const GifByteType* bytes, int length) {
  auto* buffer = static_cast<std::string*>(gif->UserData);
  buffer->append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length));
  return length;
}

struct ColorMapDeleter {
  void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

int PaddedPaletteSize(int colors) {
  int size = 2;  // a GIF palette has at least one bit per pixel
  while (size < colors) size *= 2;
  return size;
}

// Written to memory, the encoder can only run out of it; anything else is named
// with the library's own (English) words inside our sentence.
std::string GifErrorText(int code) {
  if (code == E_GIF_ERR_NOT_ENOUGH_MEM) {
    return QCoreApplication::translate("GifWriter", "out of memory for the GIF picture").toStdString();
  }
  const char* text = GifErrorString(code);
  return QCoreApplication::translate("GifWriter", "the GIF encoder failed: %1")
      .arg(text ? QString::fromUtf8(text) : QString::number(code))
      .toStdString();
}

// The GIF bytes of an 8-bit picture with its own palette.
std::string EncodeIndexed(const std::filesystem::path& path, const QImage& indexed) {
  const QList<QRgb> table = indexed.colorTable();
  std::vector<GifColorType> colors(static_cast<size_t>(PaddedPaletteSize(static_cast<int>(table.size()))));
  for (qsizetype i = 0; i < table.size(); ++i) {
    colors[static_cast<size_t>(i)] = {static_cast<GifByteType>(qRed(table[i])),
                                      static_cast<GifByteType>(qGreen(table[i])),
                                      static_cast<GifByteType>(qBlue(table[i]))};
  }
  std::unique_ptr<ColorMapObject, ColorMapDeleter> palette(
      GifMakeMapObject(static_cast<int>(colors.size()), colors.data()));
  if (!palette)
    throw FileError(path.string(),
                    QCoreApplication::translate("GifWriter", "out of memory for the GIF palette").toStdString());

  std::string bytes;
  int error = 0;
  GifFileType* gif = EGifOpen(&bytes, AppendToBuffer, &error);
  if (!gif) throw FileError(path.string(), GifErrorText(error));
  const int width = indexed.width();
  const int height = indexed.height();
  bool written = EGifPutScreenDesc(gif, width, height, palette->BitsPerPixel, 0, palette.get()) == GIF_OK &&
                 EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_OK;
  std::vector<GifPixelType> row(static_cast<size_t>(width));
  for (int y = 0; written && y < height; ++y) {
    const uchar* line = indexed.constScanLine(y);
    row.assign(line, line + width);
    written = EGifPutLine(gif, row.data(), width) == GIF_OK;
  }
  if (!written) error = gif->Error;
  int closeError = 0;
  // Closing writes the trailer and frees the encoder, whether or not the rows went in.
  if (EGifCloseFile(gif, &closeError) != GIF_OK && written) {
    written = false;
    error = closeError;
  }
  if (!written) throw FileError(path.string(), GifErrorText(error));
  return bytes;
}

// The 256 colours that cover most pixels. Smoothed text brings hundreds of
// rare shades; Qt's own fallback for more than 256 colours is a fixed colour
// cube, which would shift the points' green and the title's maroon.
QList<QRgb> MostFrequentColors(const QImage& rgb) {
  QHash<QRgb, qint64> counts;
  for (int y = 0; y < rgb.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    for (int x = 0; x < rgb.width(); ++x) ++counts[line[x]];
  }
  std::vector<std::pair<qint64, QRgb>> byCount;
  byCount.reserve(static_cast<size_t>(counts.size()));
  for (auto it = counts.cbegin(); it != counts.cend(); ++it) byCount.emplace_back(it.value(), it.key());
  const size_t keep = std::min<size_t>(byCount.size(), 256);
  // Ties by colour value, so that the same picture always gives the same file.
  std::partial_sort(
      byCount.begin(), byCount.begin() + static_cast<std::ptrdiff_t>(keep), byCount.end(),
      [](const auto& a, const auto& b) { return a.first != b.first ? a.first > b.first : a.second < b.second; });
  QList<QRgb> palette;
  for (size_t i = 0; i < keep; ++i) palette.push_back(byCount[i].second);
  return palette;
}

}  // namespace

void WriteGifFile(const std::filesystem::path& path, const QImage& picture, const WriteOptions& options) {
  if (picture.isNull())
    throw FileError(path.string(), QCoreApplication::translate("GifWriter", "the picture is empty").toStdString());
  // Opaque pixels first: with an alpha channel Qt would always quantise.
  const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
  const QList<QRgb> palette = MostFrequentColors(rgb);
  // The chart's flat colours are its most frequent ones, so they stay exact;
  // without dithering every other shade goes to its nearest palette colour.
  const Qt::ImageConversionFlags flags = Qt::ThresholdDither | Qt::AvoidDither;
  const QImage indexed = palette.size() < 256 ? rgb.convertToFormat(QImage::Format_Indexed8, flags)
                                              : rgb.convertToFormat(QImage::Format_Indexed8, palette, flags);
  if (indexed.isNull() || indexed.colorCount() == 0 || indexed.colorCount() > 256) {
    throw FileError(
        path.string(),
        QCoreApplication::translate("GifWriter", "the picture cannot be reduced to 256 colours").toStdString());
  }
  WriteFileAtomically(path, EncodeIndexed(path, indexed), options);
}

}  // namespace polvec
