#pragma once
// A chart as a file in any of the picture formats: GIF and PNG as pixels, SVG
// and PDF as vector drawings whose text stays text. One painting callback draws
// the picture for every format, so all of them show the same thing.

#include <QPainter>
#include <QSize>
#include <filesystem>
#include <functional>

#include "chart/ChartFileFormat.h"
#include "model/AtomicFile.h"

namespace polvec {

// Paints the picture over the rectangle (0, 0, size) in logical pixels.
using ChartPainter = std::function<void(QPainter& painter, const QSize& size)>;

// Writes the picture of `size` logical pixels, atomically. PNG is drawn at
// `scale` device pixels per logical one (1, 2 or 3 for print); GIF always at 1.
// SVG and PDF measure one logical pixel as 1/96 inch, a PDF page is the picture's
// size. `options` as for WriteFileAtomically. Throws FileError.
void WriteChartFile(const std::filesystem::path& path, ChartFileFormat format, const QSize& size,
                    const ChartPainter& paint, int scale = 1, const WriteOptions& options = {});

}  // namespace polvec
