#include "tools_ini.h"

#include "text_lines.h"
#include "whole_number.h"

namespace wayloom {

namespace {

constexpr size_t kValueColumn = 14;      // values begin in column 15
constexpr size_t kNumberCharacters = 5;  // a numeric value is read from five characters

constexpr const char* kTopKey = "#Top:";
constexpr const char* kLeftKey = "#Left:";
constexpr const char* kTailKey = "#Tail:";
constexpr const char* kProximityKey = "#Proximity:";
constexpr const char* kMapKey = "#Map:";
constexpr const char* kTracksKey = "#Tracks:";

std::string SettingLine(const char* key, const std::string& value)
{
    std::string line = key;
    line.resize(kValueColumn, ' ');
    return line + value + "\r\n";
}

std::string_view ValueFrom(std::string_view line, size_t count)
{
    return line.size() > kValueColumn ? line.substr(kValueColumn, count) : std::string_view();
}

void ReadNumber(std::string_view line, std::optional<int>& target, std::vector<std::string>& errors)
{
    const std::string_view text = ValueFrom(line, kNumberCharacters);
    int value = 0;
    if (ParseWholeNumber(text, value))
        target = value;
    else
        errors.push_back(NotAWholeNumberText(text));
}

bool HasKey(std::string_view line, const char* key)
{
    return line.find(key) != std::string_view::npos;
}

}  // namespace

std::string FormatToolsIni(const ToolsIniSettings& settings)
{
    return SettingLine(kTopKey, std::to_string(settings.top)) +
           SettingLine(kLeftKey, std::to_string(settings.left)) +
           SettingLine(kTailKey, settings.tail) + SettingLine(kProximityKey, settings.proximity) +
           SettingLine(kMapKey, settings.map) + SettingLine(kTracksKey, settings.tracks);
}

ToolsIniValues ReadToolsIni(std::string_view text)
{
    ToolsIniValues values;
    for (std::string_view line : LinesAfterBlanks(text)) {
        if (HasKey(line, kTailKey))
            ReadNumber(line, values.tail, values.errors);
        if (HasKey(line, kProximityKey))
            ReadNumber(line, values.proximity, values.errors);
        if (HasKey(line, kTopKey))
            ReadNumber(line, values.top, values.errors);
        if (HasKey(line, kLeftKey))
            ReadNumber(line, values.left, values.errors);
        if (HasKey(line, kMapKey))
            values.map = std::string(ValueFrom(line, std::string_view::npos));
        if (HasKey(line, kTracksKey))
            values.tracks = std::string(ValueFrom(line, std::string_view::npos));
    }
    return values;
}

}  // namespace wayloom
