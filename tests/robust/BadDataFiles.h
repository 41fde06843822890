#pragma once
// Data files that a subject's result should never be, each with what the Open
// command must make of it. The command-line test runs them through polvec-cli;
// a window test can open the same files and hold its report to the same rows.

#include <QTest>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace polvec::testing {

struct BadDataFile {
  std::string name;
  // Writes the file (the large ones are streamed, not held in memory).
  std::function<void(const std::filesystem::path&)> make;

  // A read that must fail: words of the reason; the other fields then do not apply.
  std::optional<std::string> failure;
  // The report's first line after markup, whole or its start.
  std::optional<std::string> header;
  std::optional<std::string> headerStart;
  // Report lines that must (or must not) be there.
  std::vector<std::string> reportHolds;
  std::vector<std::string> reportLacks;
  // The distance file's name in Results, when it can be told in advance.
  std::optional<std::string> distanceFile;
  // The warning that the file does not look like a subject's result: words of
  // it, or the whole sentence; none for a file that looks sound.
  std::optional<std::string> warning;
};

std::vector<BadDataFile> BadDataFiles();

// The rows of a data-driven test over BadDataFiles(): column "row", the index
// of the entry, one row named after each.
inline void AddBadDataFileRows() {
  QTest::addColumn<int>("row");
  const std::vector<BadDataFile> files = BadDataFiles();
  for (size_t i = 0; i < files.size(); ++i) QTest::newRow(files[i].name.c_str()) << static_cast<int>(i);
}

// A sound data file of subject "P-17"; returns its distance file's name.
std::string WriteGoodDataFile(const std::filesystem::path& path);
// The text description of the same subject that `polvec-cli write-cry` takes.
std::string GoodSubjectDescription();

// The last line of every complete report: the analysis ran to its end.
// The end of every warning about a doubtful data file.
inline constexpr const char* kWarningEnd = "; is this a Polvec data file, and is the key right?";

inline constexpr const char* kLastReportLine = "  D[<1.0] < 41 (8%) - за случайный выбор";

}  // namespace polvec::testing
