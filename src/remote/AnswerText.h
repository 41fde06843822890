#pragma once
// The text form of a sealed answer, the same in a .answers file and in a block
// pasted from a mail: base64url (RFC 4648, no padding) of the sealed bytes
// followed by the first four bytes of their SHA-256, in lines of 64 characters
// between "-----BEGIN POLVEC ANSWER-----" and "-----END POLVEC ANSWER-----".
// The check tells a block cut short or mistyped from one changed on purpose,
// which only the seal finds.

#include <string>
#include <string_view>

namespace polvec::remote {

// An answer is about 600 characters; anything much longer is refused unread.
inline constexpr size_t kMaxAnswerTextBytes = 16 * 1024;

std::string AnswerToText(const std::string& sealed);
// The sealed bytes; InputError with one sentence saying what is wrong.
std::string AnswerFromText(std::string_view text);

}  // namespace polvec::remote
