#include <gtest/gtest.h>

#include <filesystem>

#include "support/console_capture.h"
#include "support/recording_acceptor.h"
#include "support/test_paths.h"
#include "trackmap/file_kinds.h"
#include "trackmap/text/utf8.h"

namespace trackmap {
namespace {

TEST(FileKindOf, GoesByTheExtensionAlone)
{
    struct Case {
        const wchar_t* name;
        FileKind kind;
    } cases[] = {
        {L"track.plt", FileKind::Plt},  {L"a.PLT", FileKind::Plt},      {L".plt", FileKind::Plt},
        {L"TRACK.GDB", FileKind::Gdb},  {L"track.Gdb", FileKind::Gdb},  {L"Track.Mps", FileKind::Mps},
        {L"x.wpt", FileKind::Wpt},      {L"map.IMG", FileKind::Img},    {L"x.mp", FileKind::Mp},
        {L".mp", FileKind::Mp},         {L"dir.plt/x.Mp", FileKind::Mp}, {L"mp", FileKind::Unknown},
        {L"x.m", FileKind::Unknown},    {L"", FileKind::Unknown},       {L"x.plt ", FileKind::Unknown},
        {L"x.plt.", FileKind::Unknown}, {L"x.gdbx", FileKind::Unknown}, {L"x.txt", FileKind::Unknown},
        {L"x.pl\u0422", FileKind::Unknown},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileKindOf(c.name), c.kind) << WideToUtf8(c.name);
}

TEST(ReadTrackFile, ReportsANameOfNoTrackKind)
{
    for (const wchar_t* name : {L"x.wpt", L"x.mp", L"mp", L""}) {
        test::RecordingAcceptor tracks;
        test::ConsoleCapture console;
        ReadTrackFile(name, tracks);
        EXPECT_EQ(tracks.log, "");
        EXPECT_EQ(console.all, "Unknown track file type: " + WideToUtf8(name) + "\n");
    }
}

TEST(ReadTrackFile, ReadsAPltTrack)
{
    test::RecordingAcceptor tracks;
    test::ConsoleCapture console;
    ReadTrackFile(test::DataPath("plt/gpsbabel-ozi.plt"), tracks);
    EXPECT_EQ(tracks.log.rfind("BeginTrack 0 \"\" 0\nTrackPoint 55.751244 37.618423 ", 0), 0u);
}

TEST(ReadTrackFile, ReadsMapSourceTracks)
{
    const std::wstring dir = test::MakeTempDir("read_mapsource");
    // One track of one timed point at (90, -180), time 0; .mps points are 31 bytes.
    const std::string point("\0\0\0\x40\0\0\0\x80", 8);
    const std::string gdbPoint = point + std::string("\0\x01\0\0\0\0\0\0", 8);
    const std::string mpsPoint = point + std::string(9, '\0') + std::string("\x01", 1) + std::string(13, '\0');
    auto file = [](const std::string& pointBytes) {
        const std::string data = std::string("t\0\x01\0\0\0\0\x01\0\0\0", 11) + pointBytes;
        return std::string("MsRc?\0", 6) + static_cast<char>(data.size()) + std::string(3, '\0') + "T" + data;
    };
    for (const auto& [name, bytes] : {std::pair{L"/a.GDB", file(gdbPoint)}, std::pair{L"/a.Mps", file(mpsPoint)}}) {
        test::WriteFileBytes(dir + name, bytes);
        test::RecordingAcceptor tracks;
        test::ConsoleCapture console;
        ReadTrackFile(dir + name, tracks);
        EXPECT_EQ(tracks.log, "BeginTrack 0 \"\" 0\nTrackPoint 90 -180 25569\n") << WideToUtf8(name);
        EXPECT_EQ(console.all, "Read 1 points\n");
    }
}

TEST(ReadMapFile, ReadsAnMpMapToItsMapAcceptor)
{
    const std::wstring name = test::MakeTempDir("read_map") + L"/map.MP";
    test::WriteFileBytes(name, "[POLYLINE]\nData0=(1,2)\n[END]\n");
    test::RecordingAcceptor map;
    test::ConsoleCapture console;
    ReadMapFile(name, map);
    EXPECT_EQ(map.log, "BeginPolyline 0 \"\"\nVertex 1 2\nEndFeature\n");
}

TEST(ReadMapFile, ReadsTheLinesOfAnImgMap)
{
    const std::wstring name = test::MakeTempDir("read_map") + L"/roads.IMG";
    test::WriteFileBytes(name, test::ReadFileBytes(test::DataPath("img/roads.img")));
    test::RecordingAcceptor map;
    test::ConsoleCapture console;
    ReadMapFile(name, map);
    EXPECT_EQ(console.all, "");
    EXPECT_EQ(map.log.find("BeginPolygon"), std::string::npos);
    EXPECT_EQ(map.log.find("POI"), std::string::npos);
    EXPECT_NE(map.log.find("BeginPolyline 3 \"Main Street\"\nVertex 51.2010097504 4.80100393295\n"),
              std::string::npos)
        << map.log;
}

TEST(ReadMapFile, ReportsAnImgMapThatCannotBeRead)
{
    const std::wstring dir = test::MakeTempDir("read_map");
    test::WriteFileBytes(dir + L"/short.img", std::string(100, '\0'));
    const struct {
        std::wstring name;
        std::string message;
    } cases[] = {
        {dir + L"/none.img", "Cannot open file " + WideToUtf8(dir) + "/none.img\n"},
        {dir + L"/short.img",
         "Cannot read map file " + WideToUtf8(dir) + "/short.img: the file ends before the data it refers to\n"},
    };
    for (const auto& c : cases) {
        test::RecordingAcceptor map;
        test::ConsoleCapture console;
        ReadMapFile(c.name, map);
        EXPECT_EQ(map.log, "");
        EXPECT_EQ(console.all, c.message);
    }
}

TEST(ReadMapFile, SaysNothingAboutANameOfNoMapKind)
{
    for (const wchar_t* name : {L"x.txt", L"x.plt", L""}) {
        test::RecordingAcceptor map;
        test::ConsoleCapture console;
        ReadMapFile(name, map);
        EXPECT_EQ(map.log, "");
        EXPECT_EQ(console.all, "");
    }
}

// Whole means every byte of the file was read: lines a reader cannot use
// are passed over as their format allows. A file not opened, a read that
// failed, a map walk that met a fault, a MapSource file that ends inside a
// record, or a name of no kind is not whole.
TEST(ReadersOfEveryKind, TellWhetherTheFileWasReadWhole)
{
    const std::wstring dir = test::MakeTempDir("read_whole");
    const std::string ozi = "x\r\nWGS 84\r\nx\r\nx\r\n";
    test::WriteFileBytes(dir + L"/bad-lines.plt", ozi + "x\r\nx\r\nnot a point\r\n1,2,0\r\n");
    test::WriteFileBytes(dir + L"/bad-lines.wpt", ozi + "no waypoint\r\n1,a,1,2\r\n");
    test::WriteFileBytes(dir + L"/odd.mp", "[POLYGON]\r\nData0=(1,2)\r\n[POI]\r\nData0=x\r\n[POI");
    const std::string gdb = test::ReadFileBytes(test::DataPath("mapsource/gdb-sample2.gdb"));
    test::WriteFileBytes(dir + L"/cut.gdb", gdb.substr(0, gdb.size() / 2));
    std::string grid = test::ReadFileBytes(test::DataPath("img/grid.img"));
    grid.at(5661) = '\xFF';  // spoils the object data of a subdivision
    test::WriteFileBytes(dir + L"/damaged.img", grid);
    std::filesystem::create_directory(std::filesystem::path(dir + L"/folder.plt"));

    const struct {
        std::wstring name;
        bool whole;
    } cases[] = {
        {dir + L"/bad-lines.plt", true},
        {dir + L"/bad-lines.wpt", true},
        {dir + L"/odd.mp", true},
        {dir + L"/cut.gdb", false},
        {test::DataPath("img/grid.img"), true},
        {dir + L"/damaged.img", false},
        {dir + L"/missing.plt", false},
        {dir + L"/missing.wpt", false},
        {dir + L"/missing.mp", false},
        {dir + L"/missing.mps", false},
        {dir + L"/missing.img", false},
        {dir + L"/folder.plt", false},
        {dir + L"/bad-lines.txt", false},
    };
    for (const auto& c : cases) {
        test::RecordingAcceptor acceptor;
        test::ConsoleCapture console;
        const FileKind kind = FileKindOf(c.name);
        const bool hasTracks = kind == FileKind::Plt || kind == FileKind::Gdb || kind == FileKind::Mps;
        const bool hasSource = hasTracks || kind == FileKind::Wpt || kind == FileKind::Mp;
        const bool isMap = kind == FileKind::Mp || kind == FileKind::Img;
        const bool unknown = kind == FileKind::Unknown;
        if (hasTracks || unknown) {
            EXPECT_EQ(ReadTrackFile(c.name, acceptor), c.whole) << WideToUtf8(c.name);
        }
        if (hasSource || unknown) {
            EXPECT_EQ(ReadSourceFile(c.name, &acceptor, &acceptor), c.whole) << WideToUtf8(c.name);
        }
        if (isMap || unknown) {
            EXPECT_EQ(ReadMapFile(c.name, acceptor), c.whole) << WideToUtf8(c.name);
        }
    }
}

TEST(CreateTrackWriter, BuildsTheWriterOfTheKind)
{
    const std::wstring dir = test::MakeTempDir("create_writer");
    struct Case {
        const wchar_t* name;
        const char* start;  // of the file written; null: no file
        const char* console;
    } cases[] = {
        {L"/out.plt", "OziExplorer Track Point File Version 2.1\r\nWGS 84\r\nAltitude is in Feet\r\n"
                      "Reserved\r\n0,2,32767,,0,0,2,0\r\n1\r\n1,2,1,0,0,\r\n", ""},
        {L"/out.Mp", "; Generated. See ", ""},
        {L"/out.txt", nullptr, "Unknown track file type: "},
    };
    for (const auto& c : cases) {
        const std::wstring name = dir + c.name;
        test::ConsoleCapture console;
        {
            std::unique_ptr<ITrackAcceptor> writer = CreateTrackWriter(name, 32767);
            ASSERT_TRUE(writer);
            writer->BeginTrack(0, "", 0.0);
            writer->AddPoint({1, 2}, 0.0);
        }
        if (c.start)
            EXPECT_EQ(test::ReadFileBytes(name).rfind(c.start, 0), 0u) << WideToUtf8(name);
        else
            EXPECT_FALSE(test::FileExists(name));
        EXPECT_EQ(console.all, *c.console ? c.console + WideToUtf8(name) + "\n" : "");
    }
}

TEST(CreateTrackWriter, ReportsAFileThatCannotBeCreated)
{
    const std::wstring name = test::MakeTempDir("create_writer_fails") + L"/missing/out.plt";
    for (const wchar_t* extension : {L".plt", L".mp"}) {
        const std::wstring fileName = name + extension;
        test::ConsoleCapture console;
        OutputState state = OutputState::Open;
        std::unique_ptr<ITrackAcceptor> writer = CreateTrackWriter(fileName, 255, &state);
        ASSERT_TRUE(writer);
        writer->AddPoint({1, 2}, 0.0);
        EXPECT_EQ(state, OutputState::NotCreated);
        EXPECT_EQ(console.all, "Cannot create file " + WideToUtf8(fileName) + "\n");
    }
    OutputState state = OutputState::Open;
    test::ConsoleCapture console;
    CreateTrackWriter(L"out.txt", 255, &state);
    EXPECT_EQ(state, OutputState::UnknownKind);
}

TEST(CreateOutputWriters, GivesTheOutputsTheKindProvides)
{
    const std::wstring dir = test::MakeTempDir("output_writers");
    {
        const OutputWriters mp = CreateOutputWriters(dir + L"/out.MP", 255, false);
        ASSERT_TRUE(mp.tracks());
        ASSERT_TRUE(mp.points());
        // One writer seen through both: tracks and waypoints in call order.
        mp.tracks()->AddPoint({1, 2}, 0.0);
        mp.points()->AddWaypoint({3, 4}, "W", 5);
        EXPECT_EQ(mp.state(), OutputState::Open);
    }
    const std::string mp = test::ReadFileBytes(dir + L"/out.MP");
    EXPECT_NE(mp.find("Data0=(1,2)\r\n[END-RGN40]\r\n\r\n[RGN10]\r\nType=5\r\nLabel=W\r\nOrigin0=(3,4)"),
              std::string::npos)
        << mp;

    {
        const OutputWriters plt = CreateOutputWriters(dir + L"/out.plt", 127, false);
        EXPECT_TRUE(plt.tracks());
        EXPECT_FALSE(plt.points());
    }
    EXPECT_NE(test::ReadFileBytes(dir + L"/out.plt").find("0,2,127,,0,0,2,0"), std::string::npos);

    {
        const OutputWriters wpt = CreateOutputWriters(dir + L"/out.Wpt", 127, false);
        EXPECT_FALSE(wpt.tracks());
        ASSERT_TRUE(wpt.points());
        wpt.points()->AddWaypoint({3, 4}, "W", 5);
    }
    EXPECT_EQ(test::ReadFileBytes(dir + L"/out.Wpt"),
              "OziExplorer Waypoint File Version 1.1\r\nWGS 84\r\nReserved 2\r\ngarmin\r\n1, W, 3, 4\r\n");

    test::ConsoleCapture console;
    const OutputWriters gpx = CreateOutputWriters(dir + L"/out.gpx", 127, false);
    EXPECT_FALSE(gpx.tracks());
    EXPECT_FALSE(gpx.points());
    EXPECT_EQ(gpx.state(), OutputState::UnknownKind);
    EXPECT_EQ(console.all, "Unknown file type: " + WideToUtf8(dir) + "/out.gpx\n");
    EXPECT_FALSE(test::FileExists(dir + L"/out.gpx"));
}

TEST(CreateOutputWriters, AppendsToAnExistingFile)
{
    const std::wstring name = test::MakeTempDir("output_writers_append") + L"/out.plt";
    test::WriteFileBytes(name, "existing\r\n");
    {
        const OutputWriters plt = CreateOutputWriters(name, 255, true);
        plt.tracks()->AddPoint({1, 2}, 3.0);
    }
    EXPECT_EQ(test::ReadFileBytes(name), "existing\r\n1,2,1,0,3,\r\n");
}

TEST(CreateOutputWriters, ReportsAFileThatCannotBeCreated)
{
    const std::wstring name = test::MakeTempDir("output_writers_fail") + L"/missing/out.mp";
    test::ConsoleCapture console;
    const OutputWriters mp = CreateOutputWriters(name, 255, true);
    EXPECT_EQ(mp.state(), OutputState::NotCreated);
    EXPECT_EQ(console.all, "Cannot create file " + WideToUtf8(name) + "\n");
}

TEST(ReadSourceFile, DeliversOnlyToTheAcceptorsGiven)
{
    const std::wstring name = test::MakeTempDir("read_source") + L"/source.mp";
    test::WriteFileBytes(name, "[POLYLINE]\nType=0x16\nLabel=L\nData0=(1,2)\n[END]\n[POI]\nType=0x2f\nLabel=P\nData0=(3,4)\n[END]\n");
    test::ConsoleCapture console;
    test::RecordingAcceptor both, waypointsOnly, tracksOnly;
    ReadSourceFile(name, &both, &both);
    ReadSourceFile(name, &waypointsOnly, nullptr);
    ReadSourceFile(name, nullptr, &tracksOnly);
    ReadSourceFile(name, nullptr, nullptr);
    EXPECT_EQ(both.log, "BeginTrack 22 \"L\" 0\nTrackPoint 1 2 0\nWaypoint 3 4 \"P\" 47\n");
    EXPECT_EQ(waypointsOnly.log, "Waypoint 3 4 \"P\" 47\n");
    EXPECT_EQ(tracksOnly.log, "BeginTrack 22 \"L\" 0\nTrackPoint 1 2 0\n");
}

TEST(ReadSourceFile, ReadsATrackFileToTheEndEvenWithoutATrackAcceptor)
{
    test::ConsoleCapture console;
    ReadSourceFile(test::DataPath("plt/gpsbabel-ozi.plt"), nullptr, nullptr);
    EXPECT_NE(console.out.find("Reading plt file "), std::string::npos);
    EXPECT_NE(console.out.find("Read 4 points\n"), std::string::npos) << console.out;
    test::ConsoleCapture waypoints;
    ReadSourceFile(test::DataPath("wpt/ozi-explorer.wpt"), nullptr, nullptr);
    EXPECT_EQ(waypoints.all, "Using datum WGS 84\nRead 9 points\n");
}

TEST(ReadSourceFile, ReportsANameOfNoSourceKind)
{
    for (const wchar_t* name : {L"x.img", L"x.gpx", L"mp", L""}) {
        test::RecordingAcceptor acceptor;
        test::ConsoleCapture console;
        ReadSourceFile(name, &acceptor, &acceptor);
        EXPECT_EQ(acceptor.log, "");
        EXPECT_EQ(console.all, "Unknown file type: " + WideToUtf8(name) + "\n");
    }
}

}  // namespace
}  // namespace trackmap
