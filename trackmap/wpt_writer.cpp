#include "wpt_writer.h"

#include <string_view>

#include "output_file.h"
#include "text/label_text.h"
#include "text/line_reader.h"
#include "text/number_text.h"

namespace trackmap {

namespace {

constexpr int kWptDigits = 8;
constexpr int kHeaderLines = 4;
// A comma in a name would end the name field and move the position into
// the wrong fields. A semicolon reads as the same mark in every code page;
// OziExplorer's own stand-in, byte 209, is a letter in code page 1251.
constexpr LabelSubstitute kCommaAsSemicolon{',', ';'};
// Larger numbers are not a running count; they could not be counted on from.
constexpr long long kMaxWaypointNumber = 999999999;

// The leading whole number of a waypoint line, or -1.
long long LeadingNumber(std::string_view line)
{
    const char* pos = SkipClassicSpace(line.data(), line.data() + line.size());
    const char* end = line.data() + line.size();
    long long number = -1;
    for (; pos != end && *pos >= '0' && *pos <= '9'; ++pos) {
        number = (number < 0 ? 0 : number) * 10 + (*pos - '0');
        if (number > kMaxWaypointNumber)
            return -1;
    }
    pos = SkipClassicSpace(pos, end);
    return pos != end && *pos != ',' ? -1 : number;
}

// The number the waypoints appended to an existing file go on from: that
// of its last waypoint line, or, when that line holds no plain number, the
// count of its waypoint lines. 0 for a file that cannot be read.
int LastWaypointNumber(const std::wstring& fileName)
{
    FilePtr file = OpenFile(fileName, "rb");
    if (!file)
        return 0;
    LineReader lines(file.get());
    std::string_view line;
    for (int i = 0; i < kHeaderLines && lines.Next(line); ++i) {
    }
    long long waypointLines = 0;
    long long lastNumber = 0;
    while (lines.Next(line)) {
        if (SkipClassicSpace(line.data(), line.data() + line.size()) == line.data() + line.size())
            continue;
        ++waypointLines;
        lastNumber = LeadingNumber(line);
    }
    const long long last = lastNumber >= 0 ? lastNumber : waypointLines;
    return static_cast<int>(last < kMaxWaypointNumber ? last : kMaxWaypointNumber);
}

}  // namespace

WPTWriter::WPTWriter(const std::wstring& fileName, bool append)
{
    const int last = append ? LastWaypointNumber(fileName) : 0;
    bool appending = false;
    file.Open(fileName, append, appending);
    if (appending) {
        count = last;
        return;
    }
    file.Write("OziExplorer Waypoint File Version 1.1\r\n"
               "WGS 84\r\n"
               "Reserved 2\r\n"
               "garmin\r\n");
}

void WPTWriter::AddWaypoint(const Point& point, const char* label, int)
{
    line = std::to_string(++count);
    line += ", ";
    if (label)
        AppendLabel(line, label, {kCommaAsSemicolon, kCarriageReturnAsBlank, kLineFeedAsBlank});
    line += ", ";
    AppendGeneral(line, point.lat, kWptDigits);
    line += ", ";
    AppendGeneral(line, point.lng, kWptDigits);
    line += "\r\n";
    file.Write(line);
}

}  // namespace trackmap
