#include "plt_reader.h"

#include <string_view>

#include "ozi_header.h"
#include "platform/console.h"
#include "platform/file.h"
#include "text/field_cursor.h"
#include "text/line_reader.h"

namespace trackmap {

namespace {

constexpr int kHeaderLines = 6;
constexpr int kProgressEvery = 1000;

struct PointLine {
    Point position;
    bool startsSegment = false;
    double time = 0.0;
};

// Fields: latitude, longitude, break flag, altitude (not used), time; the
// rest (OziExplorer's date and time of day as text) is not read. A line
// without a readable position is no point. A time that cannot be read is 0.
bool ParsePointLine(std::string_view line, PointLine& point)
{
    FieldCursor fields(line);
    if (!fields.Number(point.position.lat) || !fields.Separator() ||
        !fields.Number(point.position.lng))
        return false;
    point.startsSegment = fields.Separator() && fields.FirstNonBlank() == '1';
    double altitude = 0.0;
    if (fields.Separator())
        fields.Number(altitude);
    point.time = 0.0;
    if (fields.Separator())
        fields.Number(point.time);
    return true;
}

}  // namespace

bool ReadPltFile(const std::wstring& fileName, ITrackAcceptor& tracks)
{
    FilePtr file = OpenFile(fileName, "rb");
    if (!file) {
        WideOut() << L"Cannot open file " << fileName << L"\n";
        return false;
    }
    WideOut() << L"Reading plt file " << fileName << L"\n";

    LineReader lines(file.get());
    const Datum& datum = ReadOziHeader(lines, kHeaderLines);

    const bool convert = !datum.IsIdentity();
    long long count = 0;
    int untilProgress = kProgressEvery;  // no 64-bit remainder per point
    std::string_view line;
    PointLine point;
    Point converted;
    while (lines.Next(line)) {
        if (!ParsePointLine(line, point))
            continue;
        if (point.startsSegment)
            tracks.BeginTrack(0, "", 0.0);
        tracks.AddPoint(convert ? datum.Transform(converted, point.position) : point.position, point.time);
        ++count;
        if (--untilProgress == 0) {
            untilProgress = kProgressEvery;
            WideOut() << count << L" points \r";
        }
    }
    WideOut() << L"Read " << count << L" points\n";
    return !lines.ReadFailed();
}

}  // namespace trackmap
