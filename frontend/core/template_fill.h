#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wayloom {

// A line of a batch template that holds `marker` anywhere (same letter case)
// becomes `marker` + "=" + `value`.
struct TemplateRule {
    std::string marker;
    std::string value;
};

// The filled-in copy of a template: the first line when given, then the
// template's lines (blanks and empty lines dropped as the reader drops them)
// with the rules tried in order on each, each on the line as the rules
// before it left it. Every line ends with CR LF.
std::string FillTemplate(std::string_view templateText, const std::optional<std::string>& firstLine,
                         const std::vector<TemplateRule>& rules);

}  // namespace wayloom
