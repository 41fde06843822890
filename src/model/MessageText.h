#pragma once
// Texts from outside (a key, a setting, an option) quoted in a message: cut to
// 80 characters, so that a 20 MB value does not flood the terminal or a log.

#include <string>
#include <string_view>

namespace polvec {

inline constexpr size_t kMaxQuotedCharacters = 80;

// "value", or "first 80 characters..." for a longer one; never splits a UTF-8 character.
inline std::string Quoted(std::string_view text) {
  size_t end = 0;
  size_t characters = 0;
  while (end < text.size() && characters < kMaxQuotedCharacters) {
    ++end;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    ++characters;
  }
  std::string quoted = "\"";
  quoted += text.substr(0, end);
  if (end < text.size()) quoted += "...";
  quoted += "\"";
  return quoted;
}

// A file name in a message: whole when it can name a file at all (PATH_MAX,
// 4096 bytes), else cut like a quoted text (a 5 MB folder setting, say).
inline constexpr size_t kLongestFileName = 4096;
std::string ShownFileName(std::string_view path);

// The same without the quotes, for a message that quotes it itself.
inline std::string Cut(std::string_view text) {
  const std::string quoted = Quoted(text);
  return quoted.substr(1, quoted.size() - 2);
}

inline std::string ShownFileName(std::string_view path) {
  return path.size() <= kLongestFileName ? std::string(path) : Cut(path);
}

}  // namespace polvec
