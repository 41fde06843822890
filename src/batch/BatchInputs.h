#pragma once
// The data files of a batch: every ".cry" file named on the command line or
// found under a named folder, in one stable order.

#include <string>
#include <vector>

namespace polvec::batch {

// Files named directly are taken whatever their extension; folders are searched
// recursively for names ending in ".cry" in any letter case. A path that does not
// exist is still listed, so that the batch reports it as a failure instead of
// dropping it. The paths come as found (the argument, or the argument joined with
// the path below it), sorted in byte order; a file reached through two arguments
// (named and also inside a named folder) is listed once.
std::vector<std::string> FindBatchInputs(const std::vector<std::string>& arguments);

// True for names ending in ".cry", ".CRY", ".Cry" ...
bool HasDataFileExtension(const std::string& name);

}  // namespace polvec::batch
