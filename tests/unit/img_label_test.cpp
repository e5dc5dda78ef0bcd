#include <gtest/gtest.h>

#include "support/img_builder.h"
#include "trackmap/img/lbl.h"
#include "trackmap/text/utf8.h"

namespace trackmap::img {
namespace {

using test::PackSixBit;

// Six-bit codes: capitals are the letter's number, 27 shifts to lower case,
// 28 to symbols, 32 to 41 are digits, 48 and above end the label.
constexpr int kLower = 27;
constexpr int kSymbol = 28;
constexpr int kEnd = 63;

int Capital(char c) { return c - 'A' + 1; }
int Digit(char c) { return c - '0' + 32; }

std::vector<int> Capitals(const char* text)
{
    std::vector<int> codes;
    for (; *text; ++text)
        codes.push_back(*text == ' ' ? 0 : *text >= '0' && *text <= '9' ? Digit(*text) : Capital(*text));
    return codes;
}

std::vector<int> Join(std::initializer_list<std::vector<int>> parts)
{
    std::vector<int> codes;
    for (const auto& part : parts)
        codes.insert(codes.end(), part.begin(), part.end());
    return codes;
}

std::string Decode(const std::vector<int>& codes)
{
    std::string window = PackSixBit(codes);
    window.resize(kLabelWindowBytes, '\0');
    return WideToUtf8(DecodeSixBitLabel(reinterpret_cast<const std::uint8_t*>(window.data()), kLabelWindowBytes));
}

TEST(ImgSixBitLabel, LetterRunsKeepTheirFirstLetterAndLowerTheRest)
{
    const struct {
        const char* name;
        std::vector<int> codes;
        const char* label;
    } cases[] = {
        {"words", Join({Capitals("MAIN ST"), {kEnd}}), "Main St"},
        {"apostrophe ends the run", Join({Capitals("O"), {kSymbol, 7}, Capitals("BRIEN"), {kEnd}}), "O'Brien"},
        {"digits are no letters", Join({Capitals("3RD"), {kEnd}}), "3Rd"},
        {"small letter starts a run", Join({{kLower, 1}, Capitals("BC"), {kEnd}}), "abc"},
        {"grave accent", Join({Capitals("A"), {kLower, 0}, Capitals("B"), {kEnd}}), "A`B"},
        {"code that gives nothing keeps the run", Join({Capitals("A"), {29}, Capitals("B"), {kEnd}}), "Ab"},
        {"codes 42 to 47 give nothing", Join({Capitals("A"), {42, 47}, Capitals("B"), {kEnd}}), "Ab"},
        {"symbol shift then an end code", Join({Capitals("A"), {kSymbol, 48}, Capitals("B"), {kEnd}}), "Ab"},
        {"symbols of every range",
         Join({{kSymbol, 0, kSymbol, 15, kSymbol, 26, kSymbol, 31, kSymbol, 43, kSymbol, 47}, {kEnd}}),
         "@/:?[_"},
        {"unlisted symbols give nothing", Join({{kSymbol, 16, kSymbol, 25, kSymbol, 32, kSymbol, 42}, {kEnd}}), ""},
        {"lower-case shift beyond the letters", Join({Capitals("A"), {kLower, 27}, Capitals("B"), {kEnd}}), "Ab"},
        {"end code at once", {48, 1, 2}, ""},
        {"digits", Join({Capitals("ROUTE 66"), {kEnd}}), "Route 66"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Decode(c.codes), c.label) << c.name;
}

TEST(ImgSixBitLabel, WindowWithoutEndCodeYieldsSixtyThreeCharacters)
{
    const std::string label = Decode(std::vector<int>(64, Capital('A')));
    EXPECT_EQ(label, "A" + std::string(62, 'a'));
}

// A map with one point per label, to read labels through the whole reader.
std::string PointLabels(test::MapBuilder& map, const std::vector<std::string>& labels)
{
    std::string points;
    for (const std::string& label : labels)
        points += test::PointRecord(0x01, map.AddLabel(label), 0, 0);
    test::SubdivisionPlan subdivision;
    subdivision.kinds = 0x10;
    subdivision.data = points;
    map.levels = {{test::LevelPlan{24}, {subdivision}}};
    test::UnitsRecorder recorder;
    recorder.logBoxes = false;
    const std::string console = test::ReadMapBytes(map.Container().Build(), recorder, 0x10);
    return console + recorder.log;
}

TEST(ImgLabels, EightBitLabelsInTheirCodePageKeepTheirCase)
{
    test::MapBuilder map;
    map.labelEncoding = 9;
    map.codePage = 1251;
    EXPECT_EQ(PointLabels(map, {std::string("\xD2\xE2\xE5\xF0\xF1\xEA\xE0\xFF 1\0", 11), std::string(60, 'x')}),
              "POI 256 0 0 \"Тверская 1\"\n"
              "POI 256 0 0 \"" + std::string(47, 'x') + "\"\n");
}

// Code page 65001 is UTF-8; what is not well formed becomes U+FFFD alike on
// every platform.
TEST(ImgLabels, UnicodeCodePageLabelsAreReadAsUtf8)
{
    std::string cyrillic;
    for (int i = 0; i < 24; ++i)
        cyrillic += "\xD0\x9F";
    const struct {
        const char* name;
        std::string bytes;
        std::string label;
    } cases[] = {
        {"two-byte character", "Stra\xC3\x9F" "e", "Straße"},
        {"character cut by the window's end", cyrillic, [] {
             std::string text;
             for (int i = 0; i < 23; ++i)
                 text += "П";
             return text + "\uFFFD";
         }()},
        {"Latin-1 byte", "Stra\xDF" "e", "Stra\uFFFD" "e"},
        {"sequence broken off before a letter", "\xE2\x82" "A", "\uFFFD" "A"},
        {"too long a form", "\xC0\xAF" "x", "\uFFFD\uFFFD" "x"},
        {"surrogate", "\xED\xA0\x80" "z", "\uFFFD\uFFFD" "z"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD"},
        {"beyond the plane of two-byte units", "\xF0\x9F\x98\x80!", "\U0001F600!"},
    };
    for (const auto& c : cases) {
        test::MapBuilder map;
        map.labelEncoding = 9;
        map.codePage = 65001;
        EXPECT_EQ(PointLabels(map, {c.bytes + '\0'}), "POI 256 0 0 \"" + c.label + "\"\n") << c.name;
    }
}

TEST(ImgLabels, LabelsAnywhereInALargeLabelSectionReadWhole)
{
    // Some 16 KB of labels of many lengths, so that windows start and end
    // at every kind of place in the chunks the reader takes.
    test::MapBuilder map;
    map.labelEncoding = 9;
    map.codePage = 1252;
    std::vector<std::string> labels;
    std::string expected;
    for (int i = 0; i < 400; ++i) {
        const int number = (i * 163) % 400;
        const std::string text = "Street " + std::to_string(number) + std::string(static_cast<size_t>(number % 37), 'x');
        labels.push_back(text + '\0');
        expected += "POI 256 0 0 \"" + text + "\"\n";
    }
    EXPECT_EQ(PointLabels(map, labels), expected);
}

TEST(ImgLabels, OffsetsCountInUnitsTheHeaderGives)
{
    test::MapBuilder map;
    map.labelOffsetShift = 2;
    const std::vector<std::string> labels = {PackSixBit(Join({Capitals("AB"), {kEnd}})),
                                             PackSixBit(Join({Capitals("CD"), {kEnd}}))};
    EXPECT_EQ(PointLabels(map, labels), "POI 256 0 0 \"Ab\"\nPOI 256 0 0 \"Cd\"\n");
}

TEST(ImgLabels, OtherEncodingsGiveEmptyLabelsWithoutReadingThem)
{
    // Offsets far beyond the LBL subfile: any read of them would fail.
    constexpr std::uint32_t kFarLabel = 0x3FFFFF;
    for (int encoding : {0, 10}) {
        test::MapBuilder map;
        map.labelEncoding = static_cast<std::uint8_t>(encoding);
        test::SubdivisionPlan subdivision;
        subdivision.kinds = 0x50;
        subdivision.data = test::SubdivisionData(
            {test::PointRecord(0x01, kFarLabel, 0, 0), test::PolyRecord(0x02, kFarLabel, 0, 0, 0, "")});
        map.levels = {{test::LevelPlan{24}, {subdivision}}};
        test::UnitsRecorder recorder;
        recorder.logBoxes = false;
        const std::string console = test::ReadMapBytes(map.Container().Build(), recorder, 0x50);
        EXPECT_EQ(console, "") << encoding;
        // An empty label reaches a line as no label at all, a point as "".
        EXPECT_EQ(recorder.log, "Line 2 (null)\nV 0 0\nEnd\nPOI 256 0 0 \"\"\n") << encoding;
    }
}

}  // namespace
}  // namespace trackmap::img
