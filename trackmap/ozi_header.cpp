#include "ozi_header.h"

#include <array>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/file.h"

namespace trackmap {

namespace {

// Room for the first header line and a datum name behind it.
constexpr size_t kDatumLookAhead = 4096;

}  // namespace

const Datum& ReadOziHeader(LineReader& lines, int headerLines)
{
    std::string_view line;
    std::string datumLine;
    for (int number = 1; number <= headerLines && lines.Next(line); ++number) {
        if (number == 2)
            datumLine.assign(line);
    }
    return FindDatum(datumLine.c_str());
}

const Datum* ConvertingDatumOfOziFile(const std::wstring& fileName)
{
    FilePtr file = OpenFile(fileName, "rb");
    if (!file)
        return nullptr;
    // Only the start is looked at: the file may be anything, even endless.
    std::array<char, kDatumLookAhead> start;
    const size_t read = std::fread(start.data(), 1, start.size(), file.get());
    const std::string_view text(start.data(), read);
    const size_t lineStart = text.find('\n');
    if (lineStart == std::string_view::npos)
        return nullptr;
    std::string_view line = text.substr(lineStart + 1);
    const size_t lineEnd = line.find('\n');
    if (lineEnd == std::string_view::npos && read == start.size())
        return nullptr;  // longer than any datum name
    line = line.substr(0, lineEnd);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    const Datum* datum = LookUpDatum(std::string(line).c_str());
    return datum != nullptr && !datum->IsIdentity() ? datum : nullptr;
}

}  // namespace trackmap
