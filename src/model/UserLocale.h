#pragma once
// The user's locale as the report shows it: decimal separator, short date and
// long time (without a time zone, which the report's header has no room for).

#include <string>

namespace polvec {

std::string UserDecimalSeparator();
std::string UserShortDate();
std::string UserLongTime();

}  // namespace polvec
