#pragma once
// The command-line tool's commands. Each returns the process exit code:
// 0 done, 1 a file or input error (one line on standard error), 2 bad usage.

#include "cli/CliOptions.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cli/CliOutput.h"
#include "model/CommandFailure.h"
#include "model/Subject.h"

namespace polvec::cli {

// polvec.ini of the program folder (see ProgramFolders.h).
std::filesystem::path ProgramSettingsFile();
// The key of --key, else of polvec.ini beside the program, else the default.
// Throws InputError for a malformed key.
std::string DataFileKey(const Arguments& args);
// The text to --output (atomically) or to standard output; 0, or 1 after the reason.
int EmitText(const Arguments& args, const std::string& text);
// One line naming the file and what was seen, when the subject does not look
// like a subject's result (said after the command's output, which is still written).
void WarnIfDoubtful(const std::string& path, const SubjectInfo& subject, const RatingMatrix& ratings);

// False, after a line naming both, when one of the `outputs` options names the
// input file (by any name or link): writing it would replace the input.
bool OutputsSpareTheInput(const std::string& input, std::initializer_list<const char*> outputs, const Arguments& args);
// False, after a line naming both, when two of the `outputs` options (or one of
// them and `distanceFile`) would write one file: the one written first would be
// lost. A device or a FIFO may take several; standard output (also the report's
// when --output is not given) takes one.
bool OutputsAreDistinct(std::initializer_list<const char*> outputs, const Arguments& args,
                        const std::optional<std::filesystem::path>& distanceFile = std::nullopt);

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
int RunInviteCommand(const Arguments& args);
int RunImportCommand(const Arguments& args);
int RunInvitationsCommand(const Arguments& args);

}  // namespace polvec::cli
