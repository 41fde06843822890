#pragma once
// The system's reason for a failed file operation, in the interface's language.

#include <string>

namespace polvec {

// The reasons a user meets (a missing file, no permission, a full disk, ...)
// are translated with the program's texts, so that an error reads in one
// language even where the C library has no messages for the user's locale;
// any other code gets the C library's own text (strerror, under LC_MESSAGES).
std::string SystemErrorText(int code);

// "out of memory", in the interface's language: a failed allocation.
std::string OutOfMemoryText();

}  // namespace polvec
