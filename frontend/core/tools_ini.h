#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wayloom {

// The settings file `tools.ini`: six lines of a key padded with blanks to 14
// characters and its value from column 15 on.

struct ToolsIniSettings {
    int top = 0;              // the window's top edge, screen pixels
    int left = 0;             // and its left edge
    std::string tail;         // the tail field's text, unchanged
    std::string proximity;    // the proximity field's text, unchanged
    std::string map;          // the map file
    std::string tracks;       // the raw-tracks folder
};

std::string FormatToolsIni(const ToolsIniSettings& settings);

// What a read of the file found; a key met on several lines keeps the last
// value. A numeric value that is not a whole number is left out and its error
// text listed, and the reading goes on, so one bad value loses nothing else.
struct ToolsIniValues {
    std::optional<int> top;
    std::optional<int> left;
    std::optional<int> tail;
    std::optional<int> proximity;
    std::optional<std::string> map;
    std::optional<std::string> tracks;
    std::vector<std::string> errors;
};

ToolsIniValues ReadToolsIni(std::string_view text);

}  // namespace wayloom
