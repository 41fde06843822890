#pragma once
#include "cli/CliCommands.h"

namespace polvec::cli {

// compare A.cry B.cry: the comparison report of two results, or its figures as JSON.
int RunCompareCommand(const Arguments& args);

}  // namespace polvec::cli
