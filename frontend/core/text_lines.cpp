#include "text_lines.h"

namespace wayloom {

namespace {
constexpr char kEndOfText = 26;  // Ctrl-Z

bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= ' '; }
}  // namespace

std::vector<std::string_view> LinesAfterBlanks(std::string_view text)
{
    std::vector<std::string_view> lines;
    size_t pos = 0;
    for (;;) {
        while (pos < text.size() && IsBlankOrControl(text[pos]) && text[pos] != kEndOfText)
            ++pos;
        if (pos == text.size() || text[pos] == kEndOfText)
            return lines;
        size_t end = text.find_first_of(std::string_view("\n\x1a", 2), pos);
        if (end == std::string_view::npos)
            end = text.size();
        const bool atLineFeed = end < text.size() && text[end] == '\n';
        size_t lineEnd = end;
        if (atLineFeed && text[lineEnd - 1] == '\r')
            --lineEnd;
        lines.push_back(text.substr(pos, lineEnd - pos));
        if (end == text.size() || text[end] == kEndOfText)
            return lines;
        pos = end + 1;
    }
}

}  // namespace wayloom
