#include "wpt_writer.h"

#include "text/number_text.h"

namespace trackmap {

namespace {
constexpr int kWptDigits = 8;
}  // namespace

WPTWriter::WPTWriter(const std::wstring& fileName) : file(OpenFile(fileName, "wb"))
{
    WriteBytes(file.get(),
               "OziExplorer Waypoint File Version 1.1\r\n"
               "WGS 84\r\n"
               "Reserved 2\r\n"
               "garmin\r\n");
}

void WPTWriter::AddWaypoint(const Point& point, const char* label, int)
{
    line = std::to_string(++count);
    line += ", ";
    if (label)
        line += label;
    line += ", ";
    AppendGeneral(line, point.lat, kWptDigits);
    line += ", ";
    AppendGeneral(line, point.lng, kWptDigits);
    line += "\r\n";
    WriteBytes(file.get(), line);
}

}  // namespace trackmap
