#pragma once
// The command-line tool's commands. Each returns the process exit code:
// 0 done, 1 a file or input error (one line on standard error), 2 bad usage.

#include <map>
#include <string>
#include <vector>

#include "CommandFailure.h"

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

// Fills `out`; returns an error text for a malformed command line. `flags` names
// options that take no value in this command although they do in others.
std::string ParseArguments(int argc, char** argv, int first, Arguments& out, const std::vector<std::string>& flags = {});

// "polvec-cli: message" on standard error; returns 1.
int Fail(const std::string& message);
// The key of --key, else of polvec.ini beside the program, else the default.
// Throws InputError for a malformed key.
std::string DataFileKey(const Arguments& args);
// The text to --output (atomically) or to standard output; 0, or 1 after the reason.
int EmitText(const Arguments& args, const std::string& text);

// Runs a command body, turning file and input errors into one line on stderr.
template <typename Body>
int Guarded(Body body) {
  int code = 1;
  if (const auto failure = CatchCommandFailure([&] { code = body(); })) return Fail(failure->message());
  return code;
}

int RunAnalyzeCommand(const Arguments& args);
int RunRandomCommand(const Arguments& args);
int RunWriteCryCommand(const Arguments& args);

}  // namespace polvec::cli
