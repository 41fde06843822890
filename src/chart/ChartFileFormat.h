#pragma once
// The picture formats a chart is saved in, without any Qt header, so that the
// command-line options can name them.

#include <optional>
#include <string_view>

namespace polvec {

enum class ChartFileFormat { Gif, Png, Svg, Pdf };

// "gif", "png", "svg" or "pdf"; nothing for any other name.
inline std::optional<ChartFileFormat> ChartFileFormatNamed(std::string_view name) {
  if (name == "gif") return ChartFileFormat::Gif;
  if (name == "png") return ChartFileFormat::Png;
  if (name == "svg") return ChartFileFormat::Svg;
  if (name == "pdf") return ChartFileFormat::Pdf;
  return std::nullopt;
}

// The file name suffix with its dot: ".gif", ".png", ".svg", ".pdf".
inline const char* ChartFileSuffix(ChartFileFormat format) {
  switch (format) {
    case ChartFileFormat::Png: return ".png";
    case ChartFileFormat::Svg: return ".svg";
    case ChartFileFormat::Pdf: return ".pdf";
    case ChartFileFormat::Gif: break;
  }
  return ".gif";
}

}  // namespace polvec
