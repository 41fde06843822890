#pragma once
// The command-line tool's commands. Each returns the process exit code:
// 0 done, 1 a file or input error (one line on standard error), 2 bad usage.

#include <map>
#include <string>
#include <vector>

namespace polvec::cli {

struct Arguments {
  std::vector<std::string> positional;
  std::map<std::string, std::string> options;  // "--key" -> "quibog"
  bool has(const std::string& name) const { return options.count(name) != 0; }
  std::string value(const std::string& name, const std::string& fallback = {}) const {
    auto it = options.find(name);
    return it == options.end() ? fallback : it->second;
  }
};

// Fills `out`; returns an error text for a malformed command line.
std::string ParseArguments(int argc, char** argv, int first, Arguments& out);

int RunAnalyzeCommand(const Arguments& args);
int RunRandomCommand(const Arguments& args);
int RunWriteCryCommand(const Arguments& args);

}  // namespace polvec::cli
