#pragma once
// JSON text for scripts that read the program's figures: keys in the order
// written, numbers as the shortest text that reads back as the same double,
// null for a figure that is undefined, strings as valid UTF-8 with escapes.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace polvec {

class JsonWriter {
 public:
  // A container opened on one line keeps all it holds on that line; others
  // put each member on a line of its own, indented by two blanks per level.
  JsonWriter& beginObject(bool oneLine = false) { return open('{', oneLine); }
  JsonWriter& endObject() { return close('}'); }
  JsonWriter& beginArray(bool oneLine = false) { return open('[', oneLine); }
  JsonWriter& endArray() { return close(']'); }

  JsonWriter& key(std::string_view name);
  JsonWriter& value(double number);  // a NaN or infinity is written as null
  JsonWriter& value(std::optional<double> number) { return number ? value(*number) : null(); }
  JsonWriter& value(long long number);
  JsonWriter& value(int number) { return value(static_cast<long long>(number)); }
  JsonWriter& value(std::string_view utf8);
  JsonWriter& value(const char* utf8) { return value(std::string_view(utf8)); }
  JsonWriter& null();
  JsonWriter& boolean(bool truth);

  // The text, ending in a line break.
  std::string take();

 private:
  struct Level {
    bool oneLine;
    bool empty = true;
  };
  JsonWriter& open(char bracket, bool oneLine);
  JsonWriter& close(char bracket);
  void beforeValue();

  std::string out_;
  std::vector<Level> levels_;
  bool afterKey_ = false;
};

// The shortest decimal text that reads back as exactly this finite double.
std::string ShortestDouble(double number);
// The text as a JSON string in quotes; a malformed UTF-8 byte becomes U+FFFD.
void AppendJsonString(std::string& out, std::string_view utf8);

}  // namespace polvec
