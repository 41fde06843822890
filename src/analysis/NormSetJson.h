#pragma once
// The norm file: a norm set as JSON (layout in the README), and back.

#include <string>
#include <string_view>

#include "analysis/NormSet.h"

namespace polvec {

// Norm files are small (a few hundred KB with groups); anything larger is not one.
inline constexpr size_t kMaxNormFileBytes = 8 << 20;

std::string NormSetJson(const NormSet& set);
// Throws InputError with one sentence saying what is wrong: not JSON, another
// version, a concept or figure missing, a figure that is not a finite number,
// N of 0, percentiles out of order, an empty grouping label.
NormSet ParseNormSet(std::string_view json);

// Refuses a layout version this program does not read (the JSON file and the exchange tables alike).
void RequireNormSetVersion(double version);
// The file's bytes read and parsed; FileError naming the file for one that cannot
// be read, is larger than kMaxNormFileBytes or is no norm file. `checksum`, when given, receives the SHA-256 of the
// bytes in hexadecimal: the report names it, so a retest can use the same norms.
NormSet ReadNormFile(const std::string& path, std::string* checksum = nullptr);

}  // namespace polvec
