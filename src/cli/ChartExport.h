#pragma once
// The factor chart of polvec-cli: `--chart 12|13|23` with `--gif`, `--png`,
// `--svg` or `--pdf FILE` draws the window's chart off-screen, so that charts
// can be made in batch without a display.

#include <QCoreApplication>
#include <memory>
#include <string>

#include "analysis/DataCommands.h"
#include "chart/ChartFiles.h"
#include "chart/OverviewPage.h"
#include "cli/CliCommands.h"

namespace polvec::cli {

// Text needs a GUI application; when the command line asks for a chart or a
// PDF this is one on the off-screen platform (the tool never opens a window),
// otherwise a plain core application.
std::unique_ptr<QCoreApplication> CreateApplication(int& argc, char** argv);

// The chart request of analyze and random: the factor pair (1, 2 or 3, 0 when
// no chart is asked for) and the files to write.
struct ChartRequest {
  int pair = 0;
  bool overview = false;  // --chart overview: the overview page instead of a factor plane
  int scale = 1;          // PNG pixels per screen pixel
  std::string gif, png, svg, pdf;
  std::string json;  // the overview page's figures
};

// False after printing the reason for a malformed set of chart options.
bool ChartRequestOfArguments(const Arguments& args, ChartRequest& request);

// Draws the chart of the request at the window's design size, concept list
// hidden, into every file it names. Throws FileError.
void ExportCharts(const ChartRequest& request, const SubjectAnalysis& analysis);
// Writes the picture `paint` draws at the window's design size into every file
// the request names, each in its format. Throws FileError.
void WriteRequestedCharts(const ChartRequest& request, const ChartPainter& paint);

// The overview page of the analysed subject.
OverviewPage OverviewOf(const SubjectAnalysis& analysis);

}  // namespace polvec::cli
