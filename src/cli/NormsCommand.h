#pragma once
// polvec-cli norms: a norm set built from one's own groups (norms build), and
// what a norm file holds (norms show).

#include "cli/CliOptions.h"

namespace polvec::cli {

int RunNormsCommand(const Arguments& args);

}  // namespace polvec::cli
