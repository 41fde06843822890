#pragma once
// The picture formats a chart is saved in, without any Qt header, so that the
// command-line options and the group engine can name them.

#include <optional>
#include <string_view>

namespace polvec {

enum class ChartFileFormat { Gif, Png, Svg, Pdf };

// Every format with its file name suffix; the suffix without its dot is the
// format's name on the command line.
struct ChartFileFormatSuffix {
  ChartFileFormat format;
  std::string_view suffix;
};
inline constexpr ChartFileFormatSuffix kChartFileFormats[] = {{ChartFileFormat::Gif, ".gif"},
                                                              {ChartFileFormat::Png, ".png"},
                                                              {ChartFileFormat::Svg, ".svg"},
                                                              {ChartFileFormat::Pdf, ".pdf"}};

// The file name suffix with its dot: ".gif", ".png", ".svg", ".pdf".
constexpr std::string_view ChartFileSuffix(ChartFileFormat format) {
  for (const ChartFileFormatSuffix& entry : kChartFileFormats) {
    if (entry.format == format) return entry.suffix;
  }
  return kChartFileFormats[0].suffix;
}

// The format's name: "gif", "png", "svg" or "pdf".
constexpr std::string_view ChartFileFormatName(ChartFileFormat format) { return ChartFileSuffix(format).substr(1); }

// The format of a name ("gif", "png", "svg" or "pdf"); nothing for any other name.
constexpr std::optional<ChartFileFormat> ChartFileFormatNamed(std::string_view name) {
  for (const ChartFileFormatSuffix& entry : kChartFileFormats) {
    if (name == entry.suffix.substr(1)) return entry.format;
  }
  return std::nullopt;
}

}  // namespace polvec
