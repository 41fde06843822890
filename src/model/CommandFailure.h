#pragma once
// How a command's expected failures reach the user: every front (the window,
// the command-line tool, the batch) catches them here and only words them.

#include <new>
#include <optional>
#include <string>

#include "model/FileError.h"
#include "model/InputError.h"
#include "model/MessageText.h"
#include "model/SystemError.h"

namespace polvec {

struct CommandFailure {
  std::string Path;          // the file at fault; empty for bad input and for memory
  std::string Reason;        // the system's reason, or what is wrong with the input
  bool OutOfMemory = false;  // an allocation failed
  // "path: reason", or the reason alone.
  std::string message() const { return Path.empty() ? Reason : ShownFileName(Path) + ": " + Reason; }
};

// Runs `body`. A FileError, an InputError or a failed allocation ends it and
// comes back as the failure; any other exception passes on.
template <typename Body>
std::optional<CommandFailure> CatchCommandFailure(Body&& body) {
  try {
    body();
    return std::nullopt;
  } catch (const FileError& e) {
    return CommandFailure{e.path(), e.reason()};
  } catch (const InputError& e) {
    return CommandFailure{{}, e.what()};
  } catch (const std::bad_alloc&) {
    return CommandFailure{{}, OutOfMemoryText(), true};
  }
}

}  // namespace polvec
