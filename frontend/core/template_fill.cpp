#include "template_fill.h"

#include "text_lines.h"

namespace wayloom {

std::string FillTemplate(std::string_view templateText, const std::optional<std::string>& firstLine,
                         const std::vector<TemplateRule>& rules)
{
    std::string out;
    if (firstLine)
        out += *firstLine + "\r\n";
    for (std::string_view templateLine : LinesAfterBlanks(templateText)) {
        std::string line(templateLine);
        for (const TemplateRule& rule : rules) {
            if (line.find(rule.marker) != std::string::npos)
                line = rule.marker + "=" + rule.value;
        }
        out += line + "\r\n";
    }
    return out;
}

}  // namespace wayloom
