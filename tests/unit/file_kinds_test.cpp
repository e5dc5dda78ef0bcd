#include <gtest/gtest.h>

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

TEST(ReadMapFile, ReadsAnMpMapToItsMapAcceptor)
{
    const std::wstring name = test::MakeTempDir("read_map") + L"/map.MP";
    test::WriteFileBytes(name, "[POLYLINE]\nData0=(1,2)\n[END]\n");
    test::RecordingAcceptor map;
    test::ConsoleCapture console;
    ReadMapFile(name, map);
    EXPECT_EQ(map.log, "BeginPolyline 0 \"\"\nVertex 1 2\nEndFeature\n");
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

}  // namespace
}  // namespace trackmap
