#pragma once
// The names of the atomic writer's temporary files, and which of them an
// interrupted run left behind. The name says what the file was for, on which
// machine and by which process:
//
//     .<name>.polvec-<machine>-<process id>-<six letters>
//
// so that a run clears only its own machine's leftovers: on a folder shared over
// the network another machine's batch may be writing, and its process ids mean
// nothing here.

#include <ctime>
#include <string>

namespace polvec {

// The name of a temporary for the file `name` without its six random letters.
std::string TemporaryNamePrefix(const std::string& name);

// True when `name` is a temporary of this machine's writer whose process no
// longer runs (what an interrupted run leaves). A name of the earlier form,
// ".<name>.polvec-<process id>-<six letters>", says nothing of its machine: it
// is taken for a leftover only when its process does not run here and nothing
// has written to the file (`lastChanged`, its modification time) for a day.
bool IsStaleTemporaryFileName(const std::string& name, std::time_t lastChanged);

}  // namespace polvec
