/*
 * Builds JSON text piece by piece in one string. Keys, values and opening brackets pass through
 * beforeValue, which writes the comma and the line break or blank due before them, using a stack
 * with one level per open container. Calls must nest properly, since closing assumes an open
 * level; take finishes the text and empties the writer.
 */
#include "report/JsonWriter.h"

#include <charconv>
#include <cmath>

#include "model/Utf8.h"

namespace polvec {

std::string ShortestDouble(double number) {
  // The longest shortest form of a double has 24 characters, such as -2.2250738585072014e-308, so
  // the buffer is large enough.
  char buffer[32];
  // to_chars without a precision is the shortest round-trip form.
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, number).ptr;
  return std::string(buffer, end);
}

void AppendJsonString(std::string& out, std::string_view utf8) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (size_t i = 0; i < utf8.size();) {
    // NextCodePoint moves i forward, which is why the loop has no step of its own.
    char32_t c = NextCodePoint(utf8, i);
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = 0xFFFD;
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          out += "\\u00";
          out += kHex[c >> 4];
          out += kHex[c & 0xF];
        } else {
          AppendUtf8(out, c);
        }
    }
  }
  out += '"';
}

void JsonWriter::beforeValue() {
  // A value after its key stays on the key's line; the comma and indent were already written
  // before the key.
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (levels_.empty()) return;
  Level& level = levels_.back();
  if (!level.empty) out_ += ',';
  if (level.oneLine) {
    if (!level.empty) out_ += ' ';
  } else {
    out_ += '\n';
    out_.append(2 * levels_.size(), ' ');
  }
  level.empty = false;
}

JsonWriter& JsonWriter::open(char bracket, bool oneLine) {
  beforeValue();
  out_ += bracket;
  // The level is pushed after beforeValue, so the bracket counts as a member of the enclosing
  // container. One-line layout passes down to whatever is nested inside.
  levels_.push_back(Level{oneLine || (!levels_.empty() && levels_.back().oneLine)});
  return *this;
}

JsonWriter& JsonWriter::close(char bracket) {
  const Level level = levels_.back();
  levels_.pop_back();
  // An empty container closes right behind its opening bracket, as {}. The level is already
  // popped, so the bracket lines up with the parent's members.
  if (!level.oneLine && !level.empty) {
    out_ += '\n';
    out_.append(2 * levels_.size(), ' ');
  }
  out_ += bracket;
  return *this;
}

JsonWriter& JsonWriter::key(std::string_view name) {
  beforeValue();
  AppendJsonString(out_, name);
  out_ += ": ";
  afterKey_ = true;
  return *this;
}

JsonWriter& JsonWriter::value(double number) {
  // null() calls beforeValue itself, so this test comes first; otherwise the comma would be
  // written twice.
  if (!std::isfinite(number)) return null();
  beforeValue();
  out_ += ShortestDouble(number);
  return *this;
}

JsonWriter& JsonWriter::value(long long number) {
  beforeValue();
  out_ += std::to_string(number);
  return *this;
}

JsonWriter& JsonWriter::value(std::string_view utf8) {
  beforeValue();
  AppendJsonString(out_, utf8);
  return *this;
}

JsonWriter& JsonWriter::null() {
  beforeValue();
  out_ += "null";
  return *this;
}

JsonWriter& JsonWriter::boolean(bool truth) {
  beforeValue();
  out_ += truth ? "true" : "false";
  return *this;
}

std::string JsonWriter::take() {
  out_ += '\n';
  std::string text = std::move(out_);
  // A moved-from string has no specified content, so it is cleared before the writer is used
  // again.
  out_.clear();
  levels_.clear();
  return text;
}

}  // namespace polvec
