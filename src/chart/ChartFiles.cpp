/*
 * Turns one painting callback into the bytes of a picture file and passes them on to be written.
 * GIF and PNG start from an image painted by PaintedImage; SVG and PDF run the same callback on a
 * vector device that writes to memory. Except for GIF, which goes to its own writer, the bytes
 * pass through WriteBytes, where an empty array stands for a failed drawing.
 */
#include "chart/ChartFiles.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QPageSize>
#include <QPdfWriter>
#include <QSvgGenerator>

#include "chart/GifWriter.h"
#include "generated/ProgramInfo.h"
#include "model/AtomicFile.h"
#include "model/FileError.h"

namespace polvec {
namespace {

constexpr int kVectorResolution = 96;  // logical pixels per inch of a vector picture

// The device pixel ratio lets `paint` go on working in logical pixels: at `scale` 2 a 1024 x 651
// chart fills 2048 x 1302 device pixels. The fill is needed because a new QImage has undefined
// contents.
QImage PaintedImage(const QSize& size, const ChartPainter& paint, int scale) {
  QImage image(size * scale, QImage::Format_RGB32);
  image.setDevicePixelRatio(scale);
  image.fill(Qt::white);
  QPainter painter(&image);
  paint(painter, size);
  painter.end();
  return image;
}

QByteArray SvgBytes(const QSize& size, const ChartPainter& paint) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator generator;
  generator.setOutputDevice(&buffer);
  generator.setSize(size);
  generator.setViewBox(QRect(QPoint(0, 0), size));
  generator.setResolution(kVectorResolution);
  generator.setTitle(QString::fromLatin1(polvec::kProgramName));
  QPainter painter;
  if (!painter.begin(&generator)) return {};
  paint(painter, size);
  painter.end();
  return bytes;
}

QByteArray PdfBytes(const QSize& size, const ChartPainter& paint) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  {
    // The inner block ends the writer before the bytes are returned, so that the document in the
    // buffer is complete.
    QPdfWriter writer(&buffer);
    writer.setResolution(kVectorResolution);
    writer.setCreator(QString::fromLatin1(polvec::kProgramName));
    // A point is 1/72 inch: 1024 x 651 pixels become 768 x 488.25 points. ExactMatch keeps the
    // page from snapping to a standard size close to it.
    const QSizeF points(size.width() * 72.0 / kVectorResolution, size.height() * 72.0 / kVectorResolution);
    writer.setPageSize(QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter;
    if (!painter.begin(&writer)) return {};
    // The page may be a fraction of a pixel larger than the picture.
    painter.fillRect(QRect(QPoint(0, 0), QSize(writer.width() + 1, writer.height() + 1)), Qt::white);
    paint(painter, size);
    painter.end();
  }
  return bytes;
}

// Throws before the path is touched, so a failed drawing leaves a file already there as it was.
void WriteBytes(const std::filesystem::path& path, const QByteArray& bytes, const WriteOptions& options) {
  if (bytes.isEmpty())
    throw FileError(path.string(),
                    QCoreApplication::translate("ChartFiles", "the picture could not be drawn").toStdString());
  WriteFileAtomically(path, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())), options);
}

}  // namespace

void WriteChartFile(const std::filesystem::path& path, ChartFileFormat format, const QSize& size,
                    const ChartPainter& paint, int scale, const WriteOptions& options) {
  switch (format) {
    case ChartFileFormat::Gif: WriteGifFile(path, PaintedImage(size, paint, 1), options); return;
    case ChartFileFormat::Png: {
      QByteArray bytes;
      QBuffer buffer(&bytes);
      buffer.open(QIODevice::WriteOnly);
      QImage image = PaintedImage(size, paint, std::max(1, scale));
      // The file says the picture's print size: `scale` times the screen's 96 dots per inch.
      const int dotsPerMetre = static_cast<int>(std::lround(kVectorResolution * std::max(1, scale) / 0.0254));
      // At `scale` 2 this is 192 / 0.0254, rounded to 7559 dots per metre.
      image.setDotsPerMeterX(dotsPerMetre);
      image.setDotsPerMeterY(dotsPerMetre);
      if (!image.save(&buffer, "PNG")) bytes.clear();
      WriteBytes(path, bytes, options);
      return;
    }
    case ChartFileFormat::Svg: WriteBytes(path, SvgBytes(size, paint), options); return;
    case ChartFileFormat::Pdf: WriteBytes(path, PdfBytes(size, paint), options); return;
  }
}

}  // namespace polvec
