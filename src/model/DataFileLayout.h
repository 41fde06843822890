#pragma once
// Where the header texts of a data file fall under the key. The key turns a few
// Latin lowercase letters and signs (bytes 0x60..0x7F) into a line break or a zero
// byte at some of its six positions, which no reader takes back. Blanks at the end
// of the date, a label or a value, which the program drops wherever it shows those
// texts, move every later text onto other positions of the key; the code and the
// full name are never padded, so they read back, and name their files, as typed.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "model/Subject.h"

namespace polvec {

using HeaderTextLines = std::array<std::string, kHeaderLineCount>;

// The date and the three label and value pairs: the lines a writer may end with blanks.
bool TakesTrailingBlanks(size_t line);
// Header line `line` (raw Windows-1251 bytes) as the program shows it, in UTF-8:
// a date, label or value without the blanks at its end.
std::string ShownHeaderText(std::string_view rawLine, size_t line);
// The nine header texts of a loaded subject as the program shows them.
HeaderTextLines ShownHeaderTexts(const SubjectInfo& subject);

// The first character (UTF-8) of `utf8` that no data file holds: a control
// character (a CR or LF would split the line) or one outside Windows-1251.
// Empty when every character can be stored; `position` is then untouched.
std::string FirstUnstorableCharacter(std::string_view utf8, size_t* position = nullptr);

// Characters of one header line that the key spoils wherever the file can place
// them, counted from 0 in characters (one Windows-1251 byte each).
struct UnstorableLetters {
  size_t Line = 0;
  std::vector<size_t> Positions;
};

struct HeaderLayout {
  // Blanks written after the text of each line, before its CR LF.
  std::array<size_t, kHeaderLineCount> TrailingBlanks{};
  // Empty when this layout holds every text. Otherwise the characters of the
  // layout that spoils the fewest: written in capitals they would be stored.
  std::vector<UnstorableLetters> Unstorable;
  bool holds() const { return Unstorable.empty(); }
};

// The layout with the fewest blanks that holds the nine Windows-1251 header lines
// under `key` (six lowercase letters, already checked).
HeaderLayout LayOutHeader(const HeaderTextLines& encoded, std::string_view key);

// The header line as messages name it ("the code", "value 2").
std::string HeaderFieldName(size_t line);
// Says which field holds `character` and that no data file can store it.
std::string UnstorableCharacterMessage(size_t line, const std::string& character);
// Names the fields and letters a layout could not hold (UTF-8 texts of the header).
std::string UnstorableLettersMessage(const HeaderLayout& layout, const HeaderTextLines& header, std::string_view key);
// The text with its Latin lowercase letters in capitals, the form that any layout holds.
std::string WithLatinCapitals(std::string_view utf8);

}  // namespace polvec
