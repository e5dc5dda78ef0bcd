#include "plt_reader.h"

#include <string_view>

#include "datum.h"
#include "platform/console.h"
#include "platform/file.h"
#include "text/line_reader.h"
#include "text/number_text.h"

namespace trackmap {

namespace {

constexpr int kHeaderLines = 6;
constexpr int kProgressEvery = 1000;

struct PointLine {
    Point position;
    bool startsSegment = false;
    double time = 0.0;
};

// Walks one point line field by field. A separator is any one character
// after optional blanks: OziExplorer writes commas with blanks around them,
// other programs semicolons.
class FieldCursor {
public:
    explicit FieldCursor(std::string_view line) : pos_(line.data()), end_(line.data() + line.size()) {}

    bool Number(double& value) { return ParseClassicDouble(pos_, end_, value); }

    bool Separator()
    {
        pos_ = SkipClassicSpace(pos_, end_);
        if (pos_ == end_)
            return false;
        ++pos_;
        return true;
    }

    char FirstNonBlank()
    {
        pos_ = SkipClassicSpace(pos_, end_);
        return pos_ == end_ ? '\0' : *pos_++;
    }

private:
    const char* pos_;
    const char* end_;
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

void ReadPltFile(const std::wstring& fileName, ITrackAcceptor& tracks)
{
    FilePtr file = OpenFile(fileName, "rb");
    if (!file) {
        WideOut() << L"Cannot open file " << fileName << L"\n";
        return;
    }
    WideOut() << L"Reading plt file " << fileName << L"\n";

    LineReader lines(file.get());
    std::string_view line;
    std::string datumLine;
    for (int number = 1; number <= kHeaderLines && lines.Next(line); ++number) {
        if (number == 2)
            datumLine.assign(line);
    }
    const Datum& datum = FindDatum(datumLine.c_str());

    long long count = 0;
    PointLine point;
    Point converted;
    while (lines.Next(line)) {
        if (!ParsePointLine(line, point))
            continue;
        if (point.startsSegment)
            tracks.BeginTrack(0, "", 0.0);
        tracks.AddPoint(datum.Transform(converted, point.position), point.time);
        if (++count % kProgressEvery == 0)
            WideOut() << count << L" points \r";
    }
    WideOut() << L"Read " << count << L" points\n";
}

}  // namespace trackmap
