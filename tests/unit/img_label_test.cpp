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

// Some converters keep a letter back in case a combining mark follows it;
// the label still ends with its last letter.
TEST(ImgLabels, EightBitLabelsKeepTheirLastLetterInEveryCodePage)
{
    const struct {
        std::uint16_t codePage;
        std::string bytes;
        const char* label;
    } cases[] = {
        {1251, "\xD2\xE2\xE5\xF0\xF1\xEA\xE0\xFF", "Тверская"},
        {1252, "Stra\xDF" "e", "Straße"},
        {1255, "\xF8\xE7\xE5\xE1 \xE4\xF8\xF6\xEC", "רחוב הרצל"},
        {1255, "\xE3\xE9\xE6\xF0\xE2\xE5\xF3", "דיזנגוף"},
        {1258, "Main Street", "Main Street"},
        {1258, "\xD0inh Ti\xEAn Ho\xE0ng", "Đinh Tiên Hoàng"},
        // A byte the code page leaves undefined comes after the letter before it.
        {1258, "Street\x81", "Street\u0081"},
    };
    for (const auto& c : cases) {
        test::MapBuilder map;
        map.labelEncoding = 9;
        map.codePage = c.codePage;
        EXPECT_EQ(PointLabels(map, {c.bytes + '\0'}), std::string("POI 256 0 0 \"") + c.label + "\"\n") << c.label;
    }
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

// One block of 512 bytes holds the LBL subfile: its header of 208 bytes,
// the zero byte at label offset 0, and the labels.
constexpr size_t kLabelRoomInOneBlock = 512 - 208 - 1;

// mkgmap often puts the label data last in its subfile: the window of a
// label near the end runs past it and holds the whole label all the same.
TEST(ImgLabels, LabelsAtTheEndOfTheSubfileReadWhole)
{
    const std::string mainSt = PackSixBit(Join({Capitals("MAIN ST"), {kEnd}}));
    const std::string tverskaya("\xD2\xE2\xE5\xF0\xF1\xEA\xE0\xFF", 8);
    const struct {
        const char* name;
        std::uint8_t encoding;
        std::string bytes;
        size_t bytesAfter;  // between the label's end and the subfile's
        const char* label;
    } cases[] = {
        {"six-bit, ending the subfile", 6, mainSt, 0, "Main St"},
        {"six-bit, a byte before the end", 6, mainSt, 1, "Main St"},
        {"six-bit, a window less a byte before the end", 6, mainSt, 47 - mainSt.size(), "Main St"},
        // Its last code ends with the buffer, and a code that does is never read.
        {"six-bit without end code, ending the subfile", 6, PackSixBit(Capitals("MAIN STR")), 0, "Main St"},
        {"code page, ending the subfile", 9, tverskaya + '\0', 0, "Тверская"},
        {"code page without zero byte, ending the subfile", 9, tverskaya, 0, "Тверская"},
        {"code page, 30 bytes before the end", 9, tverskaya + '\0', 30, "Тверская"},
    };
    for (const auto& c : cases) {
        test::MapBuilder map;
        map.labelEncoding = c.encoding;
        map.codePage = 1251;
        map.roomAfterLabels = false;
        map.AddLabel(std::string(kLabelRoomInOneBlock - c.bytes.size() - c.bytesAfter, 'x'));
        EXPECT_EQ(PointLabels(map, {c.bytes}), std::string("POI 256 0 0 \"") + c.label + "\"\n") << c.name;
    }
}

// A label is never a reason to lose an object, nor the subdivisions after it.
TEST(ImgLabels, LabelsBeyondTheSubfileAreEmptyAndLoseNothing)
{
    for (std::uint8_t encoding : {6, 9}) {
        const std::string ab = encoding == 6 ? PackSixBit(Join({Capitals("AB"), {kEnd}})) : std::string("AB\0", 3);
        test::MapBuilder map;
        map.labelEncoding = encoding;
        map.codePage = 1252;
        map.roomAfterLabels = false;
        map.AddLabel(std::string(kLabelRoomInOneBlock - ab.size(), 'x'));
        const std::uint32_t last = map.AddLabel(ab);
        const std::uint32_t end = last + static_cast<std::uint32_t>(ab.size());
        test::SubdivisionPlan first, second;
        first.data = test::PolyRecord(0x02, last, 0, 0, 0, "") + test::PolyRecord(0x03, end, 1, 1, 0, "") +
                     test::PolyRecord(0x04, 0x3FFFFF, 2, 2, 0, "");
        second.data = test::PolyRecord(0x05, last, 3, 3, 0, "");
        map.levels = {{test::LevelPlan{24}, {first, second}}};
        test::UnitsRecorder recorder;
        recorder.logBoxes = false;
        EXPECT_EQ(test::ReadMapBytes(map.Container().Build(), recorder), "") << int{encoding};
        const std::string label = encoding == 6 ? "\"Ab\"" : "\"AB\"";
        EXPECT_EQ(recorder.log, "Line 2 " + label + "\nV 0 0\nEnd\n" +
                                    "Line 3 (null)\nV 1 1\nEnd\n"
                                    "Line 4 (null)\nV 2 2\nEnd\n"
                                    "Line 5 " + label + "\nV 3 3\nEnd\n")
            << int{encoding};
    }
}

// Only the subfile's end cuts a window: bytes it holds that the file has
// lost are the fault they always were.
TEST(ImgLabels, LabelsInBlocksTheFileHasLostEndTheReading)
{
    test::MapBuilder map;
    map.labelEncoding = 9;
    map.roomAfterLabels = false;
    map.AddLabel(std::string(kLabelRoomInOneBlock, 'x'));
    const std::uint32_t inSecondBlock = map.AddLabel(std::string("AB\0", 3));
    test::SubdivisionPlan subdivision;
    subdivision.data = test::PolyRecord(0x02, inSecondBlock, 0, 0, 0, "");
    map.levels = {{test::LevelPlan{24}, {subdivision}}};
    std::string container = map.Container().Build();
    container.resize(container.size() - 512);  // the LBL subfile's last block
    test::UnitsRecorder recorder;
    EXPECT_EQ(test::ReadMapBytes(container, recorder),
              "Cannot read map file MAP: a block of the LBL subfile lies past the end of the file\n");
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
    for (int encoding : {0, 10}) {
        test::MapBuilder map;
        map.labelEncoding = static_cast<std::uint8_t>(encoding);
        // Text that gives a label in either encoding, were it read.
        const std::uint32_t label = map.AddLabel("MAIN ST");
        test::SubdivisionPlan subdivision;
        subdivision.kinds = 0x50;
        subdivision.data = test::SubdivisionData(
            {test::PointRecord(0x01, label, 0, 0), test::PolyRecord(0x02, label, 0, 0, 0, "")});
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
