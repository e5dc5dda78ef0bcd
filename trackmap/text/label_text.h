#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace trackmap {

// A character that a text format takes as a separator, and the one written
// in its place inside a label, so that a label never ends a field, a line or
// the readable part of a line.
struct LabelSubstitute {
    char separator;
    char replacement;
};

// Appends `label` to `out` with every separator replaced. The replacements
// are ASCII, so they read as the same text in every ANSI code page.
void AppendLabel(std::string& out, std::string_view label, std::initializer_list<LabelSubstitute> substitutes);

// Line breaks end every line-based format; a blank keeps the words apart.
constexpr LabelSubstitute kCarriageReturnAsBlank{'\r', ' '};
constexpr LabelSubstitute kLineFeedAsBlank{'\n', ' '};

}  // namespace trackmap
