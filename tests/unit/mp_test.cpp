/*
 * Tests the MP map reader and writer against each other and against fixed expectations. Reader
 * tests write raw bytes to a temporary file, run ReadMpFile with one RecordingAcceptor attached to
 * the chosen track, point and map interfaces, and compare the logged calls and captured console
 * text. Writer tests drive MPWriter and compare its bytes with the golden file
 * tests/data/mp/written.mp, whose leading header every new file shares. Round-trip tests then read
 * the writer's output back to show which values survive.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "support/console_capture.h"
#include "support/random_labels.h"
#include "support/recording_acceptor.h"
#include "support/test_paths.h"
#include "trackmap/mp_reader.h"
#include "trackmap/mp_writer.h"
#include "trackmap/text/utf8.h"

namespace trackmap {
namespace {

// Bit flags that pick which reader interfaces are set; kAll is kTracks | kPoints | kMap.
enum Acceptors { kTracks = 1, kPoints = 2, kMap = 4, kAll = 7 };

// What one read produced: log is the recorder's call log, console is everything the reader printed
// while it ran.
struct ReadResult {
    std::string log;
    std::string console;
};

// One recorder serves every interface that is set, so its log interleaves track, point and map
// calls in the order the reader makes them. The console capture starts just before ReadMpFile, so
// it holds only the reader's output.
ReadResult ReadMpBytes(const std::string& bytes, int acceptors = kAll)
{
    const std::wstring name = test::MakeTempDir("mp_reader") + L"/map.mp";
    test::WriteFileBytes(name, bytes);
    test::RecordingAcceptor recorder;
    MpReader reader(name);
    if (acceptors & kTracks)
        reader.tracks = &recorder;
    if (acceptors & kPoints)
        reader.points = &recorder;
    if (acceptors & kMap)
        reader.map = &recorder;
    test::ConsoleCapture console;
    ReadMpFile(reader);
    return {recorder.log, console.all};
}

// One point labelled A with type 0x2f (47) at 55.5, 37.5, delivered first as a waypoint and then
// as a map POI.
const char kPoiA[] = "Waypoint 55.5 37.5 \"A\" 47\nPOI 47 55.5 37.5 \"A\"\n";
// A polyline of type 0x16 (22) labelled Road: the map and track calls alternate vertex by vertex,
// then the feature ends.
const char kRoad[] =
    "BeginPolyline 22 \"Road\"\nBeginTrack 22 \"Road\" 0\n"
    "Vertex 1 2\nTrackPoint 1 2 0\nVertex 3 4\nTrackPoint 3 4 0\nEndFeature\n";

// Cases cover CRLF endings, the RGN10 name, a later Origin0 replacing an earlier Data0, a decimal
// type read as 0, a label cut at ';', spaces inside the brackets, and sections with no position.
TEST(ReadMpFile, DeliversPointSectionsAtTheirEnd)
{
    struct Case {
        const char* bytes;
        const char* log;
    } cases[] = {
        {"[POI]\r\nLabel=A\r\nType=0x2f\r\nData0=(55.5,37.5)\r\n[END]\r\n", kPoiA},
        {"[RGN10]\nData0=(55.5,37.5)\nType=0x2F\nLabel=A\n[END-RGN10]\n", kPoiA},
        {"[POI]\nLabel=A\nType=0x2f\nData0=(1,1)\nOrigin0=(55.5,37.5)\n[END]\n", kPoiA},
        // Any section line ends the point section.
        {"[POI]\nLabel=A\nType=0x2f\nData0=(55.5,37.5)\n[POLYGON]\n", kPoiA},
        {"[POI]\nType=47\nLabel=A;B\nData0= ( 55.5 , 37.5 )\n[END]\n",
         "Waypoint 55.5 37.5 \"A\" 0\nPOI 0 55.5 37.5 \"A\"\n"},
        {"[POI]\nLabel=A\nType=0x2f\n[END]\n", ""},
        // An unreadable position keeps the one before; alone it is none.
        {"[POI]\nLabel=A\nType=0x2f\nData0=(55.5,37.5)\nData0=(north,37.5)\nOrigin0=(55.5)\n[END]\n", kPoiA},
        {"[POI]\nLabel=A\nData0=(x,y)\nData0=\nData0=(\n[END]\n", ""},
        // Still open at the end of the file: neither counted nor delivered.
        {"[POI]\nLabel=A\nData0=(55.5,37.5)\n", ""},
    };
    // Streaming the input bytes names the failing case.
    for (const auto& c : cases)
        EXPECT_EQ(ReadMpBytes(c.bytes).log, c.log) << c.bytes;
}

// The second case has no closing section line, yet the road is still delivered, because delivery
// happens at the data line. Data1 is ignored and "Data0=1,2" without brackets yields a polyline
// with no vertices.
TEST(ReadMpFile, DeliversPolylinesAtTheirDataLine)
{
    struct Case {
        const char* bytes;
        const char* log;
    } cases[] = {
        {"[POLYLINE]\r\nType=0x16\r\nLabel=Road\r\nData0=(1,2),(3,4)\r\n[END]\r\n", kRoad},
        {"[RGN40]\nType=0x16\nLabel=Road\nData0=(1,2),(3,4)", kRoad},
        // Label and type lines after the data line change nothing delivered.
        {"[POLYLINE]\nType=0x16\nLabel=Road\nData0=(1,2),(3,4)\nLabel=Other\nType=0x1\n[END]\n", kRoad},
        // Text between groups is ignored; a group that cannot be read is
        // skipped; one without its ')' ends the line.
        {"[POLYLINE]\nType=0x16\nLabel=Road\nData0=x(1,2) junk (north,5),(6),( 3 | 4 )(7,8\n", kRoad},
        {"[POLYLINE]\nData0=\nData1=(1,2)\nData0=1,2\n",
         "BeginPolyline 0 \"\"\nBeginTrack 0 \"\" 0\nEndFeature\n"
         "BeginPolyline 0 \"\"\nBeginTrack 0 \"\" 0\nEndFeature\n"},
        {"[POLYLINE]\nLabel=a=b \nOrigin0=(1,2)\nRouteParam=1\n[END]\n", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadMpBytes(c.bytes).log, c.log) << c.bytes;
}

// Section names and keys match case-sensitively and only at the start of a line, so "label=x",
// "Label =y" and " Label=z" all leave the label empty.
TEST(ReadMpFile, ReadsOnlyTheSectionsAndKeysItKnows)
{
    struct Case {
        const char* bytes;
        const char* log;
    } cases[] = {
        {"[poi]\nData0=(1,2)\n[RGN20]\nData0=(1,2)\n[RGN80]\nData0=(1,2)\n[POLYGON]\nData0=(1,2)\n[END]\n",
         ""},
        // The name runs to the first ']', or to the end without one.
        {"[POLYLINE\nData0=(1,2)\n", "BeginPolyline 0 \"\"\nBeginTrack 0 \"\" 0\nVertex 1 2\nTrackPoint 1 2 0\nEndFeature\n"},
        {"[POLYLINE]x\nData0=(1,2)\n",
         "BeginPolyline 0 \"\"\nBeginTrack 0 \"\" 0\nVertex 1 2\nTrackPoint 1 2 0\nEndFeature\n"},
        {" [POLYLINE]\nData0=(1,2)\n", ""},
        {"[IMG ID]\nData0=(1,2)\n;[POLYLINE]\nData0=(1,2)\n", ""},
        {"[POLYLINE]\nlabel=x\nLabel =y\n Label=z\nData0=(1,2)\n",
         "BeginPolyline 0 \"\"\nBeginTrack 0 \"\" 0\nVertex 1 2\nTrackPoint 1 2 0\nEndFeature\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadMpBytes(c.bytes).log, c.log) << c.bytes;
}

// Each polyline sets Type=0x7 first, so an unreadable value leaves 7. Reading stops at the first
// non-hex digit ("0x1g" gives 1), 0xFFFFFFFF wraps to -1, leading zeros are fine, and a value
// above 32 bits, a bare "0x", "0X", decimal and a leading space are all rejected.
TEST(ReadMpFile, ReadsTypesWrittenInHexadecimalOnly)
{
    struct Case {
        const char* value;
        int type;
    } cases[] = {
        {"0x16", 22}, {"0xAb", 171}, {"0x1g", 1},  {"0xFFFFFFFF", -1}, {"0x00000000000010", 16},
        {"16", 7},    {"0X16", 7},   {" 0x16", 7}, {"0x", 7},          {"0x100000000", 7},
    };
    for (const auto& c : cases) {
        // Only the track interface is set and Data0 is empty, so the log is the single BeginTrack
        // line.
        const std::string log =
            ReadMpBytes(std::string("[POLYLINE]\nType=0x7\nType=") + c.value + "\nData0=\n", kTracks).log;
        EXPECT_EQ(log, "BeginTrack " + std::to_string(c.type) + " \"\" 0\n") << c.value;
    }
}

// The point section counter is printed only when the points or map interface is set; with only
// tracks, or none, the console stays empty.
TEST(ReadMpFile, DeliversOnlyToTheAcceptorsSet)
{
    const std::string map =
        "[POI]\nLabel=A\nType=0x2f\nData0=(55.5,37.5)\n[END]\n"
        "[POLYLINE]\nType=0x16\nLabel=Road\nData0=(1,2),(3,4)\n[END]\n";
    struct Case {
        int acceptors;
        const char* log;
        bool counted;  // the point section
    } cases[] = {
        {kMap, "POI 47 55.5 37.5 \"A\"\nBeginPolyline 22 \"Road\"\nVertex 1 2\nVertex 3 4\nEndFeature\n", true},
        {kTracks, "BeginTrack 22 \"Road\" 0\nTrackPoint 1 2 0\nTrackPoint 3 4 0\n", false},
        {kPoints, "Waypoint 55.5 37.5 \"A\" 47\n", true},
        {0, "", false},
    };
    for (const auto& c : cases) {
        const ReadResult result = ReadMpBytes(map, c.acceptors);
        EXPECT_EQ(result.log, c.log) << c.acceptors;
        EXPECT_EQ(result.console.empty(), !c.counted) << c.acceptors;
    }
}

// The count continues across runs instead of restarting per file, so the start value is taken from
// the first run's output. The empty [POI] section counts too.
TEST(ReadMpFile, CountsPointSectionsForTheWholeRun)
{
    const std::string twoSections = "[POI]\n[END]\n[RGN10]\nData0=(1,2)\n[END]\n";
    const std::string first = ReadMpBytes(twoSections).console;
    const std::string second = ReadMpBytes(twoSections).console;
    // stoll reads the leading digits and stops at the first '\r'.
    const long long before = std::stoll(first);
    EXPECT_EQ(first, std::to_string(before) + "\r" + std::to_string(before + 1) + "\r");
    EXPECT_EQ(second, std::to_string(before + 2) + "\r" + std::to_string(before + 3) + "\r");
}

// The map interface gets the first 999 characters of a long label, while the track interface gets
// all 1200.
TEST(ReadMpFile, WidensLabelsBytePerCharacter)
{
    const std::string longLabel(1200, 'x');
    const ReadResult result = ReadMpBytes("[POLYLINE]\nLabel=" + longLabel + "\nData0=\n", kTracks | kMap);
    EXPECT_EQ(result.log, "BeginPolyline 0 \"" + longLabel.substr(0, 999) + "\"\nBeginTrack 0 \"" + longLabel +
                              "\" 0\nEndFeature\n");
    // The reader widens label after label into one string.
    std::wstring wide = L"what the label before left";
    // Each byte becomes the character with the same value rather than being decoded as UTF-8, and
    // the previous contents are replaced, not appended to.
    WidenLabel("\xc0z\xff", wide);
    EXPECT_EQ(wide, L"\u00c0z\u00ff");
    WidenLabel("", wide);
    EXPECT_EQ(wide, L"");
}

// 20001 vertices on one line; with only the map set, each adds an 11-character "Vertex x y\n"
// entry.
TEST(ReadMpFile, ReadsLinesOfAnyLength)
{
    std::string data = "[POLYLINE]\nData0=";
    for (int i = 0; i < 20000; ++i)
        data += "(1,2),";
    data += "(3,4)\n";
    const std::string log = ReadMpBytes(data, kMap).log;
    // The two bracketing entries, plus 20000 × 11 for the repeated pairs, plus 11 for the last
    // pair.
    EXPECT_EQ(log.size(), std::string("BeginPolyline 0 \"\"\nEndFeature\n").size() + 20000 * 11 + 11);
    EXPECT_EQ(log.substr(log.size() - 22), "Vertex 3 4\nEndFeature\n");
}

// An unopenable file produces no calls, only one console line naming the path in UTF-8.
TEST(ReadMpFile, ReportsAFileThatCannotBeOpened)
{
    const std::wstring name = test::MakeTempDir("mp_missing") + L"/missing.mp";
    test::RecordingAcceptor recorder;
    MpReader reader(name);
    reader.map = &recorder;
    test::ConsoleCapture console;
    ReadMpFile(reader);
    EXPECT_EQ(recorder.log, "");
    EXPECT_EQ(console.all, "Cannot open file " + WideToUtf8(name) + "\n");
}

std::string GoldenMap() { return test::ReadFileBytes(test::DataPath("mp/written.mp")); }

// The fixed header every new file starts with.
std::string Header()
{
    // The header is everything up to and including the blank line after [END-IMG ID].
    const std::string golden = GoldenMap();
    const std::string end = "[END-IMG ID]\r\n\r\n";
    return golden.substr(0, golden.find(end) + end.size());
}

// The calls whose file is tests/data/mp/written.mp.
void WriteGoldenMap(MPWriter& writer)
{
    // Covers a long-fraction latitude, a tiny negative latitude, a null label, an empty label, a
    // waypoint between points, and a nonzero type.
    writer.BeginTrack(0, "Fast road", 95.0);
    writer.AddPoint({55.123456789012345, 37.0}, 39000.0);
    writer.AddPoint({-0.00001234, 180}, 0.0);
    writer.BeginTrack(0, nullptr, 110.0);
    writer.AddWaypoint({1.5, -2.5}, "Well", 0);
    writer.AddPoint({3, 4}, 0.0);
    writer.AddWaypoint({5, 6}, "", 47);
    writer.BeginTrack(5, "", 61.0);
}

TEST(MPWriter, WritesTheHeaderAndOneSectionPerCall)
{
    const std::wstring name = test::MakeTempDir("mp_writer") + L"/out.mp";
    {
        // Moving into an ITrackAcceptor owner checks that destruction through that interface still
        // completes the file written so far.
        std::unique_ptr<MPWriter> writer = std::make_unique<MPWriter>(name);
        WriteGoldenMap(*writer);
        // Destroyed through the track interface, the writer closes its line.
        std::unique_ptr<ITrackAcceptor> owner = std::move(writer);
    }
    EXPECT_EQ(test::ReadFileBytes(name), GoldenMap());
}

// Type 0 is chosen from the speed and a nonzero type passes through. The two RouteParam classes
// fall with the speed: 111 gives 7,4, 110 gives 6,4, 61 gives 4,3, and 5, a negative speed or NaN
// give 0,0.
TEST(MPWriter, TakesTypeAndRoadClassesFromTheSpeed)
{
    struct Case {
        int type;
        double speed;
        const char* lines;
    } cases[] = {
        {0, 111, "Type=1|RouteParam=7,4"},    {0, 110, "Type=1|RouteParam=6,4"},
        {0, 95, "Type=1|RouteParam=6,4"},     {0, 90, "Type=2|RouteParam=5,3"},
        {0, 61, "Type=2|RouteParam=4,3"},     {0, 60, "Type=3|RouteParam=3,2"},
        {5, 61, "Type=5|RouteParam=4,3"},     {0, 40.5, "Type=3|RouteParam=3,2"},
        {0, 21, "Type=3|RouteParam=2,1"},     {0, 20, "Type=3|RouteParam=1,0"},
        {0, 5.001, "Type=3|RouteParam=1,0"},  {0, 5, "Type=3|RouteParam=0,0"},
        {-2, -1, "Type=-2|RouteParam=0,0"},   {0, std::nan(""), "Type=3|RouteParam=0,0"},
    };
    const std::wstring dir = test::MakeTempDir("mp_classes");
    for (const auto& c : cases) {
        // The same name is reused for each case; without the append flag each writer starts the
        // file over, so only one section follows the header.
        const std::wstring name = dir + L"/out.mp";
        {
            MPWriter writer(name);
            writer.BeginTrack(c.type, "L", c.speed);
        }
        std::string expected = c.lines;
        // The '|' in the table stands for the line break, label line and line break between Type
        // and RouteParam.
        expected.replace(expected.find('|'), 1, "\r\nLabel=L\r\n");
        EXPECT_EQ(test::ReadFileBytes(name),
                  Header() + "[RGN40]\r\n" + expected + ",0,0,0,0,0,0,0,0,0,0\r\nData0=\r\n[END-RGN40]\r\n\r\n")
            << c.type << " " << c.speed;
    }
}

TEST(MPWriter, LeavesTheHeaderAloneWhenNothingArrives)
{
    const std::wstring name = test::MakeTempDir("mp_empty") + L"/out.mp";
    { MPWriter writer(name); }
    // A writer that receives nothing still leaves the header.
    EXPECT_EQ(test::ReadFileBytes(name), Header());
}

TEST(MPWriter, AppendsToAnExistingFileWithoutAHeader)
{
    // A waypoint section: decimal type, label, its position as Origin0, then a blank line.
    const std::string waypoint = "[RGN10]\r\nType=1\r\nLabel=W\r\nOrigin0=(1,2)\r\n[END-RGN10]\r\n\r\n";
    struct Case {
        const char* name;
        const char* before;  // null: no file
        std::string after;
    } cases[] = {
        {"missing", nullptr, Header() + waypoint},
        {"ended", "[END-RGN40]\r\n", "[END-RGN40]\r\n" + waypoint},
        // Run into the last line, the first section would be lost to a reader.
        {"unended", "[END-RGN40]", "[END-RGN40]\r\n" + waypoint},
    };
    const std::wstring dir = test::MakeTempDir("mp_append");
    for (const auto& c : cases) {
        const std::wstring name = dir + L"/" + Utf8ToWide(c.name) + L".mp";
        if (c.before)
            test::WriteFileBytes(name, c.before);
        {
            // The second argument opens the file for appending: the header is written only when
            // the file does not yet exist.
            MPWriter writer(name, true);
            writer.AddWaypoint({1, 2}, "W", 1);
        }
        EXPECT_EQ(test::ReadFileBytes(name), c.after) << c.name;
    }
}

TEST(MPWriter, WritesWhatTheReaderReadsBack)
{
    const std::wstring name = test::MakeTempDir("mp_round_trip") + L"/out.mp";
    {
        MPWriter writer(name);
        WriteGoldenMap(writer);
    }
    // The null label comes back as "(none)". The point added after the waypoint comes back in a
    // new, unlabelled polyline because the waypoint's section lies between.
    const std::string log = ReadMpBytes(test::ReadFileBytes(name)).log;
    // Types are written in decimal, which the reader does not take.
    EXPECT_EQ(log,
              "BeginPolyline 0 \"Fast road\"\nBeginTrack 0 \"Fast road\" 0\n"
              "Vertex 55.123456789 37\nTrackPoint 55.123456789 37 0\n"
              "Vertex -1.234e-05 180\nTrackPoint -1.234e-05 180 0\nEndFeature\n"
              "BeginPolyline 0 \"(none)\"\nBeginTrack 0 \"(none)\" 0\nEndFeature\n"
              "Waypoint 1.5 -2.5 \"Well\" 0\nPOI 0 1.5 -2.5 \"Well\"\n"
              "BeginPolyline 0 \"\"\nBeginTrack 0 \"\" 0\nVertex 3 4\nTrackPoint 3 4 0\nEndFeature\n"
              "Waypoint 5 6 \"\" 0\nPOI 0 5 6 \"\"\n"
              "BeginPolyline 0 \"\"\nBeginTrack 0 \"\" 0\nEndFeature\n");
}

// A line break in a label ended the key line, and the rest was read as keys
// of its own, a position among them; a semicolon cut the label short.
TEST(MPWriter, WritesNoSeparatorInsideALabel)
{
    const std::wstring name = test::MakeTempDir("mp_separators") + L"/out.mp";
    {
        MPWriter writer(name);
        // CR and LF each become a space, giving two spaces before Origin0.
        writer.AddWaypoint({1, 2}, "Well\r\nOrigin0=(50,60)", 0);
        // The ';' becomes ',' and the line break a space, so the text stays one label; speed 0
        // gives Type=3 with both classes 0.
        writer.BeginTrack(0, "Main St; 5\n[END-RGN40]", 0.0);
    }
    const std::string written = test::ReadFileBytes(name);
    EXPECT_EQ(written.substr(Header().size()),
              "[RGN10]\r\nType=0\r\nLabel=Well  Origin0=(50,60)\r\nOrigin0=(1,2)\r\n[END-RGN10]\r\n\r\n"
              "[RGN40]\r\nType=3\r\nLabel=Main St, 5 [END-RGN40]\r\nRouteParam=0,0,0,0,0,0,0,0,0,0,0,0\r\n"
              "Data0=\r\n[END-RGN40]\r\n\r\n");
}

// Collects labels and points from both interfaces into shared vectors in call order, so a waypoint
// and a one-point track each add one label and one point, and the indices line up.
class LabelList : public ITrackAcceptor, public IPointAcceptor {
public:
    void BeginTrack(int, const char* label, double) override { labels.push_back(label); }
    void AddPoint(const Point& point, double) override { points.push_back(point); }
    void AddWaypoint(const Point& point, const char* label, int) override
    {
        labels.push_back(label);
        points.push_back(point);
    }
    std::vector<std::string> labels;
    std::vector<Point> points;
};

TEST(MPWriter, EveryLabelReadsBackWholeAndEveryPointInItsPlace)
{
    // A fixed seed makes the random labels and places the same on every run.
    std::mt19937 random(1108);
    std::vector<std::string> writtenLabels;
    std::vector<Point> writtenPoints;
    const std::wstring name = test::MakeTempDir("mp_random_labels") + L"/out.mp";
    {
        MPWriter writer(name);
        for (int i = 0; i < 2000; ++i) {
            writtenLabels.push_back(test::RandomLabel(random));
            const test::RandomPosition place = test::RandomPlace(random);
            writtenPoints.push_back({place.lat, place.lng});
            // Odd indices write waypoints; even ones write a one-point track.
            if (i % 2) {
                writer.AddWaypoint(writtenPoints.back(), writtenLabels.back().c_str(), 0);
            } else {
                writer.BeginTrack(0, writtenLabels.back().c_str(), 0.0);
                writer.AddPoint(writtenPoints.back(), 0.0);
            }
        }
    }
    LabelList read;
    MpReader reader(name);
    reader.tracks = &read;
    reader.points = &read;
    {
        // Captured only to keep the section count out of the test output.
        test::ConsoleCapture console;
        ReadMpFile(reader);
    }
    ASSERT_EQ(read.labels.size(), writtenLabels.size());
    ASSERT_EQ(read.points.size(), writtenPoints.size());
    for (size_t i = 0; i < writtenLabels.size(); ++i) {
        std::string expected = writtenLabels[i];
        for (char& c : expected)
            c = c == ';' ? ',' : c == '\r' || c == '\n' ? ' ' : c;
        EXPECT_EQ(read.labels[i], expected) << i;
        // A tolerance is used because written coordinates are rounded, as 55.123456789 in the
        // round-trip test shows.
        EXPECT_NEAR(read.points[i].lat, writtenPoints[i].lat, 1e-8) << i;
        EXPECT_NEAR(read.points[i].lng, writtenPoints[i].lng, 1e-8) << i;
    }
}

}  // namespace
}  // namespace trackmap
