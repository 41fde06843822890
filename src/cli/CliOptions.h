#pragma once
// The command line of polvec-cli: every command declares its options in one
// table (CliOptions.cpp), and one parser holds every command to it. An unknown
// option, a missing value or an option given twice is refused, with exit code 2,
// before anything is read or written; "--name=value" is the same as
// "--name value"; "--" ends the options. -h and --help are every command's.

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace polvec::cli {

struct OptionSpec {
  std::string_view name;  // "--key"
  bool takesValue = true;
  // False for an earlier spelling that scripts may still use but the usage does not teach.
  bool listed = true;
};

struct CommandSpec {
  std::string_view name;  // "analyze"
  // The command's usage line, from "polvec-cli"; it names every listed option,
  // and the synopsis of --help is these lines in turn.
  std::string_view usage;
  std::vector<OptionSpec> options;
  size_t maxPositional = 0;  // data files, folders
  // Said when more are given, e.g. "analyze takes one data file".
  std::string_view positionalRule = {};
};

struct Arguments {
  std::vector<std::string> positional;
  std::map<std::string, std::string> options;  // "--key" -> "quibog"; a flag maps to ""
  bool has(const std::string& name) const { return options.count(name) != 0; }
  std::string value(const std::string& name, const std::string& fallback = {}) const {
    auto it = options.find(name);
    return it == options.end() ? fallback : it->second;
  }
};

// Every command, in the order the usage text lists them.
const std::vector<CommandSpec>& CliCommandSpecs();
const CommandSpec* FindCommandSpec(std::string_view name);
// The usage lines of every command, each indented and ended with a line break.
std::string Synopsis();

// The report formats of --format; each command takes some of them.
enum class ReportFormat { Text, Marked, Rtf, Html, Pdf, Json };
std::optional<ReportFormat> ReportFormatNamed(std::string_view name);

// Fills `out` from argv[first..]; returns the reason for a malformed command line
// (empty when it is sound).
std::string ParseArguments(int argc, char** argv, int first, const CommandSpec& command, Arguments& out);

}  // namespace polvec::cli
