#pragma once

#include <string>
#include <string_view>

namespace wayloom {

// A whole number as the settings hold it: optional leading blanks, an
// optional sign, then decimal digits, or hexadecimal digits behind "$", "0x"
// or a single "x" or "X"; nothing may follow.
bool ParseWholeNumber(std::string_view text, int& value);

// The error text for a value that is not a whole number.
std::string NotAWholeNumberText(std::string_view text);

}  // namespace wayloom
