#pragma once
// The factor chart of polvec-cli: `--chart 12|13|23 --gif FILE.gif` draws the
// window's chart off-screen, so that charts can be made in batch without a display.

#include <QCoreApplication>
#include <memory>
#include <string>

#include "CliCommands.h"
#include "DataCommands.h"

namespace polvec::cli {

// Text needs a GUI application; with --chart or --gif on the command line this
// is one on the off-screen platform (the tool never opens a window), otherwise
// a plain core application.
std::unique_ptr<QCoreApplication> CreateApplication(int& argc, char** argv);

// The factor pair that --chart asks for (1, 2 or 3), 0 when no chart is asked
// for. Returns -1 after printing the reason for a malformed pair of options.
int ChartPairOfArguments(const Arguments& args);

// Draws the chart of `pair` at the window's design size, concept list hidden,
// and writes it as a GIF picture. Throws FileError.
void ExportChart(int pair, const SubjectAnalysis& analysis, const std::string& gifPath);

}  // namespace polvec::cli
