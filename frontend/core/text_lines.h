#pragma once

#include <string_view>
#include <vector>

namespace wayloom {

// The lines of `tools.ini` and of the batch templates as the front-end reads
// them: before each line every character with a code from 0 to 32 is
// skipped, so empty lines vanish and indentation is dropped; a line runs to
// its line feed (a carriage return before it is not part of the line) and
// keeps its trailing blanks; a Ctrl-Z ends the text.
std::vector<std::string_view> LinesAfterBlanks(std::string_view text);

}  // namespace wayloom
