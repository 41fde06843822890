#pragma once
#include "cli/CliCommands.h"

namespace polvec::cli {

// polvec-cli batch FILES_OR_FOLDERS... --out DIR [--jobs N] [--key K] [--rtf] [--gif 12|13|23]
// Exit code 0 when every file was analysed, 1 when any failed, 2 for bad usage.
int RunBatchCommand(const Arguments& args);

}  // namespace polvec::cli
