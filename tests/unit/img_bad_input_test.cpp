// Damaged .img files: every fault ends the reading with one line naming the
// file, keeps what was delivered before it, and never crashes or hangs.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/console_capture.h"
#include "support/img_builder.h"
#include "support/test_paths.h"
#include "trackmap/img/read_img_map.h"
#include "trackmap/text/utf8.h"

namespace trackmap {
namespace {

struct Reading {
    std::string log;
    std::string console;
};

Reading ReadBytes(const std::string& bytes)
{
    test::UnitsRecorder recorder;
    const std::string console = test::ReadMapBytes(bytes, recorder, 0xF0);
    return {recorder.log, console};
}

bool IsOneLineAboutTheFile(const std::string& console)
{
    return std::count(console.begin(), console.end(), '\n') == 1 && console.back() == '\n' &&
           console.find(" MAP") != std::string::npos;
}

TEST(ImgBadInput, MissingFileIsReportedByName)
{
    const std::wstring name = test::MakeTempDir("img-bad") + L"/none.img";
    test::UnitsRecorder recorder;
    test::ConsoleCapture console;
    ReadImgMap(name, recorder);
    EXPECT_EQ(console.all, "Cannot open file " + WideToUtf8(name) + "\n");
    EXPECT_EQ(recorder.log, "");
}

TEST(ImgBadInput, ContainerOfSeveralTilesIsRefusedWhole)
{
    const Reading reading = ReadBytes(test::ReadFileBytes(test::DataPath("img/two-tiles.img")));
    EXPECT_EQ(reading.console, "Cannot read map file MAP: the file holds more than one map tile\n");
    EXPECT_EQ(reading.log, "");
}

// One changed byte of grid.img each (img/README.md): read as before, the
// maps were empty or lost a quarter of their roads, or had roads far from
// any the map holds.
TEST(ImgBadInput, DamageThatLeavesTheFileMalformedIsNeverAMap)
{
    const char* const kOutsideTheTree =
        "Map file MAP could not be read whole: a subdivision of the level read lies outside the subdivision tree\n";
    const struct {
        const char* map;
        const char* console;
        bool deliversPart;  // of the subdivisions before the fault
    } cases[] = {
        {"img/grid-child-outside.img",
         "Map file MAP could not be read whole: a subdivision's child index lies outside the subdivision table\n",
         false},
        {"img/grid-block-in-header.img",
         "Cannot read map file MAP: a block of the RGN subfile lies in the container's header or file table\n", false},
        {"img/grid-child-zero.img", kOutsideTheTree, false},
        {"img/grid-child-raised.img", kOutsideTheTree, true},
        {"img/grid-subdivisions-moved.img", kOutsideTheTree, false},
    };
    const Reading sound = ReadBytes(test::ReadFileBytes(test::DataPath("img/grid.img")));
    ASSERT_EQ(sound.console, "");
    for (const auto& c : cases) {
        const Reading reading = ReadBytes(test::ReadFileBytes(test::DataPath(c.map)));
        EXPECT_EQ(reading.console, c.console) << c.map;
        if (c.deliversPart) {
            EXPECT_GT(reading.log.size(), 0u) << c.map;
            EXPECT_LT(reading.log.size(), sound.log.size()) << c.map;
        } else {
            EXPECT_EQ(reading.log, "") << c.map;
        }
    }
}

// Every file write costs time: one tile for each loop, chosen so that
// between them they cover six-bit labels and routing data.
TEST(ImgBadInput, EveryTruncatedPrefixDeliversAPrefixOfTheWholeMap)
{
    const std::string bytes = test::ReadFileBytes(test::DataPath("img/roads.img"));
    const Reading whole = ReadBytes(bytes);
    ASSERT_EQ(whole.console, "");
    for (size_t length = 0; length < bytes.size(); ++length) {
        const Reading cut = ReadBytes(bytes.substr(0, length));
        ASSERT_EQ(whole.log.compare(0, cut.log.size(), cut.log), 0) << length;
        if (cut.log != whole.log)
            ASSERT_TRUE(IsOneLineAboutTheFile(cut.console)) << length << ": " << cut.console;
        else
            ASSERT_TRUE(cut.console.empty() || IsOneLineAboutTheFile(cut.console)) << length;
    }
}

TEST(ImgBadInput, EveryCorruptedByteEndsInAMapOrOneLine)
{
    const std::string bytes = test::ReadFileBytes(test::DataPath("img/roads-routable.img"));
    for (size_t at = 0; at < bytes.size(); ++at) {
        std::string damaged = bytes;
        damaged[at] = static_cast<char>(~damaged[at]);
        const Reading reading = ReadBytes(damaged);
        ASSERT_TRUE(reading.console.empty() || IsOneLineAboutTheFile(reading.console)) << at << ": " << reading.console;
    }
}

}  // namespace
}  // namespace trackmap
