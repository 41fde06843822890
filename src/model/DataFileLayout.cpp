#include "model/DataFileLayout.h"

#include <QCoreApplication>
#include <QStringList>
#include <algorithm>

#include "model/Cp1251.h"
#include "model/MessageText.h"
#include "model/Utf8.h"

namespace polvec {
namespace {

// The key's period: a text lands on the same key bytes when moved by six.
constexpr size_t kKeyPeriod = 6;

// A plain byte that the key byte turns into what the reader takes for a line
// break (CR, LF) or for the end of the file (0x00).
bool Spoiled(char plain, char keyByte) {
  const auto scrambled = static_cast<unsigned char>(plain ^ keyByte);
  return scrambled == 0x00 || scrambled == 0x0A || scrambled == 0x0D;
}

std::vector<size_t> SpoiledPositions(const std::string& text, size_t start, std::string_view key) {
  std::vector<size_t> positions;
  for (size_t i = 0; i < text.size(); ++i) {
    if (Spoiled(text[i], key[(start + i) % key.size()])) positions.push_back(i);
  }
  return positions;
}

// The blanks after line `padded` move lines `first`..`last`: the date moves the
// code, the name and the first label (no blanks may touch the code or the name),
// every later label or value line moves the line after it.
struct MovedLines {
  size_t padded, first, last;
};
constexpr MovedLines kMoves[] = {{0, 1, 3}, {3, 4, 4}, {4, 5, 5}, {5, 6, 6}, {6, 7, 7}, {7, 8, 8}};

}  // namespace

bool TakesTrailingBlanks(size_t line) {
  return line == kHeaderDateLine || (line >= HeaderLabelLine(0) && line < kHeaderLineCount);
}

std::string ShownHeaderText(std::string_view rawLine, size_t line) {
  if (TakesTrailingBlanks(line)) {
    while (!rawLine.empty() && rawLine.back() == ' ') rawLine.remove_suffix(1);
  }
  return DecodeCp1251(rawLine);
}

HeaderTextLines ShownHeaderTexts(const SubjectInfo& subject) {
  HeaderTextLines texts;
  for (size_t i = 0; i < kHeaderLineCount; ++i) texts[i] = ShownHeaderText(subject.HeaderLines[i], i);
  return texts;
}

std::string FirstUnstorableCharacter(std::string_view utf8, size_t* position) {
  size_t index = 0;
  for (size_t i = 0; i < utf8.size(); ++index) {
    const size_t begin = i;
    const char32_t c = NextCodePoint(utf8, i);
    const std::string character(utf8.substr(begin, i - begin));
    // "?" is the encoder's mark for a character it cannot map, so test each one alone.
    if (c < 0x20 || c == 0xFFFD || (c != U'?' && EncodeCp1251(character) == "?")) {
      if (position) *position = index;
      return character;
    }
  }
  return {};
}

HeaderLayout LayOutHeader(const HeaderTextLines& encoded, std::string_view key) {
  HeaderLayout layout;
  std::array<size_t, kHeaderLineCount> start{};
  // Lines `from`..`to` placed after the earlier lines, their blanks as chosen so far.
  const auto place = [&](size_t from, size_t to) {
    for (size_t line = from; line <= to; ++line) {
      start[line] = start[line - 1] + encoded[line - 1].size() + layout.TrailingBlanks[line - 1] + 2;
    }
  };
  const auto spoiled = [&](size_t line) { return SpoiledPositions(encoded[line], start[line], key); };
  if (auto positions = spoiled(0); !positions.empty()) layout.Unstorable.push_back({0, std::move(positions)});
  for (const MovedLines& move : kMoves) {
    // The fewest spoiled characters, counted line by line in order: where the code
    // cannot be placed whole, its letters are named before the name's.
    size_t bestBlanks = 0;
    std::vector<size_t> best;
    for (size_t blanks = 0; blanks < kKeyPeriod; ++blanks) {
      layout.TrailingBlanks[move.padded] = blanks;
      place(move.first, move.last);
      std::vector<size_t> counts;
      for (size_t line = move.first; line <= move.last; ++line) counts.push_back(spoiled(line).size());
      if (best.empty() || counts < best) {
        best = counts;
        bestBlanks = blanks;
      }
      if (std::all_of(counts.begin(), counts.end(), [](size_t n) { return n == 0; })) break;
    }
    layout.TrailingBlanks[move.padded] = bestBlanks;
    place(move.first, move.last);
    for (size_t line = move.first; line <= move.last; ++line) {
      if (auto positions = spoiled(line); !positions.empty()) layout.Unstorable.push_back({line, std::move(positions)});
    }
  }
  return layout;
}

std::string HeaderFieldName(size_t line) {
  switch (line) {
    case kHeaderDateLine: return QCoreApplication::translate("DataFile", "the date").toStdString();
    case kHeaderCodeLine: return QCoreApplication::translate("DataFile", "the code").toStdString();
    case kHeaderNameLine: return QCoreApplication::translate("DataFile", "the full name").toStdString();
    default: {
      const char* text =
          line % 2 ? QT_TRANSLATE_NOOP("DataFile", "label %1") : QT_TRANSLATE_NOOP("DataFile", "value %1");
      return QCoreApplication::translate("DataFile", text).arg((line - 1) / 2).toStdString();
    }
  }
}

std::string UnstorableCharacterMessage(size_t line, const std::string& character) {
  size_t i = 0;
  const char32_t c = character.empty() ? 0 : NextCodePoint(character, i);
  const QString code = QString::number(static_cast<uint>(c), 16).toUpper().rightJustified(4, '0');
  const QString field = QString::fromStdString(HeaderFieldName(line));
  if (c < 0x20) {
    return QCoreApplication::translate("DataFile",
                                       "%1 holds a control character (U+%2), which a data file cannot store")
        .arg(field, code)
        .toStdString();
  }
  return QCoreApplication::translate("DataFile",
                                     "%1 holds \"%2\" (U+%3), which a data file cannot store: it holds Windows-1251 "
                                     "text only (Russian and Latin letters, digits and the usual signs)")
      .arg(field, QString::fromStdString(character), code)
      .toStdString();
}

std::string UnstorableLettersMessage(const HeaderLayout& layout, const HeaderTextLines& header, std::string_view key) {
  QStringList fields;
  for (const UnstorableLetters& letters : layout.Unstorable) {
    const QString text = QString::fromStdString(header[letters.Line]);
    // The letters in the order they first occur, each with its places counted from 1.
    QStringList order;
    std::vector<QStringList> places;
    for (const size_t position : letters.Positions) {
      const QString letter = text.mid(static_cast<qsizetype>(position), 1);
      qsizetype k = order.indexOf(letter);
      if (k < 0) {
        k = order.size();
        order << letter;
        places.emplace_back();
      }
      places[static_cast<size_t>(k)] << QString::number(position + 1);
    }
    QStringList named;
    for (qsizetype k = 0; k < order.size(); ++k) {
      const QStringList& at = places[static_cast<size_t>(k)];
      named << (at.size() == 1 ? QCoreApplication::translate("DataFile", "\"%1\" (character %2)")
                               : QCoreApplication::translate("DataFile", "\"%1\" (characters %2)"))
                   .arg(order[k], at.join(QStringLiteral(", ")));
    }
    fields << QCoreApplication::translate("DataFile",
                                          "%1 \"%2\" cannot be stored with the data file key \"%3\", which would "
                                          "turn one of its letters into a line break or the end of the file; with %4 "
                                          "in capitals it would be stored")
                  .arg(QString::fromStdString(HeaderFieldName(letters.Line)),
                       QString::fromStdString(Quoted(header[letters.Line])).mid(1).chopped(1),
                       QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())),
                       named.join(QStringLiteral(", ")));
  }
  return fields.join(QStringLiteral("; ")).toStdString();
}

std::string WithLatinCapitals(std::string_view utf8) {
  std::string out(utf8);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

}  // namespace polvec
