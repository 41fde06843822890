#pragma once
// What polvec-cli tells the user: every line on standard error starts with the
// tool's name ("polvec-cli: ..."), and everything meant for standard output is
// written through one function that notices a full disk or a closed pipe, so
// that an output lost is never an exit code 0.

#include <QString>
#include <string>
#include <string_view>

namespace polvec::cli {

// "polvec-cli: message" (or "polvec-cli COMMAND: message") on standard error.
void Say(const QString& message, std::string_view command = {});
void Say(std::string_view message, std::string_view command = {});
// Says the message; returns 1, the exit code of a file or input error.
int Fail(const QString& message);
int Fail(std::string_view message);
// Says the message; returns 2, the exit code of a mistake on the command line.
int UsageFail(const QString& message, std::string_view command = {});

// Writes `text` to standard output and flushes it; 0, or 1 after the reason.
int WriteStandardOutput(std::string_view text);
// Closes standard output at the end of a command that succeeded (`code` 0): a
// write the system reports only then (a full disk, a file system on the
// network) is a failure too. Returns `code`, or 1 after the reason.
int CloseStandardOutput(int code);

}  // namespace polvec::cli
