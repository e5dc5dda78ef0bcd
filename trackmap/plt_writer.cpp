#include "plt_writer.h"

#include <cstring>

#include "output_file.h"
#include "text/number_text.h"

namespace trackmap {

namespace {

constexpr int kPltDigits = 12;
// Lines are gathered and handed to the file in blocks: a finder writes
// hundreds of thousands of them, and a stdio call per line costs as much as
// formatting it.
constexpr size_t kPendingBytes = 64 * 1024;
constexpr size_t kMostLineBytes = 3 * kMostGeneralChars + 16;

char* Put(char* out, const char* text, size_t length)
{
    std::memcpy(out, text, length);
    return out + length;
}

}  // namespace

PLTWriter::PLTWriter(const std::wstring& fileName, int trackColour, bool append)
{
    bool appending = false;
    file.Open(fileName, append, appending);
    if (file.IsOpen())
        pending.resize(kPendingBytes);
    if (appending)
        return;
    file.Write("OziExplorer Track Point File Version 2.1\r\n"
               "WGS 84\r\n"
               "Altitude is in Feet\r\n"
               "Reserved\r\n"
               "0,2," + std::to_string(trackColour) + ",,0,0,2,0\r\n"
               "1\r\n");
}

PLTWriter::~PLTWriter() { Flush(); }

void PLTWriter::Flush()
{
    file.Write(std::string_view(pending.data(), pendingBytes));
    pendingBytes = 0;
}

void PLTWriter::BeginTrack(int, const char*, double) { newSegment = 1; }

void PLTWriter::AddPoint(const Point& point, double time)
{
    if (!file.IsOpen())
        return;
    if (pending.size() - pendingBytes < kMostLineBytes)
        Flush();
    char* out = pending.data() + pendingBytes;
    out = WriteGeneral(out, point.lat, kPltDigits);
    *out++ = ',';
    out = WriteGeneral(out, point.lng, kPltDigits);
    out = newSegment ? Put(out, ",1,0,", 5) : Put(out, ",0,0,", 5);
    out = WriteGeneral(out, time, kPltDigits);
    out = Put(out, ",\r\n", 3);
    pendingBytes = static_cast<size_t>(out - pending.data());
    newSegment = 0;
}

}  // namespace trackmap
