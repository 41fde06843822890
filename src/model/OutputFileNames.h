#pragma once
// The names of the files the program proposes and writes for a subject.

#include <string>
#include <string_view>

namespace polvec {

// The stem of every file name built from a subject's code. The code comes from
// a data file, so path separators, characters a file name cannot hold on the
// desktops our users share files with, and control characters become "_", and
// the stem is cut (on a character boundary) so that any suffix still fits the
// file system's name limit. A leading "." becomes "_" and an empty code "_", so
// that no result file is hidden. The file thus always lands in the folder meant.
std::string SafeFileStem(std::string_view code);

// The names of a subject's files for its stem: "<stem>.DNorm.Polvec.txt",
// "<stem> Polvec.rtf" (or another extension) and "<stem> F12.gif" (factor pair
// 1..3, or another extension).
std::string DistanceFileName(std::string_view stem);
std::string ReportFileName(std::string_view stem, std::string_view extension = ".rtf");
std::string ChartFileName(std::string_view stem, int pair, std::string_view extension = ".gif");
// "<stem> Overview.png": the overview page as a picture (or another extension).
std::string OverviewFileName(std::string_view stem, std::string_view extension);

}  // namespace polvec
