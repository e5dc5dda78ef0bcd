#include "ozi_header.h"

#include <string>
#include <string_view>

namespace trackmap {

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

}  // namespace trackmap
