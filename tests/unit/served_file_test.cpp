// The fuzz targets feed the readers from memory; what a reader makes of
// served bytes must be what it makes of the same bytes on disk.
#ifndef _WIN32

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "support/console_capture.h"
#include "support/recording_acceptor.h"
#include "support/test_paths.h"
#include "trackmap/img/read_img_map.h"
#include "trackmap/mapsource_reader.h"
#include "trackmap/mp_reader.h"
#include "trackmap/platform/binary_file.h"
#include "trackmap/platform/file.h"
#include "trackmap/platform/served_file.h"
#include "trackmap/plt_reader.h"
#include "trackmap/text/utf8.h"
#include "trackmap/wpt_reader.h"

namespace trackmap {
namespace {

using Read = std::function<void(const std::wstring&, test::RecordingAcceptor&)>;

// The reader's calls and console text, with the name it was given spelt
// as NAME.
std::string Outcome(const Read& read, const std::wstring& name)
{
    test::RecordingAcceptor recorder;
    test::ConsoleCapture console;
    read(name, recorder);
    std::string text = recorder.log + console.all;
    const std::string spelt = WideToUtf8(name);
    for (size_t at = text.find(spelt); at != std::string::npos; at = text.find(spelt, at))
        text.replace(at, spelt.size(), "NAME");
    return text;
}

TEST(ServedFile, EveryReaderReadsServedBytesAsTheFileOnDisk)
{
    const struct {
        std::string fixture;
        Read read;
    } cases[] = {
        {"plt/ozi-explorer-20070813.plt", [](auto& name, auto& r) { ReadPltFile(name, r); }},
        {"wpt/ozi-explorer.wpt", [](auto& name, auto& r) { ReadWaypointFile(name, r); }},
        {"gapscout/example-new-roads.mp",
         [](auto& name, auto& r) {
             MpReader reader(name);
             reader.tracks = &r;
             reader.points = &r;
             reader.map = &r;
             ReadMpFile(reader);
         }},
        {"mapsource/gdb-sample2.gdb", [](auto& name, auto& r) { ReadGdbFile(name, r); }},
        {"img/grid.img", [](auto& name, auto& r) { ReadImgMap(name, r, 0xF0); }},
    };
    // Not on disk: only the served bytes can answer to it.
    const std::wstring served = test::MakeTempDir("served_file") + L"/served";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        const std::wstring onDisk = test::DataPath(c.fixture);
        const std::string bytes = test::ReadFileBytes(onDisk);
        const std::string expected = Outcome(c.read, onDisk);
        ASSERT_GT(expected.size(), 200u);
        ServeFile(served, bytes);
        EXPECT_EQ(Outcome(c.read, served), expected);
        StopServingFile();
    }
}

TEST(ServedFile, OpensForReadingOnlyAndOnlyWhileServed)
{
    const std::wstring dir = test::MakeTempDir("served_file_scope");
    const std::wstring name = dir + L"/input.img";
    const std::string bytes = "0123456789";
    ServeFile(name, bytes);

    BinaryFile binary;
    ASSERT_TRUE(binary.Open(name));
    EXPECT_EQ(binary.Size(), 10u);
    char buffer[8] = {};
    EXPECT_EQ(binary.ReadAt(6, buffer, sizeof buffer), 4u);
    EXPECT_EQ(std::string(buffer, 4), "6789");
    EXPECT_EQ(binary.ReadAt(10, buffer, 1), 0u);
    EXPECT_EQ(binary.ReadAt(~0ull, buffer, 1), 0u);
    EXPECT_FALSE(binary.Open(dir + L"/other.img"));

    // A write goes to the disk and leaves the served bytes as they are.
    EXPECT_TRUE(WriteBytes(OpenFile(name, "wb").get(), "on disk"));
    FilePtr file = OpenFile(name, "rb");
    ASSERT_TRUE(file);
    EXPECT_EQ(std::fread(buffer, 1, sizeof buffer, file.get()), 8u);
    EXPECT_EQ(std::string(buffer, 8), "01234567");

    StopServingFile();
    EXPECT_EQ(test::ReadFileBytes(name), "on disk");
    ASSERT_TRUE(binary.Open(name));
    EXPECT_EQ(binary.Size(), 7u);
}

}  // namespace
}  // namespace trackmap

#endif
