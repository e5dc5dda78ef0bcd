#include <gtest/gtest.h>

#include <memory>

#include "support/console_capture.h"
#include "support/recording_acceptor.h"
#include "support/test_paths.h"
#include "trackmap/datum.h"
#include "trackmap/plt_reader.h"
#include "trackmap/plt_writer.h"
#include "trackmap/text/number_text.h"
#include "trackmap/text/utf8.h"

namespace trackmap {
namespace {

const std::string kWgs84Header =
    "OziExplorer Track Point File Version 2.1\r\nWGS 84\r\nAltitude is in Feet\r\nReserved 3\r\n"
    "0,2,255,Track,0,0,2,8421376\r\n0\r\n";

struct ReadResult {
    std::string log;      // the calls the acceptor received
    std::string console;  // standard output and error, in order
    std::wstring name;
};

ReadResult ReadPltBytes(const std::string& bytes)
{
    ReadResult result;
    result.name = test::MakeTempDir("plt_reader") + L"/track.plt";
    test::WriteFileBytes(result.name, bytes);
    test::RecordingAcceptor tracks;
    test::ConsoleCapture console;
    ReadPltFile(result.name, tracks);
    result.log = tracks.log;
    result.console = console.all;
    return result;
}

TEST(ReadPltFile, ReadsEveryFormOfPointLine)
{
    struct Case {
        const char* lines;
        const char* log;
    } cases[] = {
        {"55.5,37.25,1,-777,39000.5\r\n",
         "BeginTrack 0 \"\" 0\nTrackPoint 55.5 37.25 39000.5\n"},
        // Any one character separates; blanks may stand around every field.
        {"55.5;37.25;1;-777;39000.5\r\n", "BeginTrack 0 \"\" 0\nTrackPoint 55.5 37.25 39000.5\n"},
        {"  55.5 ,\t37.25 ,  1 , -777 ,  39000.5 , 13-Aug-07, 10:00:00\r\n",
         "BeginTrack 0 \"\" 0\nTrackPoint 55.5 37.25 39000.5\n"},
        // Only the character '1' starts a segment.
        {"1,2,0,0,3\r\n4,5,2,0,6\r\n7,8,1,0,9\r\n",
         "TrackPoint 1 2 3\nTrackPoint 4 5 6\nBeginTrack 0 \"\" 0\nTrackPoint 7 8 9\n"},
        // A missing or unreadable time is 0; an empty altitude does not
        // hide the time after it.
        {"55.5,37.25,0,-777.0,,,\r\n", "TrackPoint 55.5 37.25 0\n"},
        {"55.5,37.25,1\r\n", "BeginTrack 0 \"\" 0\nTrackPoint 55.5 37.25 0\n"},
        {"55.5,37.25\r\n", "TrackPoint 55.5 37.25 0\n"},
        {"55.5,37.25,0,,39000.5\r\n", "TrackPoint 55.5 37.25 39000.5\n"},
        {"55.5,37.25,0,0,noon\r\n", "TrackPoint 55.5 37.25 0\n"},
        // Lines without a readable position deliver nothing, and leave
        // nothing behind for the next line.
        {"1,2,0,0,3\r\n\r\n   \r\nabc,2,1,0,3\r\n55.5\r\n55.5,\r\n55.5,x,1,0,3\r\n,37,1,0,3\r\n4,5,0\r\n",
         "TrackPoint 1 2 3\nTrackPoint 4 5 0\n"},
        // LF alone ends a line as well as CR LF.
        {"1,2,0,0,3\n4,5,0,0,6", "TrackPoint 1 2 3\nTrackPoint 4 5 6\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadPltBytes(kWgs84Header + c.lines).log, c.log) << c.lines;
}

TEST(ReadPltFile, ReportsTheFileTheDatumAndTheCount)
{
    struct Case {
        std::string bytes;
        const char* log;
        const char* console;  // after "Reading plt file <name>\n"
    } cases[] = {
        {"", "", "Using datum by default WGS 84\nRead 0 points\n"},
        {"OziExplorer Track Point File Version 2.1\r\n", "",
         "Using datum by default WGS 84\nRead 0 points\n"},
        {kWgs84Header, "", "Using datum WGS 84\nRead 0 points\n"},
        // The last point line counts once, with or without its line break.
        {kWgs84Header + "1,2,0,0,3\r\n", "TrackPoint 1 2 3\n", "Using datum WGS 84\nRead 1 points\n"},
        {kWgs84Header + "1,2,0,0,3", "TrackPoint 1 2 3\n", "Using datum WGS 84\nRead 1 points\n"},
        {"x\r\nNo such datum\r\n3\r\n4\r\n5\r\n6\r\n1,2,0,0,3\r\n", "TrackPoint 1 2 3\n",
         "Using datum by default WGS 84\nRead 1 points\n"},
    };
    for (const auto& c : cases) {
        const ReadResult result = ReadPltBytes(c.bytes);
        EXPECT_EQ(result.log, c.log) << c.bytes;
        EXPECT_EQ(result.console, "Reading plt file " + WideToUtf8(result.name) + "\n" + c.console)
            << c.bytes;
    }
}

TEST(ReadPltFile, WritesProgressEveryThousandPoints)
{
    std::string bytes = kWgs84Header;
    for (int i = 0; i < 2500; ++i)
        bytes += "1,2,0,0,3\r\n";
    const ReadResult result = ReadPltBytes(bytes);
    EXPECT_EQ(result.console, "Reading plt file " + WideToUtf8(result.name) +
                                  "\nUsing datum WGS 84\n1000 points \r2000 points \rRead 2500 points\n");
}

TEST(ReadPltFile, ReadsLinesOfAnyLength)
{
    const std::string padding(5000, ' ');
    const ReadResult result =
        ReadPltBytes(kWgs84Header + padding + "55.5," + padding + "37.25,1,0,39000.5," + padding + "\r\n");
    EXPECT_EQ(result.log, "BeginTrack 0 \"\" 0\nTrackPoint 55.5 37.25 39000.5\n");
}

TEST(ReadPltFile, ConvertsFromTheDatumOfTheSecondLine)
{
    const ReadResult result = ReadPltBytes(
        "OziExplorer Track Point File Version 2.1\r\nPulkovo 1942\r\nAltitude is in Feet\r\n"
        "Reserved 3\r\n0,2,255,Track,0,0,2,8421376\r\n0\r\n55.75,37.6,1,0,39000\r\n");
    Point expected;
    {
        test::ConsoleCapture quiet;
        FindDatum("Pulkovo 1942 (1)").Transform(expected, {55.75, 37.6});
    }
    EXPECT_NE(expected.lat, 55.75);
    EXPECT_EQ(result.log, "BeginTrack 0 \"\" 0\nTrackPoint " + FormatGeneral(expected.lat, 12) + " " +
                              FormatGeneral(expected.lng, 12) + " 39000\n");
}

TEST(ReadPltFile, ReportsAFileThatCannotBeOpened)
{
    const std::wstring name = test::MakeTempDir("plt_missing") + L"/missing.plt";
    test::RecordingAcceptor tracks;
    test::ConsoleCapture console;
    ReadPltFile(name, tracks);
    EXPECT_EQ(tracks.log, "");
    EXPECT_EQ(console.all, "Cannot open file " + WideToUtf8(name) + "\n");
}

TEST(ReadPltFile, ReadsATrackAsOziExplorerWritesIt)
{
    test::RecordingAcceptor tracks;
    test::ConsoleCapture console;
    ReadPltFile(test::DataPath("plt/ozi-explorer-20070813.plt"), tracks);
    // 44 points, none flagged as a segment start.
    EXPECT_EQ(tracks.log.find("BeginTrack"), std::string::npos);
    EXPECT_EQ(tracks.log.rfind("TrackPoint 47.466222 3.747318 39307.3279977\n", 0), 0u);
    const std::string last = "TrackPoint 47.463833 3.743018 39307.3312731\n";
    EXPECT_EQ(tracks.log.substr(tracks.log.size() - last.size()), last);
    EXPECT_NE(console.all.find("Using datum WGS 84\nRead 44 points\n"), std::string::npos);
}

TEST(ReadPltFile, ReadsATrackAsGpsBabelWritesIt)
{
    test::RecordingAcceptor tracks;
    test::ConsoleCapture console;
    ReadPltFile(test::DataPath("plt/gpsbabel-ozi.plt"), tracks);
    EXPECT_EQ(tracks.log,
              "BeginTrack 0 \"\" 0\n"
              "TrackPoint 55.751244 37.618423 45458.3333333\n"
              "TrackPoint 55.752 37.62 45458.3334491\n"
              "TrackPoint 55.7528 37.6215 0\n"
              "TrackPoint -33.8568 -151.2153 45459.9999884\n");
    EXPECT_NE(console.all.find("Read 4 points\n"), std::string::npos);
}

// The calls whose file is tests/data/plt/written.plt.
void WriteGoldenTrack(ITrackAcceptor& writer)
{
    writer.BeginTrack(0, "", 0.0);
    writer.AddPoint({55.123456789012345, 37.5}, 39000.25);
    writer.AddPoint({-0.00001234, 180}, 0.0);
    writer.BeginTrack(5, "ignored", 80.0);
    writer.BeginTrack(0, "", 0.0);
    writer.AddPoint({1e12, -37}, 45458.333333333336);
}

TEST(PLTWriter, WritesTheHeaderAndOneLinePerPoint)
{
    const std::wstring name = test::MakeTempDir("plt_writer") + L"/out.plt";
    {
        std::unique_ptr<ITrackAcceptor> writer = std::make_unique<PLTWriter>(name, 32767);
        WriteGoldenTrack(*writer);
    }
    EXPECT_EQ(test::ReadFileBytes(name), test::ReadFileBytes(test::DataPath("plt/written.plt")));
}

TEST(PLTWriter, FlagsTheFirstPointEvenWithoutBeginTrack)
{
    const std::wstring name = test::MakeTempDir("plt_writer_first") + L"/out.plt";
    {
        PLTWriter writer(name, 127);
        writer.AddPoint({1, 2}, 3);
        writer.AddPoint({4, 5}, 6);
    }
    EXPECT_EQ(test::ReadFileBytes(name),
              "OziExplorer Track Point File Version 2.1\r\nWGS 84\r\nAltitude is in Feet\r\nReserved\r\n"
              "0,2,127,,0,0,2,0\r\n1\r\n1,2,1,0,3,\r\n4,5,0,0,6,\r\n");
}

TEST(PLTWriter, AppendsToAnExistingFileWithoutAHeader)
{
    const std::string header =
        "OziExplorer Track Point File Version 2.1\r\nWGS 84\r\nAltitude is in Feet\r\nReserved\r\n"
        "0,2,255,,0,0,2,0\r\n1\r\n";
    struct Case {
        const char* name;
        const char* before;  // null: no file
        std::string after;
    } cases[] = {
        {"missing", nullptr, header + "1,2,1,0,3,\r\n"},
        {"ended", "old\r\n", "old\r\n1,2,1,0,3,\r\n"},
        // The last line is ended first rather than run into the new one.
        {"unended", "old", "old\r\n1,2,1,0,3,\r\n"},
        // Nothing to follow: written as a new file, or the point would be
        // read back as a header line.
        {"empty", "", header + "1,2,1,0,3,\r\n"},
    };
    const std::wstring dir = test::MakeTempDir("plt_append");
    for (const auto& c : cases) {
        const std::wstring name = dir + L"/" + Utf8ToWide(c.name) + L".plt";
        if (c.before)
            test::WriteFileBytes(name, c.before);
        {
            PLTWriter writer(name, 255, true);
            writer.AddPoint({1, 2}, 3);
        }
        EXPECT_EQ(test::ReadFileBytes(name), c.after) << c.name;
    }
}

TEST(PLTWriter, AcceptsEveryCallWhenTheFileCannotBeCreated)
{
    const std::wstring name = test::MakeTempDir("plt_uncreatable") + L"/no/such/folder/out.plt";
    {
        PLTWriter writer(name, 255);
        writer.BeginTrack(0, "", 0.0);
        writer.AddPoint({1, 2}, 3);
    }
    EXPECT_FALSE(test::FileExists(name));
}

TEST(PLTWriter, WritesWhatTheReaderReadsBack)
{
    const std::wstring name = test::MakeTempDir("plt_round_trip") + L"/out.plt";
    {
        PLTWriter writer(name, 255);
        WriteGoldenTrack(writer);
    }
    test::RecordingAcceptor tracks;
    test::ConsoleCapture console;
    ReadPltFile(name, tracks);
    EXPECT_EQ(tracks.log,
              "BeginTrack 0 \"\" 0\n"
              "TrackPoint 55.123456789 37.5 39000.25\n"
              "TrackPoint -1.234e-05 180 0\n"
              "BeginTrack 0 \"\" 0\n"
              "TrackPoint 1e+12 -37 45458.3333333\n");
}

}  // namespace
}  // namespace trackmap
