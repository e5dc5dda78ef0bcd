/*
 * Writes tracks and waypoints as Polish-format map text through an output file, writing the header
 * when Open does not report appending to earlier output. BeginTrack opens an RGN40 section whose
 * Data0 line AddPoint extends vertex by vertex, and CloseLine ends it. AddWaypoint, a new
 * BeginTrack and the destructor each close a polyline left open first, so sections never nest. The
 * `text` buffer is reused for every write.
 */
#include "mp_writer.h"

#include "output_file.h"
#include "text/label_text.h"
#include "text/number_text.h"

namespace trackmap {

namespace {

constexpr int kMpDigits = 11;

constexpr const char kHeader[] =
    "; Generated. See https://github.com/wayloom/wayloom\r\n"
    "[IMG ID]\r\n"
    "ID=0\r\n"
    "Name=none\r\n"
    "Preprocess=F\r\n"
    "CodePage=1251\r\n"
    "LblCoding=9\r\n"
    "TreSize=511\r\n"
    "TreMargin=0.000000\r\n"
    "RgnLimit=127\r\n"
    "POIIndex=Y\r\n"
    "Levels=2\r\n"
    "Level0=24\r\n"
    "Level1=22\r\n"
    "Zoom0=0\r\n"
    "Zoom1=1\r\n"
    "[END-IMG ID]\r\n"
    "\r\n";

// A semicolon starts a comment that runs to the end of the line, so the rest
// of the label would be lost to a reader; a comma is plain text here.
constexpr LabelSubstitute kSemicolonAsComma{';', ','};

void AppendMpLabel(std::string& text, const char* label)
{
    AppendLabel(text, label, {kSemicolonAsComma, kCarriageReturnAsBlank, kLineFeedAsBlank});
}

struct RoadClasses {
    double above;  // km/h; the first row the speed exceeds applies
    int speedClass;
    int roadClass;
};

// A speed that exceeds no row, NaN included, takes the last.
constexpr RoadClasses kRoadClasses[] = {
    {110, 7, 4}, {90, 6, 4}, {80, 5, 3}, {60, 4, 3}, {40, 3, 2}, {20, 2, 1}, {5, 1, 0},
};
constexpr RoadClasses kSlowest = {0, 0, 0};

// The rows are tried from fastest to slowest: a speed of 85 passes 110 and 90 and exceeds 80,
// giving speed class 5 and road class 3. A speed of 3, or NaN, which compares false with every
// row, gives kSlowest.
const RoadClasses& ClassesOf(double speed)
{
    for (const auto& row : kRoadClasses) {
        if (speed > row.above)
            return row;
    }
    return kSlowest;
}

// An explicit type wins; type 0 is chosen by speed, so 100 gives 1, 75 gives 2, and 60 or NaN
// gives 3.
int TypeFor(int type, double speed)
{
    if (type != 0)
        return type;
    return speed > 90 ? 1 : speed > 60 ? 2 : 3;
}

void AppendPoint(std::string& text, const Point& point)
{
    text += '(';
    AppendGeneral(text, point.lat, kMpDigits);
    text += ',';
    AppendGeneral(text, point.lng, kMpDigits);
    text += ')';
}

}  // namespace

MPWriter::MPWriter(const std::wstring& fileName, bool append)
{
    bool appending = false;
    out.Open(fileName, append, appending);
    if (!appending)
        Write(kHeader);
}

MPWriter::~MPWriter()
{
    if (lineOpen)
        CloseLine();
}

void MPWriter::BeginTrack(int type, const char* label, double speed)
{
    if (lineOpen)
        CloseLine();
    const RoadClasses& classes = ClassesOf(speed);
    text = "[RGN40]\r\nType=" + std::to_string(TypeFor(type, speed)) + "\r\nLabel=";
    // A null label is written as "(none)".
    AppendMpLabel(text, label ? label : "(none)");
    text += "\r\nRouteParam=" + std::to_string(classes.speedClass) + "," +
            std::to_string(classes.roadClass) + ",0,0,0,0,0,0,0,0,0,0\r\nData0=";
    Write(text);
    firstVertex = true;
    lineOpen = true;
}

void MPWriter::AddPoint(const Point& point, double)
{
    // A vertex with no open polyline starts one of type 3 with route classes 0 and 0.
    if (!lineOpen)
        BeginTrack(0, "", 0.0);
    text.clear();
    // All vertices of a polyline go on its one Data0 line, separated by commas; BeginTrack resets
    // firstVertex.
    if (!firstVertex)
        text += ',';
    AppendPoint(text, point);
    Write(text);
    firstVertex = false;
}

void MPWriter::AddWaypoint(const Point& point, const char* label, int type)
{
    if (lineOpen)
        CloseLine();
    text = "[RGN10]\r\nType=" + std::to_string(type) + "\r\nLabel=";
    AppendMpLabel(text, label);
    text += "\r\nOrigin0=";
    AppendPoint(text, point);
    text += "\r\n[END-RGN10]\r\n\r\n";
    Write(text);
}

void MPWriter::CloseLine()
{
    Write("\r\n[END-RGN40]\r\n\r\n");
    lineOpen = false;
}

}  // namespace trackmap
