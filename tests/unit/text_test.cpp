#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <locale>
#include <random>
#include <string>
#include <vector>

#include "support/test_paths.h"
#include "trackmap/geo.h"
#include "trackmap/platform/file.h"
#include "trackmap/text/line_reader.h"
#include "trackmap/text/number_text.h"
#include "trackmap/text/utf8.h"

namespace trackmap {
namespace {

TEST(FormatGeneral, MatchesPrintfGeneralFormat)
{
    struct Case {
        double value;
        int digits;
        const char* text;
    } cases[] = {
        {55.123456789012345, 12, "55.123456789"},
        {39000.25, 12, "39000.25"},
        {0.0, 12, "0"},
        {-0.0, 12, "-0"},
        {0.0001, 12, "0.0001"},
        {0.00001234, 12, "1.234e-05"},
        {1e12, 12, "1e+12"},
        {999999999999.0, 12, "999999999999"},
        {1.5, 6, "1.5"},
        {1234567.0, 6, "1.23457e+06"},
        {37.5, 8, "37.5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatGeneral(c.value, c.digits), c.text) << c.value;
}

TEST(ParseClassicDouble, ReadsWhatAClassicStreamReads)
{
    struct Case {
        const char* text;
        bool ok;
        double value;
        size_t consumed;
    } cases[] = {
        {"55.5", true, 55.5, 4},
        {"  -37.25,rest", true, -37.25, 8},
        {"+4", true, 4.0, 2},
        {"1e3x", true, 1000.0, 3},
        {"1.", true, 1.0, 2},
        {".5", true, 0.5, 2},
        {"2E-2", true, 0.02, 4},
        {"50m", true, 50.0, 2},
        {"", false, 0, 0},
        {"abc", false, 0, 0},
        {"-", false, 0, 1},
        {"+-5", false, 0, 1},
        {"-+5", false, 0, 1},
        {".", false, 0, 1},
        {"1e", false, 0, 2},
        {"1e+", false, 0, 3},
        {"inf", false, 0, 0},
        {"1e999", false, 0, 5},
        // Too small for a double: zero of its sign, as a stream reads it.
        {"1e-400", true, 0.0, 6},
        {"-2.4e-324x", true, -0.0, 9},
        {"0.000001e-99999999999999999999", true, 0.0, 30},
    };
    for (const auto& c : cases) {
        const char* pos = c.text;
        double value = -1.0;
        EXPECT_EQ(ParseClassicDouble(pos, c.text + std::strlen(c.text), value), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
            EXPECT_EQ(std::signbit(value), std::signbit(c.value)) << c.text;
        }
        else
            EXPECT_EQ(value, -1.0) << c.text;
        EXPECT_EQ(static_cast<size_t>(pos - c.text), c.consumed) << c.text;
    }
}

TEST(ParseClassicDouble, WideTextReadsTheSame)
{
    struct Case {
        const wchar_t* text;
        double value;
        size_t consumed;
    } cases[] = {
        {L" 120.75tail", 120.75, 7},
        {L"-1.5e300,", -1.5e300, 8},                            // beyond the powers of ten held exactly
        {L"12345678901234567890", 12345678901234567890.0, 20},  // more digits than 64 bits hold
    };
    for (const auto& c : cases) {
        const wchar_t* pos = c.text;
        double value = 0;
        ASSERT_TRUE(ParseClassicDouble(pos, c.text + std::wcslen(c.text), value));
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(static_cast<size_t>(pos - c.text), c.consumed);
    }
}

std::uint64_t Bits(double value)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The correctly rounded value, bit for bit, for numbers on both sides of every
// limit of a shortcut: 2^53, 19 and 20 digits, powers of ten up to 10^22 and
// beyond, halfway cases, leading and trailing zeros, negative zero.
TEST(ParseClassicDouble, RoundsExactlyAsFromChars)
{
    std::vector<std::string> texts = {
        "9007199254740992",       "9007199254740993",         "9007199254740995",
        "-9007199254740993e-22",  "1e22",                     "1e23",
        "9007199254740993e22",    "0.1",                      "-0",
        "-0.000",                 "00000000000000000000000012.5", "1.00000000000000000000000001",
        "1.7976931348623157e308", "4.9e-324",                 "2.2250738585072011e-308",
        "123456789012345678901234e-30",
    };
    std::mt19937_64 random(20261212);
    const auto digits = [&](int count) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += static_cast<char>('0' + random() % 10);
        return text;
    };
    for (int i = 0; i < 200000; ++i) {
        std::string text = random() % 2 ? "-" : "";
        text += digits(static_cast<int>(random() % 21));
        if (random() % 2 || text.empty() || text == "-")
            text += "." + digits(1 + static_cast<int>(random() % 21));
        if (random() % 3 == 0)
            text += "e" + std::to_string(static_cast<int>(random() % 81) - 40);
        texts.push_back(text);
    }
    for (const std::string& text : texts) {
        const char* end = text.data() + text.size();
        double expected = 0.0;
        const auto reference = std::from_chars(text.data(), end, expected);
        ASSERT_EQ(reference.ptr, end) << text;
        const char* pos = text.data();
        double value = -1.0;
        ASSERT_TRUE(ParseClassicDouble(pos, end, value)) << text;
        EXPECT_EQ(pos, end) << text;
        EXPECT_EQ(Bits(value), Bits(expected)) << text;
    }
}

// Files and the console keep the full stop under a locale with a decimal comma.
TEST(NumberText, IgnoresTheUserLocale)
{
    const char* chosen = std::setlocale(LC_ALL, "ru_RU.UTF-8");
    if (!chosen)
        GTEST_SKIP() << "ru_RU.UTF-8 is not installed";
    std::locale::global(std::locale(""));
    EXPECT_EQ(FormatGeneral(1.5, 12), "1.5");
    const char text[] = "2.25";
    const char* pos = text;
    double value = 0;
    EXPECT_TRUE(ParseClassicDouble(pos, text + 4, value));
    EXPECT_EQ(value, 2.25);
    std::locale::global(std::locale::classic());
    std::setlocale(LC_ALL, "C");
}

TEST(Utf8, RoundTripsTextAndInvalidBytes)
{
    EXPECT_EQ(Utf8ToWide("Trassa \xd0\x9c\xd0\xba"), L"Trassa \u041c\u043a");
    EXPECT_EQ(WideToUtf8(L"\u041c\u043a \U0001F600"), "\xd0\x9c\xd0\xba \xf0\x9f\x98\x80");
    const std::string invalid = "a\xff\xc0\x80z\xe2\x82";
    EXPECT_EQ(WideToUtf8(Utf8ToWide(invalid)), invalid);
}

TEST(LineReader, SplitsLinesOfAnyLength)
{
    const std::wstring dir = test::MakeTempDir("line_reader");
    const std::string longLine(200000, 'x');
    // A line feed at every place of a 16-byte block and past it, among
    // bytes of every kind.
    std::string ladder;
    std::vector<std::string> ladderLines;
    for (int length = 0; length < 48; ++length) {
        std::string line;
        for (int i = 0; i < length; ++i)
            line += static_cast<char>(i % 2 == 0 ? 0x8A : (length + i) % 10);
        ladderLines.push_back(line);
        ladder += line + "\n";
    }
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"\n\n", {"", ""}},
        {"a\r\r\n", {"a\r"}},
        {"x\r", {"x"}},
        {longLine + "\r\n" + "end", {longLine, "end"}},
        {ladder, ladderLines},
    };
    for (const auto& c : cases) {
        const std::wstring name = dir + L"/lines.txt";
        test::WriteFileBytes(name, c.bytes);
        FilePtr file = OpenFile(name, "rb");
        ASSERT_TRUE(file);
        LineReader reader(file.get());
        std::vector<std::string> lines;
        std::string_view line;
        while (reader.Next(line))
            lines.emplace_back(line);
        EXPECT_EQ(lines, c.lines) << c.bytes.size();
    }
}

TEST(MakeSegment, PutsTheLesserEndFirst)
{
    struct Case {
        Point p, q, a, b;
    } cases[] = {
        {{10, 5}, {9, 7}, {9, 7}, {10, 5}},
        {{10, 7}, {10, 5}, {10, 5}, {10, 7}},
        {{1, 2}, {1, 2}, {1, 2}, {1, 2}},
        {{-3, 0}, {2, 0}, {-3, 0}, {2, 0}},
    };
    for (const auto& c : cases) {
        const Segment s = MakeSegment(c.p, c.q);
        EXPECT_EQ(s.a.lat, c.a.lat);
        EXPECT_EQ(s.a.lng, c.a.lng);
        EXPECT_EQ(s.b.lat, c.b.lat);
        EXPECT_EQ(s.b.lng, c.b.lng);
    }
}

}  // namespace
}  // namespace trackmap
