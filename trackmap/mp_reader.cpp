#include "mp_reader.h"

#include <cstdint>
#include <string_view>

#include "platform/console.h"
#include "platform/file.h"
#include "text/find_byte.h"
#include "text/line_reader.h"
#include "text/number_text.h"

namespace trackmap {

namespace {

// Counts the point sections read in the whole run, across files.
long long pointSectionsRead = 0;

enum class Section { None, Point, Line };

bool IsHexDigit(char c, unsigned& value)
{
    if (c >= '0' && c <= '9')
        value = static_cast<unsigned>(c - '0');
    else if (c >= 'a' && c <= 'f')
        value = static_cast<unsigned>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F')
        value = static_cast<unsigned>(c - 'A' + 10);
    else
        return false;
    return true;
}

// A type is written "0x" and hexadecimal digits; any other form, or one too
// large for 32 bits, is no type.
bool ParseType(std::string_view value, int& type)
{
    if (value.substr(0, 2) != "0x")
        return false;
    std::uint64_t number = 0;
    size_t digits = 0;
    unsigned digit = 0;
    for (size_t i = 2; i < value.size() && IsHexDigit(value[i], digit); ++i, ++digits) {
        number = number * 16 + digit;
        if (number > 0xFFFFFFFFu)
            return false;
    }
    if (digits == 0)
        return false;
    type = static_cast<int>(static_cast<std::uint32_t>(number));
    return true;
}

// "55.5,37.5" or any one character in place of the comma; blanks allowed
// around both numbers. Whatever follows the longitude is not read. Parses
// straight into `point`, which a failure may leave half written: a copy of
// a whole point just after its halves were stored would stall the
// processor (no store forwarding) for every vertex of a map.
bool ParseLatLng(const char*& pos, const char* end, Point& point)
{
    if (!ParseClassicDouble(pos, end, point.lat))
        return false;
    pos = SkipClassicSpace(pos, end);
    if (pos == end)
        return false;
    ++pos;
    return ParseClassicDouble(pos, end, point.lng);
}

// A point position: "(55.5,37.5)", the parenthesis being any one character.
bool ParsePosition(std::string_view value, Point& point)
{
    const char* pos = SkipClassicSpace(value.data(), value.data() + value.size());
    const char* end = value.data() + value.size();
    if (pos == end)
        return false;
    ++pos;
    return ParseLatLng(pos, end, point);
}

class MpFileReader {
public:
    explicit MpFileReader(const MpReader& reader) : reader_(reader) {}

    void HandleLine(std::string_view line)
    {
        // A comment runs from the first ';' to the end of the line, even
        // inside a label.
        line = line.substr(0, FindIn(line, ';'));
        if (!line.empty() && line[0] == '[')
            HandleSectionLine(line.substr(1));
        else if (section_ != Section::None)
            HandleKeyLine(line);
    }

private:
    void HandleSectionLine(std::string_view rest)
    {
        if (section_ == Section::Point)
            EndPointSection();
        section_ = Section::None;
        const std::string_view name = rest.substr(0, FindIn(rest, ']'));
        if ((name == "POI" || name == "RGN10") && (reader_.points || reader_.map)) {
            section_ = Section::Point;
            positionSeen_ = false;
        } else if ((name == "POLYLINE" || name == "RGN40") && (reader_.tracks || reader_.map)) {
            section_ = Section::Line;
        } else {
            return;
        }
        type_ = 0;
        label_.clear();
    }

    void HandleKeyLine(std::string_view line)
    {
        const size_t equals = FindIn(line, '=');
        const std::string_view key = line.substr(0, equals);
        const std::string_view value =
            equals == std::string_view::npos ? std::string_view() : line.substr(equals + 1);
        if (key == "Label") {
            label_.assign(value);
        } else if (key == "Type") {
            ParseType(value, type_);
        } else if (section_ == Section::Point && (key == "Data0" || key == "Origin0")) {
            // An unreadable position keeps the one read before, if any.
            Point read;
            if (ParsePosition(value, read)) {
                position_ = read;
                positionSeen_ = true;
            }
        } else if (section_ == Section::Line && key == "Data0") {
            DeliverPolyline(value);
        }
    }

    void EndPointSection()
    {
        ++pointSectionsRead;
        NarrowOut() << pointSectionsRead << "\r";
        if (!positionSeen_)
            return;
        if (reader_.points)
            reader_.points->AddWaypoint(position_, label_.c_str(), type_);
        if (reader_.map) {
            WidenLabel(label_.c_str(), wideLabel_);
            reader_.map->AddPOI(type_, position_, wideLabel_.c_str());
        }
    }

    // Vertex groups "(lat,lng)" from left to right; text between them is
    // ignored, a group without its ')' ends the line, and a group whose
    // numbers cannot be read is skipped.
    void DeliverPolyline(std::string_view value)
    {
        if (reader_.map) {
            WidenLabel(label_.c_str(), wideLabel_);
            reader_.map->BeginPolyline(type_, wideLabel_.c_str());
        }
        if (reader_.tracks)
            reader_.tracks->BeginTrack(type_, label_.c_str(), 0.0);
        for (;;) {
            const size_t open = FindIn(value, '(');
            if (open == std::string_view::npos)
                break;
            const size_t close = FindIn(value, ')', open + 1);
            if (close == std::string_view::npos)
                break;
            const std::string_view group = value.substr(open + 1, close - open - 1);
            value.remove_prefix(close + 1);
            const char* pos = group.data();
            Point vertex;
            if (!ParseLatLng(pos, group.data() + group.size(), vertex))
                continue;
            if (reader_.map)
                reader_.map->AddPoint(vertex);
            if (reader_.tracks)
                reader_.tracks->AddPoint(vertex, 0.0);
        }
        if (reader_.map)
            reader_.map->EndFeature();
    }

    const MpReader& reader_;
    Section section_ = Section::None;
    bool positionSeen_ = false;
    int type_ = 0;
    std::string label_;
    std::wstring wideLabel_;  // kept, so that a label costs no allocation
    Point position_;
};

}  // namespace

bool ReadMpFile(const MpReader& reader)
{
    FilePtr file = OpenFile(reader.fileName, "rb");
    if (!file) {
        WideOut() << L"Cannot open file " << reader.fileName << L"\n";
        return false;
    }
    MpFileReader mp(reader);
    LineReader lines(file.get());
    std::string_view line;
    while (lines.Next(line))
        mp.HandleLine(line);
    // A point section still open at the end of the file has no end line and
    // is neither counted nor delivered.
    return !lines.ReadFailed();
}

void WidenLabel(const char* label, std::wstring& wide)
{
    size_t length = 0;
    while (length < kMaxWideLabelChars && label[length] != '\0')
        ++length;
    wide.resize(length);
    for (size_t i = 0; i < length; ++i)
        wide[i] = static_cast<wchar_t>(static_cast<unsigned char>(label[i]));
}

}  // namespace trackmap
