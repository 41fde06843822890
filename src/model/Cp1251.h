#pragma once
// Windows-1251, the single-byte Cyrillic code page of data files and distance files.

#include <string>
#include <string_view>

namespace polvec {

// Every byte maps to one character; the unassigned 0x98 maps to U+0098 so that
// any byte sequence survives a round trip.
std::string DecodeCp1251(std::string_view bytes);
// Characters outside the code page become '?'.
std::string EncodeCp1251(std::string_view utf8);

}  // namespace polvec
