// write-cry: a data file from a plain description, for making test subjects
// and for results typed in elsewhere.

#include <QCoreApplication>
#include <sstream>

#include "cli/CliCommands.h"
#include "model/AtomicFile.h"
#include "model/Cp1251.h"
#include "model/DataFile.h"
#include "model/DataFileLayout.h"
#include "model/InputError.h"

namespace polvec::cli {
namespace {

// Every character of the header checked alone, as the window's form checks it, so
// that a "?" in a line never lets another character become one; then the letters
// the key would spoil. The message names the description's line.
void RequireStorableHeader(const std::string& input, const HeaderTextLines& header, std::string_view key) {
  const auto where = [&](size_t line) { return input + ":" + std::to_string(line + 1) + ": "; };
  HeaderTextLines encoded;
  for (size_t line = 0; line < kHeaderLineCount; ++line) {
    const std::string character = FirstUnstorableCharacter(header[line]);
    if (!character.empty()) throw InputError(where(line) + UnstorableCharacterMessage(line, character));
    encoded[line] = EncodeCp1251(header[line]);
  }
  RequireValidDataFileKey(key);
  const HeaderLayout layout = LayOutHeader(encoded, key);
  if (!layout.holds()) {
    throw InputError(where(layout.Unstorable.front().Line) + UnstorableLettersMessage(layout, header, key));
  }
}

}  // namespace

// The description: nine header lines (date, code, full name, three label and
// value pairs), then 32 rows of 18 ratings separated by blanks, tabs, commas or
// semicolons; blank lines between the rows are skipped. There are no comment
// lines: a header text may begin with "#" like any other character.
int RunWriteCryCommand(const Arguments& args) {
  if (!args.has("--input") || !args.has("--output")) {
    return UsageFail(
        QCoreApplication::translate("polvec-cli", "write-cry needs --input DESCRIPTION and --output FILE.cry"));
  }
  if (!OutputsSpareTheInput(args.value("--input"), {"--output"}, args)) return 2;
  return Guarded([&] {
    const std::string input = args.value("--input");
    // A description is a few kilobytes; a FIFO or a device is never waited for.
    std::istringstream in(ReadRegularFile(input, size_t{1} << 20));
    DataFileContent content;
    std::string line;
    size_t header = 0;
    int row = 0;
    int lineNumber = 0;
    while (std::getline(in, line)) {
      ++lineNumber;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (header < kHeaderLineCount) {
        content.Header[header++] = line;
        continue;
      }
      if (line.find_first_not_of(" \t") == std::string::npos) continue;
      if (row == kConceptCount)
        throw InputError(QCoreApplication::translate("polvec-cli", "%1: more than 32 rating rows")
                             .arg(QString::fromStdString(input))
                             .toStdString());
      for (char& c : line) {
        if (c == ',' || c == ';' || c == '\t') c = ' ';
      }
      std::istringstream fields(line);
      int k = 0;
      std::string field;
      while (fields >> field) {
        size_t used = 0;
        int v = -1;
        try {
          v = std::stoi(field, &used);
        } catch (const std::exception&) {
          used = 0;
        }
        if (used != field.size() || v < 0 || v > 99) {
          throw InputError(QCoreApplication::translate("polvec-cli", "%1:%2: \"%3\" is not a rating 0..99")
                               .arg(QString::fromStdString(input))
                               .arg(lineNumber)
                               .arg(QString::fromStdString(field))
                               .toStdString());
        }
        if (++k > kScaleCount) break;
        content.Ratings.set(row + 1, k, static_cast<uint8_t>(v));
      }
      if (k != kScaleCount) {
        throw InputError(QCoreApplication::translate("polvec-cli", "%1:%2: a rating row needs 18 ratings")
                             .arg(QString::fromStdString(input))
                             .arg(lineNumber)
                             .toStdString());
      }
      ++row;
    }
    if (header < kHeaderLineCount || row < kConceptCount) {
      throw InputError(
          QCoreApplication::translate("polvec-cli", "%1: a description needs 9 header lines and 32 rating rows")
              .arg(QString::fromStdString(input))
              .toStdString());
    }
    RequireStorableHeader(input, content.Header, DataFileKey(args));
    WriteFileAtomically(args.value("--output"), BuildDataFileBytes(content, DataFileKey(args)), kUserNamedOutput);
    return 0;
  });
}

}  // namespace polvec::cli
