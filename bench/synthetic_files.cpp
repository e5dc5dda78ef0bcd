#include "synthetic_files.h"

#include <charconv>
#include <cmath>

namespace trackmap::bench {

namespace {

constexpr double kSouthDegrees = 54.0;
constexpr double kWestDegrees = 35.0;
constexpr double kMetresPerDegree = 6372795.0 * 3.14159265358979 / 180.0;
constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;
constexpr double kStartDay = 39083.0;  // 2007-01-01
constexpr size_t kFlushBytes = 1 << 20;

void AppendFixed(std::string& out, double value, int decimals)
{
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    out.append(text, result.ptr);
}

// Right-aligned in `width` characters, as OziExplorer pads its columns.
void AppendPadded(std::string& out, double value, int decimals, size_t width)
{
    std::string number;
    AppendFixed(number, value, decimals);
    if (number.size() < width)
        out.append(width - number.size(), ' ');
    out += number;
}

void AppendTwoDigits(std::string& out, long value)
{
    out += static_cast<char>('0' + value / 10 % 10);
    out += static_cast<char>('0' + value % 10);
}

// "01-Jan-07, 12:00:00" for a moment counted in seconds from kStartDay.
void AppendDateAndTime(std::string& out, double seconds)
{
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    static const int kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const long whole = static_cast<long>(seconds);
    long day = whole / 86400;
    long year = 2007;
    for (;;) {
        const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
        const long length = leap ? 366 : 365;
        if (day < length)
            break;
        day -= length;
        ++year;
    }
    const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    int month = 0;
    for (;; ++month) {
        const int length = kMonthDays[month] + (month == 1 && leap ? 1 : 0);
        if (day < length)
            break;
        day -= length;
    }
    out += ' ';
    AppendTwoDigits(out, day + 1);
    out += '-';
    out += kMonths[month];
    out += '-';
    AppendTwoDigits(out, year % 100);
    out += ", ";
    const long ofDay = whole % 86400;
    AppendTwoDigits(out, ofDay / 3600);
    out += ':';
    AppendTwoDigits(out, ofDay / 60 % 60);
    out += ':';
    AppendTwoDigits(out, ofDay % 60);
}

void AppendVertex(std::string& out, const Vec& position)
{
    const Point point = ToDegrees(position);
    out += '(';
    AppendFixed(out, point.lat, 6);
    out += ',';
    AppendFixed(out, point.lng, 6);
    out += ')';
}

}  // namespace

Point ToDegrees(const Vec& position)
{
    const double lat = kSouthDegrees + position.y / kMetresPerDegree;
    return {lat, kWestDegrees + position.x / (kMetresPerDegree * std::cos(lat * kRadiansPerDegree))};
}

std::string TrackTimeText(double seconds)
{
    std::string text;
    AppendFixed(text, kStartDay + seconds / 86400.0, 7);
    return text;
}

void WriteMapFile(const std::wstring& name, const RoadNetwork& network)
{
    FilePtr file = OpenFile(name, "wb");
    std::string out =
        "; Synthetic road map for the new-road finder's benchmark\r\n"
        "[IMG ID]\r\nID=77000001\r\nName=Synthetic towns\r\nPreprocess=F\r\nCodePage=1251\r\n"
        "LblCoding=9\r\nTreSize=511\r\nTreMargin=0.000000\r\nRgnLimit=127\r\nPOIIndex=Y\r\n"
        "Levels=2\r\nLevel0=24\r\nLevel1=22\r\nZoom0=0\r\nZoom1=1\r\n[END-IMG ID]\r\n\r\n";
    int placeNumber = 0;
    for (const auto& mark : network.placeMarks) {
        out += "[POI]\r\nType=0x0800\r\nLabel=Town ";
        out += std::to_string(++placeNumber);
        out += "\r\nEndLevel=1\r\nData0=";
        AppendVertex(out, mark);
        out += "\r\n[END]\r\n\r\n";
    }
    for (const auto& area : network.townAreas) {
        out += "[POLYGON]\r\nType=0x01\r\nData0=";
        for (size_t i = 0; i < area.size(); ++i) {
            if (i)
                out += ',';
            AppendVertex(out, area[i]);
        }
        out += "\r\n[END]\r\n\r\n";
        WriteBytes(file.get(), out);
        out.clear();
    }
    int roadId = 0;
    for (const auto& road : network.roads) {
        char type[16];
        std::snprintf(type, sizeof type, "0x%02x", road.type);
        out += "[POLYLINE]\r\nType=";
        out += type;
        out += "\r\nLabel=";
        out += road.label;
        out += "\r\nEndLevel=1\r\nRoadID=";
        out += std::to_string(++roadId);
        out += "\r\nData0=";
        for (size_t i = 0; i < road.vertices.size(); ++i) {
            if (i)
                out += ',';
            AppendVertex(out, road.vertices[i]);
        }
        out += "\r\n[END]\r\n\r\n";
        if (out.size() > kFlushBytes) {
            WriteBytes(file.get(), out);
            out.clear();
        }
    }
    WriteBytes(file.get(), out);
}

TrackFileWriter::TrackFileWriter(const std::wstring& name) : file_(OpenFile(name, "wb"))
{
    buffer_ =
        "OziExplorer Track Point File Version 2.1\r\nWGS 84\r\nAltitude is in Feet\r\nReserved 3\r\n"
        "0,2,255,Synthetic drive,1,0,2,8421376,0\r\n0\r\n";
}

TrackFileWriter::~TrackFileWriter() { Flush(); }

void TrackFileWriter::Flush()
{
    WriteBytes(file_.get(), buffer_);
    buffer_.clear();
}

void TrackFileWriter::Add(const Point& point, bool startsSegment, double altitudeFeet, double seconds)
{
    AppendPadded(buffer_, point.lat, 6, 11);
    buffer_ += ',';
    AppendPadded(buffer_, point.lng, 6, 11);
    buffer_ += startsSegment ? ",1," : ",0,";
    AppendPadded(buffer_, altitudeFeet, 1, 6);
    buffer_ += ',';
    buffer_ += TrackTimeText(seconds);
    buffer_ += ',';
    AppendDateAndTime(buffer_, seconds);
    buffer_ += "\r\n";
    if (buffer_.size() > kFlushBytes)
        Flush();
}

}  // namespace trackmap::bench
