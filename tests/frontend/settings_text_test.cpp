#include <gtest/gtest.h>

#include "frontend/core/text_lines.h"
#include "frontend/core/tools_ini.h"
#include "frontend/core/whole_number.h"

namespace wayloom {
namespace {

TEST(ParseWholeNumber, AcceptsDecimalAndHexadecimalOnly)
{
    struct Case {
        const char* text;
        bool valid;
        int value;
    } cases[] = {
        {"15", true, 15},        {"300", true, 300},     {"  -42", true, -42},
        {"+7", true, 7},         {"00012", true, 12},    {"$1F", true, 31},
        {"0x1f", true, 31},      {"x10", true, 16},      {"X10", true, 16},
        {"-$10", true, -16},     {"0", true, 0},         {"99999", true, 99999},
        {"", false, 0},          {"   ", false, 0},      {"-", false, 0},
        {"$", false, 0},         {"0x", false, 0},       {"1.5", false, 0},
        {"15 ", false, 0},       {"1 5", false, 0},      {"\t15", false, 0},
        {"0X10", false, 0},      {"12a", false, 0},      {"$G", false, 0},
        {"2147483647", true, 2147483647},                {"2147483648", false, 0},
        {"-2147483648", true, -2147483647 - 1},          {"$FFFFFFFFF", false, 0},
    };
    for (const auto& c : cases) {
        int value = 0;
        EXPECT_EQ(ParseWholeNumber(c.text, value), c.valid) << c.text;
        if (c.valid) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
    EXPECT_EQ(NotAWholeNumberText("1.5"), "'1.5' is not a valid integer value");
}

TEST(LinesAfterBlanks, DropsLeadingBlanksAndEmptyLinesAndStopsAtCtrlZ)
{
    using Lines = std::vector<std::string_view>;
    struct Case {
        std::string_view text;
        Lines lines;
    } cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"\r\n\r\n  \t a  \r\n\n\nb\t\r\n   ", {"a  ", "b\t"}},
        {"a\x1a" "b\r\n", {"a"}},
        {"a\r\n\x1a" "b\r\n", {"a"}},
        {"a\rb\r\n", {"a\rb"}},
        {"a\r", {"a\r"}},
        {"a\r\x1a", {"a\r"}},
        {"", {}},
        {" \x01\x1f ", {}},
        {"\xcf\xf0\xe8\r\n", {"\xcf\xf0\xe8"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LinesAfterBlanks(c.text), c.lines) << c.text;
}

constexpr const char* kSavedSettings =
    "#Top:         -12\r\n"
    "#Left:        1300\r\n"
    "#Tail:        250\r\n"
    "#Proximity:   20\r\n"
    "#Map:         C:\\maps\\my city.img\r\n"
    "#Tracks:      D:\\raw\\\r\n";

TEST(ToolsIni, WritesSixPaddedLines)
{
    EXPECT_EQ(FormatToolsIni({-12, 1300, "250", "20", "C:\\maps\\my city.img", "D:\\raw\\"}),
              kSavedSettings);
    EXPECT_EQ(FormatToolsIni({210, 407, "1.5", "", "", ""}),
              "#Top:         210\r\n#Left:        407\r\n#Tail:        1.5\r\n"
              "#Proximity:   \r\n#Map:         \r\n#Tracks:      \r\n");
}

TEST(ToolsIni, ReadsBackWhatItWrote)
{
    const ToolsIniValues values = ReadToolsIni(kSavedSettings);
    EXPECT_EQ(values.top, -12);
    EXPECT_EQ(values.left, 1300);
    EXPECT_EQ(values.tail, 250);
    EXPECT_EQ(values.proximity, 20);
    EXPECT_EQ(values.map, "C:\\maps\\my city.img");
    EXPECT_EQ(values.tracks, "D:\\raw\\");
    EXPECT_TRUE(values.errors.empty());
}

TEST(ToolsIni, ReadsColumnsFromTheFirstCharacterKept)
{
    // Numbers are cut to five characters; the last key read wins; a key may
    // stand anywhere in its line; an indented line still counts its columns
    // from its first character.
    const ToolsIniValues values = ReadToolsIni(
        "#Top:         1234567\r\n"
        "#Tail:        5\r\n"
        "   #Tail:        6\r\n"
        "xx#Left:      $1F\r\n"
        "#Map:         \r\n"
        "#Map:         C:\\a b\\c.mp  \r\n"
        "#Tracks:\r\n"
        "#tracks:      ignored\r\n"
        "no key here\r\n");
    EXPECT_EQ(values.top, 12345);
    EXPECT_EQ(values.tail, 6);
    EXPECT_EQ(values.left, 31);
    EXPECT_EQ(values.map, "C:\\a b\\c.mp  ");
    EXPECT_EQ(values.tracks, "");
    EXPECT_FALSE(values.proximity.has_value());
    EXPECT_TRUE(values.errors.empty());
}

TEST(ToolsIni, ReportsABadNumberAndReadsOn)
{
    const ToolsIniValues values = ReadToolsIni(
        "#Top:         -12\r\n"
        "#Left:        13 0\r\n"
        "#Tail:        250\r\n"
        "#Proximity:   1.5\r\n"
        "#Map:         C:\\m.img\r\n"
        "#Tracks:      D:\\raw\\\r\n"
        "#Top:\r\n");
    EXPECT_EQ(values.errors, (std::vector<std::string>{"'13 0' is not a valid integer value",
                                                       "'1.5' is not a valid integer value",
                                                       "'' is not a valid integer value"}));
    EXPECT_EQ(values.top, -12);
    EXPECT_FALSE(values.left.has_value());
    EXPECT_EQ(values.tail, 250);
    EXPECT_FALSE(values.proximity.has_value());
    EXPECT_EQ(values.map, "C:\\m.img");
    EXPECT_EQ(values.tracks, "D:\\raw\\");
}

}  // namespace
}  // namespace wayloom
