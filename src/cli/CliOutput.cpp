#include "cli/CliOutput.h"

#include <QCoreApplication>
#include <cerrno>
#include <cstdio>
#include <iostream>

#include "generated/ProgramInfo.h"
#include "model/SystemError.h"

namespace polvec::cli {
namespace {

// Set once anything was handed to standard output: closing an output that was
// closed from the start (">&-") is no failure when nothing was meant for it.
bool wroteStandardOutput = false;

int StandardOutputFailed(int error) {
  const QString reason = error != 0 ? QString::fromStdString(SystemErrorText(error))
                                    : QCoreApplication::translate("polvec-cli", "write failed");
  return Fail(QCoreApplication::translate("polvec-cli", "standard output: %1").arg(reason));
}

}  // namespace

void Say(std::string_view message, std::string_view command) {
  std::cerr << kCliName;
  if (!command.empty()) std::cerr << ' ' << command;
  std::cerr << ": " << message << '\n';
}

void Say(const QString& message, std::string_view command) { Say(message.toStdString(), command); }

int Fail(std::string_view message) {
  Say(message);
  return 1;
}

int Fail(const QString& message) { return Fail(message.toStdString()); }

int UsageFail(const QString& message, std::string_view command) {
  Say(message, command);
  return 2;
}

int WriteStandardOutput(std::string_view text) {
  wroteStandardOutput = true;
  // A large text bypasses the stream's buffer, so a failed write shows only in
  // fwrite's count: fflush of the then empty buffer succeeds.
  errno = 0;
  const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
  if (!written || std::fflush(stdout) != 0) return StandardOutputFailed(errno);
  return 0;
}

int CloseStandardOutput(int code) {
  errno = 0;
  const bool closed = std::fclose(stdout) == 0;
  if (code != 0 || closed || (errno == EBADF && !wroteStandardOutput)) return code;
  return StandardOutputFailed(errno);
}

}  // namespace polvec::cli
