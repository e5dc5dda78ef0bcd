// The floor of the new-road finder's running time: reads a map and a track
// and parses every item the readers parse (every vertex and position of the
// map, every field of every track point up to the time), then throws it all
// away. Nothing a run of the finder does can cost less.
//
//   read_floor <map.mp> <track.plt>

#include <cstdint>
#include <string_view>

#include "trackmap/platform/console.h"
#include "trackmap/platform/file.h"
#include "trackmap/text/find_byte.h"
#include "trackmap/text/line_reader.h"
#include "trackmap/text/number_text.h"

using namespace trackmap;

namespace {

// Everything parsed flows into this sum, so no work can be optimised away.
struct Sink {
    double sum = 0.0;
    uint64_t items = 0;
    void Take(double value)
    {
        sum += value;
        ++items;
    }
};

void ReadNumber(const char*& pos, const char* end, Sink& sink)
{
    double value = 0.0;
    if (ParseClassicDouble(pos, end, value))
        sink.Take(value);
}

// One character of any kind after optional blanks, as the readers take a
// separator.
void SkipSeparator(const char*& pos, const char* end)
{
    pos = SkipClassicSpace(pos, end);
    if (pos != end)
        ++pos;
}

void ParseHexType(std::string_view value, Sink& sink)
{
    if (value.size() < 3 || value[0] != '0' || value[1] != 'x')
        return;
    uint64_t type = 0;
    for (size_t i = 2; i < value.size(); ++i) {
        const char c = value[i];
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0)
            break;
        type = type * 16 + static_cast<uint64_t>(digit);
    }
    sink.Take(static_cast<double>(type));
}

void ParseVertex(const char*& pos, const char* end, Sink& sink)
{
    ReadNumber(pos, end, sink);
    SkipSeparator(pos, end);
    ReadNumber(pos, end, sink);
}

bool ReadMap(const std::wstring& name, Sink& sink)
{
    FilePtr file = OpenFile(name, "rb");
    if (!file)
        return false;
    enum class Section { None, Point, Line } section = Section::None;
    LineReader lines(file.get());
    std::string_view line;
    while (lines.Next(line)) {
        line = line.substr(0, FindIn(line, ';'));
        if (!line.empty() && line[0] == '[') {
            if (section == Section::Point)
                sink.Take(1.0);
            std::string_view sectionName = line.substr(1);
            sectionName = sectionName.substr(0, FindIn(sectionName, ']'));
            section = sectionName == "POI" || sectionName == "RGN10"        ? Section::Point
                      : sectionName == "POLYLINE" || sectionName == "RGN40" ? Section::Line
                                                                            : Section::None;
            continue;
        }
        if (section == Section::None)
            continue;
        const size_t equals = FindIn(line, '=');
        const std::string_view key = line.substr(0, equals);
        const std::string_view value = equals == std::string_view::npos ? std::string_view() : line.substr(equals + 1);
        const char* pos = value.data();
        const char* end = pos + value.size();
        if (key == "Label") {
            sink.Take(static_cast<double>(value.size()));
        } else if (key == "Type") {
            ParseHexType(value, sink);
        } else if (section == Section::Point && (key == "Data0" || key == "Origin0")) {
            SkipSeparator(pos, end);
            ParseVertex(pos, end, sink);
        } else if (section == Section::Line && key == "Data0") {
            for (;;) {
                const char* open = FindByte(pos, end, '(');
                if (open == end)
                    break;
                const char* close = FindByte(open + 1, end, ')');
                if (close == end)
                    break;
                const char* group = open + 1;
                ParseVertex(group, close, sink);
                pos = close + 1;
            }
        }
    }
    return true;
}

bool ReadTrack(const std::wstring& name, Sink& sink)
{
    FilePtr file = OpenFile(name, "rb");
    if (!file)
        return false;
    LineReader lines(file.get());
    std::string_view line;
    for (int header = 0; header < 6 && lines.Next(line); ++header)
        sink.Take(static_cast<double>(line.size()));
    while (lines.Next(line)) {
        const char* pos = line.data();
        const char* end = pos + line.size();
        ReadNumber(pos, end, sink);  // latitude
        SkipSeparator(pos, end);
        ReadNumber(pos, end, sink);  // longitude
        SkipSeparator(pos, end);
        pos = SkipClassicSpace(pos, end);
        if (pos != end)
            sink.Take(*pos++ == '1' ? 1.0 : 0.0);  // segment break flag
        SkipSeparator(pos, end);
        ReadNumber(pos, end, sink);  // altitude
        SkipSeparator(pos, end);
        ReadNumber(pos, end, sink);  // time
    }
    return true;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 3) {
        NarrowErr() << "usage: read_floor <map.mp> <track.plt>\n";
        return 2;
    }
    Sink sink;
    if (!ReadMap(argv[1], sink) || !ReadTrack(argv[2], sink)) {
        NarrowErr() << "cannot open the input files\n";
        return 1;
    }
    NarrowOut() << "items " << static_cast<long long>(sink.items) << ", sum " << sink.sum << "\n";
    return 0;
}
