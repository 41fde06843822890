#pragma once
#include <string>
#include <string_view>

namespace polvec {

// The stem of every file name built from a subject's code. The code comes from
// a data file, so path separators, characters a file name cannot hold on the
// desktops our users share files with, and control characters become "_", and
// the stem is cut (on a character boundary) so that any suffix still fits the
// file system's name limit. The file thus always lands in the folder meant.
std::string SafeFileStem(std::string_view code);

}  // namespace polvec
