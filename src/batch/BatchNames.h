#pragma once
// The file name stems of a batch's subjects. Every subject's distance file,
// report and picture are named by the safe stem of its code; two subjects with
// the same code (or codes that become the same stem) must not overwrite each
// other, so the later ones in path order get " (2)", " (3)" ...

#include <string>
#include <vector>

namespace polvec::batch {

// `stems[i]` is SafeFileStem of subject i's code, subjects in path order. Returns
// the stems made unique. Names that differ only in letter case count as the same,
// because the group's files are often opened on systems that do not tell them apart.
std::vector<std::string> MakeStemsUnique(const std::vector<std::string>& stems);

}  // namespace polvec::batch
