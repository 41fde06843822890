#include "batch/WorkbookText.h"

#include <cstdio>

#include "model/Utf8.h"

namespace polvec::batch {
namespace {

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// "_x" (or "_X") with four hex digits and "_" at `i`: what a reader would decode.
bool StartsEscape(std::string_view s, size_t i) {
  if (i + 7 > s.size() || s[i] != '_' || (s[i + 1] != 'x' && s[i + 1] != 'X') || s[i + 6] != '_') return false;
  for (size_t k = i + 2; k < i + 6; ++k) {
    if (!IsHex(s[k])) return false;
  }
  return true;
}

bool NeedsEscape(char32_t c) { return (c < 0x20 && c != '\t' && c != '\n') || c == 0xFFFE || c == 0xFFFF; }

void AppendEscape(std::string& out, char32_t c) {
  char escape[16];
  std::snprintf(escape, sizeof escape, "_x%04X_", static_cast<unsigned>(c));
  out += escape;
}

// The next character at `i` (advancing it) as XML carries it: U+FFFD for what
// is not a character in UTF-8 (a surrogate, beyond U+10FFFF, a sequence longer
// than the character needs, a stray byte).
char32_t NextCharacter(std::string_view s, size_t& i) {
  const size_t at = i;
  const char32_t c = NextCodePoint(s, i);
  const size_t length = i - at;
  const size_t shortest = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
  if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF || length != shortest) return 0xFFFD;
  return c;
}

// How many characters the spreadsheet counts for `c` as written.
size_t Width(char32_t c) { return c >= 0x10000 ? 2 : 1; }

}  // namespace

bool WorkbookTextChanges(std::string_view s) {
  size_t characters = 0;
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      if ((b < 0x20 && b != '\t' && b != '\n') || (b == '_' && StartsEscape(s, i))) return true;
      ++i;
      ++characters;
      continue;
    }
    const size_t at = i;
    const char32_t c = NextCharacter(s, i);
    if (NeedsEscape(c) || (c == 0xFFFD && s.substr(at, i - at) != "\xEF\xBF\xBD")) return true;
    characters += Width(c);
  }
  return characters > kCellCharacters;
}

std::string WorkbookText(std::string_view s) {
  if (!WorkbookTextChanges(s)) return std::string(s);
  std::string out;
  out.reserve(s.size() + 16);
  size_t characters = 0;
  for (size_t i = 0; i < s.size();) {
    const size_t at = i;
    const char32_t c = NextCharacter(s, i);
    const size_t size = out.size();
    if (c == '_' && StartsEscape(s, at)) {
      out += "_x005F_";
    } else if (NeedsEscape(c)) {
      AppendEscape(out, c);
    } else if (c == 0xFFFD) {
      out += "\xEF\xBF\xBD";
    } else {
      out.append(s.substr(at, i - at));
    }
    // An escape counts as the characters it is written with.
    const size_t count = out[size] == '_' ? out.size() - size : Width(c);
    // Room for the "…" unless this is the text's last character.
    if (characters + count > (i < s.size() ? kCellCharacters - 1 : kCellCharacters)) {
      out.resize(size);
      out += "\xE2\x80\xA6";  // …
      return out;
    }
    characters += count;
  }
  return out;
}

}  // namespace polvec::batch
