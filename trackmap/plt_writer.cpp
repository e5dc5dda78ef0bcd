#include "plt_writer.h"

#include "output_file.h"
#include "text/number_text.h"

namespace trackmap {

namespace {
constexpr int kPltDigits = 12;
}  // namespace

PLTWriter::PLTWriter(const std::wstring& fileName, int trackColour, bool append)
{
    bool appending = false;
    file = OpenOutputFile(fileName, append, appending);
    if (appending)
        return;
    WriteBytes(file.get(),
               "OziExplorer Track Point File Version 2.1\r\n"
               "WGS 84\r\n"
               "Altitude is in Feet\r\n"
               "Reserved\r\n"
               "0,2," + std::to_string(trackColour) + ",,0,0,2,0\r\n"
               "1\r\n");
}

void PLTWriter::BeginTrack(int, const char*, double) { newSegment = 1; }

void PLTWriter::AddPoint(const Point& point, double time)
{
    line.clear();
    AppendGeneral(line, point.lat, kPltDigits);
    line += ',';
    AppendGeneral(line, point.lng, kPltDigits);
    line += newSegment ? ",1,0," : ",0,0,";
    AppendGeneral(line, time, kPltDigits);
    line += ",\r\n";
    WriteBytes(file.get(), line);
    newSegment = 0;
}

}  // namespace trackmap
