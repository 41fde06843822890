#pragma once
// printf-style number fields for the report: widths count characters, halves
// round away from zero on the exact binary value, and the decimal separator is
// the user's.

#include <optional>
#include <string>
#include <string_view>

namespace polvec {

// Characters (code points) in a UTF-8 text.
size_t CharCount(std::string_view utf8);

// "%*s": the text right-aligned in a field of `width` characters; a longer text whole.
std::string PadLeft(std::string_view utf8, int width);
void AppendPadLeft(std::string& out, std::string_view utf8, int width);

// "%*d".
std::string FormatInt(long long value, int width);
void AppendInt(std::string& out, long long value, int width);

// "%*.*f" with the given decimal separator (a full stop, a comma, or any text).
std::string FormatFixed(double value, int width, int precision, std::string_view separator);
std::string FormatFixed(long double value, int width, int precision, std::string_view separator);
void AppendFixed(std::string& out, double value, int width, int precision, std::string_view separator);
void AppendFixed(std::string& out, long double value, int width, int precision, std::string_view separator);
// The same, or a dash in the field where there is no figure (a group without subjects, a norm without spread).
std::string FormatFixedOrDash(const std::optional<double>& value, int width, int precision, std::string_view separator);

}  // namespace polvec
