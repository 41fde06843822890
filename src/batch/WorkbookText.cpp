#include "WorkbookText.h"

#include <cstdio>

#include "Utf8.h"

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

bool NeedsEscape(char32_t c) {
  return (c < 0x20 && c != '\t' && c != '\n') || c == 0xFFFE || c == 0xFFFF;
}

void AppendEscape(std::string& out, char32_t c) {
  char escape[16];
  std::snprintf(escape, sizeof escape, "_x%04X_", static_cast<unsigned>(c));
  out += escape;
}

bool NeedsNoChange(std::string_view s) {
  for (size_t i = 0; i < s.size(); ++i) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b >= 0x80 || (b < 0x20 && b != '\t' && b != '\n') || StartsEscape(s, i)) return false;
  }
  return s.size() <= kCellCharacters;
}

}  // namespace

std::string WorkbookText(std::string_view s) {
  if (NeedsNoChange(s)) return std::string(s);  // the common case: plain ASCII
  std::string out;
  out.reserve(s.size() + 16);
  size_t characters = 0;
  for (size_t i = 0; i < s.size();) {
    const size_t at = i;
    char32_t c = NextCodePoint(s, i);
    // Not a character XML can carry as UTF-8: a surrogate, beyond U+10FFFF, or
    // a sequence longer than the character needs.
    const size_t length = i - at;
    const size_t shortest = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF || length != shortest) c = 0xFFFD;
    std::string piece;
    if (c == '_' && StartsEscape(s, at)) {
      piece = "_x005F_";
    } else if (NeedsEscape(c)) {
      AppendEscape(piece, c);
    } else {
      AppendUtf8(piece, c);
    }
    // A character beyond U+FFFF counts as two, as the spreadsheet counts them.
    const size_t count = c >= 0x10000 ? 2 : piece[0] == '_' ? piece.size() : 1;
    // Room for the "…" unless this is the text's last character.
    if (characters + count > (i < s.size() ? kCellCharacters - 1 : kCellCharacters)) {
      out += "\xE2\x80\xA6";  // …
      return out;
    }
    characters += count;
    out += piece;
  }
  return out;
}

}  // namespace polvec::batch
