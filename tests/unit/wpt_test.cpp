#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/console_capture.h"
#include "support/random_labels.h"
#include "support/recording_acceptor.h"
#include "support/test_paths.h"
#include "trackmap/datum.h"
#include "trackmap/text/utf8.h"
#include "trackmap/wpt_reader.h"
#include "trackmap/wpt_writer.h"

namespace trackmap {
namespace {

const std::string kWgs84Header = "OziExplorer Waypoint File Version 1.1\r\nWGS 84\r\nReserved 2\r\ngarmin\r\n";

struct ReadResult {
    std::string log;      // the calls the acceptor received
    std::string console;  // standard output and error, in order
};

ReadResult ReadWptFile(const std::wstring& name)
{
    test::RecordingAcceptor points;
    test::ConsoleCapture console;
    ReadWaypointFile(name, points);
    return {points.log, console.all};
}

ReadResult ReadWptBytes(const std::string& bytes)
{
    static const std::wstring dir = test::MakeTempDir("wpt_reader");
    const std::wstring name = dir + L"/points.wpt";
    test::WriteFileBytes(name, bytes);
    return ReadWptFile(name);
}

std::string Waypoint(double lat, double lng, const std::string& name)
{
    test::RecordingAcceptor expected;
    expected.AddWaypoint({lat, lng}, name.c_str(), 0);
    return expected.log;
}

TEST(ReadWaypointFile, ReadsNameLatitudeAndLongitude)
{
    const std::string longName(1500, 'n');
    struct Case {
        std::string lines;
        std::string log;
    } cases[] = {
        {"1,Kremlin,55.752,37.6175,,0,1,3,0,65535,Red Square,0,0\r\n", Waypoint(55.752, 37.6175, "Kremlin")},
        {"1,Kremlin,55.752,37.6175", Waypoint(55.752, 37.6175, "Kremlin")},
        {"1,Kremlin,55.752,37.6175\n", Waypoint(55.752, 37.6175, "Kremlin")},
        // The name keeps its blanks; an empty field gives an empty name.
        {"7,  Opera house ,-33.8568,151.2153\r\n", Waypoint(-33.8568, 151.2153, "  Opera house ")},
        {"2,,1.5,2.5\r\n", Waypoint(1.5, 2.5, "")},
        // Blanks may stand before the numbers and around the separator,
        // which is any one character.
        {"3,x,  -33.85 \t, 151.2  ,more\r\n", Waypoint(-33.85, 151.2, "x")},
        {"3,x,10;20\r\n", Waypoint(10, 20, "x")},
        // With a blank alone between them, the longitude's first digit is
        // taken as the separator.
        {"3,x,55.5 37.25\r\n", Waypoint(55.5, 7.25, "x")},
        {"4,x,1e1,-2E-1\r\n", Waypoint(10, -0.2, "x")},
        // Lines longer than any buffer are read whole.
        {"5," + longName + ",1,2\r\n6,b,3,4\r\n", Waypoint(1, 2, longName) + Waypoint(3, 4, "b")},
        {"5,a,1,2," + longName + "\r\n6,b,3,4\r\n", Waypoint(1, 2, "a") + Waypoint(3, 4, "b")},
        // Lines without a readable position deliver nothing, and what the
        // line before held is not taken in its place.
        {"1,a,10,20\r\n\r\n2\r\n2,b\r\n2,b,\r\n2,b,abc,1\r\n2,b,1\r\n2,b,1,\r\n2,b,1,x\r\n2,na,me,1,2\r\n3,c,30,40\r\n",
         Waypoint(10, 20, "a") + Waypoint(30, 40, "c")},
    };
    for (const auto& c : cases) {
        const ReadResult result = ReadWptBytes(kWgs84Header + c.lines);
        EXPECT_EQ(result.log, c.log) << c.lines.substr(0, 60);
        const size_t delivered = [&] {
            size_t n = 0;
            for (size_t at = 0; (at = result.log.find("Waypoint ", at)) != std::string::npos; ++at)
                ++n;
            return n;
        }();
        EXPECT_EQ(result.console, "Using datum WGS 84\nRead " + std::to_string(delivered) + " points\n")
            << c.lines.substr(0, 60);
    }
}

TEST(ReadWaypointFile, TakesTheDatumFromTheSecondLine)
{
    struct Case {
        std::string bytes;
        std::string console;
    } cases[] = {
        {"", "Using datum by default WGS 84\nRead 0 points\n"},
        {"OziExplorer Waypoint File Version 1.1\r\n", "Using datum by default WGS 84\nRead 0 points\n"},
        {kWgs84Header, "Using datum WGS 84\nRead 0 points\n"},
        {"x\r\nwgs 84\r\n3\r\n4\r\n", "Using datum by default WGS 84\nRead 0 points\n"},
        {"x\nEuropean 1950\n3\n4\n", "Using datum European 1950\nRead 0 points\n"},
    };
    for (const auto& c : cases) {
        const ReadResult result = ReadWptBytes(c.bytes);
        EXPECT_EQ(result.log, "");
        EXPECT_EQ(result.console, c.console);
    }

    const ReadResult shifted = ReadWptBytes("x\r\nEuropean 1950\r\n3\r\n4\r\n1,p,48.0,2.0\r\n");
    Point converted;
    FindDatum("European 1950").Transform(converted, {48.0, 2.0});
    EXPECT_NEAR(converted.lat, 47.9990583, 1e-7);
    EXPECT_NEAR(converted.lng, 1.9987283, 1e-7);
    EXPECT_EQ(shifted.log, Waypoint(converted.lat, converted.lng, "p"));
}

TEST(ReadWaypointFile, WritesProgressEveryThousandWaypoints)
{
    std::string bytes = kWgs84Header;
    for (int i = 1; i <= 2500; ++i)
        bytes += std::to_string(i) + ",w,1,2\r\n";
    EXPECT_EQ(ReadWptBytes(bytes).console,
              "Using datum WGS 84\n1000 points \r2000 points \rRead 2500 points\n");
}

TEST(ReadWaypointFile, ReportsAFileThatCannotBeOpened)
{
    const std::wstring name = test::MakeTempDir("wpt_missing") + L"/\u0442\u043e\u0447\u043a\u0438.wpt";
    const ReadResult result = ReadWptFile(name);
    EXPECT_EQ(result.log, "");
    EXPECT_EQ(result.console, "Cannot open file " + WideToUtf8(name) + "\n");
}

TEST(ReadWaypointFile, ReadsAFileWrittenByOziExplorer)
{
    const ReadResult result = ReadWptFile(test::DataPath("wpt/ozi-explorer.wpt"));
    EXPECT_EQ(result.console, "Using datum WGS 84\nRead 9 points\n");
    EXPECT_EQ(result.log.substr(0, result.log.find('\n') + 1), Waypoint(35.972033, -87.1347, "GCEBB"));
    EXPECT_EQ(result.log.substr(result.log.rfind('\n', result.log.size() - 2) + 1),
              Waypoint(36.0828, -86.867283, "GC317D"));
}

// ---- WPTWriter ----

TEST(WPTWriter, WritesTheHeaderAndNumberedLines)
{
    const std::wstring name = test::MakeTempDir("wpt_writer") + L"/out.wpt";
    test::WriteFileBytes(name, "old contents that must go\r\n");
    {
        WPTWriter writer(name);
        EXPECT_TRUE(writer.IsOpen());
        writer.AddWaypoint({55.1234567, 37.5}, "Kremlin", 7);
        writer.AddWaypoint({-33.85678, 151.2153}, " spaced, comma ", 0);
        writer.AddWaypoint({0.00001234, 123456789.0}, "", 0);
        writer.AddWaypoint({-0.0, -180.0}, "\xe0\xe1\xe2", 0);
    }
    EXPECT_EQ(test::ReadFileBytes(name), test::ReadFileBytes(test::DataPath("wpt/written.wpt")));

    {
        WPTWriter empty(name);
    }
    EXPECT_EQ(test::ReadFileBytes(name), kWgs84Header);
}

TEST(WPTWriter, WritesWhatTheReaderReadsBack)
{
    const std::wstring name = test::MakeTempDir("wpt_round_trip") + L"/out.wpt";
    {
        WPTWriter writer(name);
        writer.AddWaypoint({55.123456789, -37.987654321}, "first", 0);
        writer.AddWaypoint({1e-9, 179.99999999}, "second", 3);
    }
    const ReadResult result = ReadWptFile(name);
    // The reader keeps the blank the writer puts after each comma.
    EXPECT_EQ(result.log, Waypoint(55.123457, -37.987654, " first") + Waypoint(1e-9, 180, " second"));
    EXPECT_EQ(result.console, "Using datum WGS 84\nRead 2 points\n");
}

// A separator inside a name shifted the fields: "Main St, 5" read back at
// latitude 5, or not at all.
TEST(WPTWriter, WritesNoSeparatorInsideAName)
{
    const struct {
        const char* label;
        const char* line;
    } cases[] = {
        {"Main St, 5", "1, Main St; 5, 55.5, 37.5\r\n"},
        // "ул. Ленина, 5" in code page 1251.
        {"\xf3\xeb. \xcb\xe5\xed\xe8\xed\xe0, 5", "1, \xf3\xeb. \xcb\xe5\xed\xe8\xed\xe0; 5, 55.5, 37.5\r\n"},
        {",,", "1, ;;, 55.5, 37.5\r\n"},
        {"two\r\nlines\n", "1, two  lines , 55.5, 37.5\r\n"},
    };
    const std::wstring name = test::MakeTempDir("wpt_separators") + L"/out.wpt";
    for (const auto& c : cases) {
        {
            WPTWriter writer(name);
            writer.AddWaypoint({55.5, 37.5}, c.label, 0);
        }
        EXPECT_EQ(test::ReadFileBytes(name), kWgs84Header + c.line) << c.label;
    }
}

struct ReadWaypoint {
    Point position;
    std::string name;
};

class WaypointList : public IPointAcceptor {
public:
    void AddWaypoint(const Point& point, const char* label, int) override { waypoints.push_back({point, label}); }
    std::vector<ReadWaypoint> waypoints;
};

TEST(WPTWriter, EveryWaypointReadsBackAtItsPositionWhateverItsName)
{
    std::mt19937 random(1106);
    std::vector<ReadWaypoint> written;
    const std::wstring name = test::MakeTempDir("wpt_random_names") + L"/out.wpt";
    {
        WPTWriter writer(name);
        for (int i = 0; i < 3000; ++i) {
            const test::RandomPosition place = test::RandomPlace(random);
            written.push_back({{place.lat, place.lng}, test::RandomLabel(random)});
            writer.AddWaypoint(written.back().position, written.back().name.c_str(), 0);
        }
    }
    WaypointList read;
    {
        test::ConsoleCapture console;
        ReadWaypointFile(name, read);
    }
    ASSERT_EQ(read.waypoints.size(), written.size());
    for (size_t i = 0; i < written.size(); ++i) {
        // Eight significant digits: within 0.00001 degrees, about a metre.
        EXPECT_NEAR(read.waypoints[i].position.lat, written[i].position.lat, 1e-5) << i;
        EXPECT_NEAR(read.waypoints[i].position.lng, written[i].position.lng, 1e-5) << i;
        // The name comes back after the writer's blank, each separator as
        // the text that stands for it.
        std::string expected = " " + written[i].name;
        for (char& c : expected)
            c = c == ',' ? ';' : c == '\r' || c == '\n' ? ' ' : c;
        EXPECT_EQ(read.waypoints[i].name, expected) << i;
    }
}

TEST(WPTWriter, AcceptsWaypointsWhenTheFileCannotBeCreated)
{
    const std::wstring name = test::MakeTempDir("wpt_no_dir") + L"/missing/out.wpt";
    {
        WPTWriter writer(name);
        EXPECT_FALSE(writer.IsOpen());
        writer.AddWaypoint({1, 2}, "lost", 0);
    }
    EXPECT_FALSE(test::FileExists(name));
}

}  // namespace
}  // namespace trackmap
