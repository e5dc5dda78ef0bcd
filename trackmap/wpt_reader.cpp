#include "wpt_reader.h"

#include <string_view>

#include "ozi_header.h"
#include "platform/console.h"
#include "platform/file.h"
#include "text/field_cursor.h"
#include "text/find_byte.h"
#include "text/line_reader.h"

namespace trackmap {

namespace {

constexpr int kHeaderLines = 4;
constexpr int kProgressEvery = 1000;

// Fields: number (not used), name, latitude, longitude; the rest is not
// read. The name is all between the first two commas, blanks included, at
// any length. A line without a readable position is no waypoint: there is
// nothing sound to put in its place.
bool ParseWaypointLine(std::string_view line, std::string& name, Point& position)
{
    const size_t numberEnd = FindIn(line, ',');
    if (numberEnd == std::string_view::npos)
        return false;
    const std::string_view rest = line.substr(numberEnd + 1);
    const size_t nameEnd = FindIn(rest, ',');
    if (nameEnd == std::string_view::npos)
        return false;
    name.assign(rest.substr(0, nameEnd));
    FieldCursor fields(rest.substr(nameEnd + 1));
    return fields.Number(position.lat) && fields.Separator() && fields.Number(position.lng);
}

}  // namespace

bool ReadWaypointFile(const std::wstring& fileName, IPointAcceptor& points)
{
    FilePtr file = OpenFile(fileName, "rb");
    if (!file) {
        WideOut() << L"Cannot open file " << fileName << L"\n";
        return false;
    }

    LineReader lines(file.get());
    const Datum& datum = ReadOziHeader(lines, kHeaderLines);

    long long count = 0;
    std::string_view line;
    std::string name;
    Point position;
    Point converted;
    while (lines.Next(line)) {
        if (!ParseWaypointLine(line, name, position))
            continue;
        points.AddWaypoint(datum.Transform(converted, position), name.c_str(), 0);
        if (++count % kProgressEvery == 0)
            WideOut() << count << L" points \r";
    }
    WideOut() << L"Read " << count << L" points\n";
    return !lines.ReadFailed();
}

}  // namespace trackmap
