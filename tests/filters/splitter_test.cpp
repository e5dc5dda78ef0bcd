#include <gtest/gtest.h>

#include "support/console_capture.h"
#include "support/test_paths.h"
#include "tools/Piecemill/splitter.h"
#include "trackmap/text/utf8.h"

namespace trackmap {
namespace {

TEST(PieceName, NumbersHaveAtLeastThreeDigits)
{
    const struct {
        const wchar_t* base;
        int number;
        const wchar_t* name;
    } cases[] = {
        {L"part", 0, L"part000.plt"},
        {L"ResultTracks\\", 1, L"ResultTracks\\001.plt"},
        {L"", 42, L"042.plt"},
        {L"p", 999, L"p999.plt"},
        {L"p", 1000, L"p1000.plt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PieceName(c.base, c.number), c.name) << WideToUtf8(c.name);
}

// Every spelling of a piece number at the end of the source's name is
// tried, wherever the base name ends among its digits.
TEST(PieceNumberOfSource, FindsTheSourceAmongThePiecesItsNameCouldBe)
{
    const std::wstring dir = test::MakeTempDir("piece_number_of_source");
    for (const wchar_t* name : {L"/part002.plt", L"/p1000.plt", L"/p21042.plt", L"/part0002.plt", L"/track.plt"})
        test::WriteFileBytes(dir + name, "");
    constexpr int kNone = -1;
    const struct {
        const wchar_t* source;
        const wchar_t* base;
        int number;
    } cases[] = {
        {L"/part002.plt", L"/part", 2},
        {L"/p1000.plt", L"/p", 1000},
        {L"/p21042.plt", L"/p", 21042},
        {L"/p21042.plt", L"/p2", 1042},
        {L"/p21042.plt", L"/p21", 42},
        {L"/part002.plt", L"/par", kNone},
        {L"/part002.plt", L"/part00", kNone},  // piece 2 of it is part00002.plt
        {L"/part0002.plt", L"/part", kNone},   // piece 2 has three digits
        {L"/track.plt", L"/track", kNone},
        {L"/missing007.plt", L"/missing", kNone},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PieceNumberOfSource(dir + c.source, dir + c.base).value_or(kNone), c.number) << WideToUtf8(c.source);
}

// Only a piece the run writes, given the track's segments, is refused, and
// the count is made without a word.
TEST(SourceIsAPiece, IsAPieceTheRunWrites)
{
    const std::wstring dir = test::MakeTempDir("source_is_a_piece");
    const std::string header = "OziExplorer Track Point File Version 2.1\r\nWGS 84\r\nAltitude is in Feet\r\n"
                               "Reserved\r\n0,2,255,,0,0,2,0\r\n1\r\n";
    // Three segments, so pieces 000 to 002.
    const std::string threePieces = header + "1,2,1,0,3\r\n4,5,1,0,6\r\n7,8,1,0,9\r\n7,8,0,0,9\r\n";
    for (const wchar_t* name : {L"/t001.plt", L"/t002.plt", L"/t003.plt"})
        test::WriteFileBytes(dir + name, threePieces);
    const struct {
        const wchar_t* name;
        bool isAPiece;
    } cases[] = {{L"/t001.plt", true}, {L"/t002.plt", true}, {L"/t003.plt", false}};
    for (const auto& [name, isAPiece] : cases) {
        test::ConsoleCapture console;
        EXPECT_EQ(SourceIsAPiece(dir + name, dir + L"/t"), isAPiece) << WideToUtf8(name);
        EXPECT_EQ(console.all.empty(), !isAPiece) << console.all;
    }
}

// Segment starts without points in between open no piece and use no number.
TEST(Splitter, OpensAPieceAtTheFirstPointOfEachSegment)
{
    const std::wstring base = test::MakeTempDir("splitter") + L"/p";
    test::ConsoleCapture console;
    RunOutcome outcome;
    {
        Splitter splitter(base, base + L"source.plt", outcome);
        splitter.BeginTrack(0, "", 0.0);
        splitter.BeginTrack(0, "", 0.0);
        splitter.AddPoint(Point{1, 2}, 3.0);
        splitter.BeginTrack(0, "", 0.0);
        splitter.BeginTrack(0, "", 0.0);
        splitter.AddPoint(Point{4, 5}, 6.0);
        splitter.AddPoint(Point{7, 8}, 9.0);
        // The last piece is completed when the splitter goes.
    }
    EXPECT_EQ(outcome.ExitCode(), 0);
    const std::string header =
        "OziExplorer Track Point File Version 2.1\r\nWGS 84\r\nAltitude is in Feet\r\nReserved\r\n"
        "0,2,255,,0,0,2,0\r\n1\r\n";
    EXPECT_EQ(test::ReadFileBytes(base + L"000.plt"), header + "1,2,1,0,3,\r\n");
    EXPECT_EQ(test::ReadFileBytes(base + L"001.plt"), header + "4,5,1,0,6,\r\n7,8,0,0,9,\r\n");
    EXPECT_FALSE(test::FileExists(base + L"002.plt"));
    const std::string baseText = WideToUtf8(base);
    EXPECT_EQ(console.all, "Creating file " + baseText + "000.plt\nCreating file " + baseText + "001.plt\n");
}

}  // namespace
}  // namespace trackmap
