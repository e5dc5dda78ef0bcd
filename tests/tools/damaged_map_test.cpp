#include <gtest/gtest.h>

#include "support/tool_test.h"

namespace trackmap::test {
namespace {

const std::string kNoStretch =
    "OziExplorer Track Point File Version 2.1\r\nWGS 84\r\nAltitude is in Feet\r\nReserved\r\n"
    "0,2,32767,,0,0,2,0\r\n1\r\n";
const std::string kNoPoint = "No point was read from map file\n";
const std::string kMapNotRead = "Map not read\n";
const std::string kChildOutside =
    "Map file grid-child-outside.img could not be read whole: "
    "a subdivision's child index lies outside the subdivision table\n";
const std::string kBlockInHeader =
    "Cannot read map file grid-block-in-header.img: "
    "a block of the RGN subfile lies in the container's header or file table\n";
std::string OutsideTheTree(const char* map)
{
    return std::string("Map file ") + map +
           " could not be read whole: a subdivision of the level read lies outside the subdivision tree\n";
}

// A map with one changed byte that the reader can tell is damaged is not
// read as a map: every road it lost would come out of Gapscout as a new
// one, and Extentor would print the box of whatever it made of the damage.
class DamagedMapTest : public ToolTest {
protected:
    void SetUp() override
    {
        ToolTest::SetUp();
        CopyData({"img/grid.img", "img/grid-child-outside.img", "img/grid-block-in-header.img", "img/grid-child-zero.img",
                  "img/grid-child-raised.img", "img/grid-subdivisions-moved.img"});
        // Along a column street of the grid from its south end to its north
        // end: on the roads of the whole map, off those either damage loses.
        std::string track =
            "OziExplorer Track Point File Version 2.1\r\nWGS 84\r\nAltitude is in Feet\r\nReserved 3\r\n"
            "0,2,255,,0,0,2,8421376\r\n19\r\n";
        for (int i = 0; i < 19; ++i)
            track += "50." + std::to_string(800 + 4 * i) + ",4.35," + (i ? "0" : "1") + ",0,39000.5\r\n";
        Write(L"column.plt", track);
    }
};

// Gapscout hands on no stretch of the track, and Extentor prints no box.
TEST_F(DamagedMapTest, ToolsEndWithMinusOneAndWriteNothingOfTheMap)
{
    const std::string gapscoutRead = "Reading plt file column.plt\nUsing datum WGS 84\nRead 19 points\n";
    const struct {
        const char* program;
        const wchar_t* map;
        std::string out;
        int exitCode;
    } cases[] = {
        {"Gapscout", L"grid.img", gapscoutRead, 0},
        {"Gapscout", L"grid-child-outside.img", kChildOutside + kMapNotRead, kExitMinusOne},
        {"Gapscout", L"grid-block-in-header.img", kBlockInHeader + kMapNotRead, kExitMinusOne},
        {"Gapscout", L"grid-child-zero.img", OutsideTheTree("grid-child-zero.img") + kMapNotRead, kExitMinusOne},
        {"Gapscout", L"grid-child-raised.img", OutsideTheTree("grid-child-raised.img") + kMapNotRead, kExitMinusOne},
        {"Gapscout", L"grid-subdivisions-moved.img", OutsideTheTree("grid-subdivisions-moved.img") + kMapNotRead,
         kExitMinusOne},
        {"Extentor", L"grid.img", "Latitude:\t50.8\t50.872\nLongitude:\t4.30003\t4.372\n", 0},
        {"Extentor", L"grid-child-outside.img", kChildOutside + kNoPoint, kExitMinusOne},
        {"Extentor", L"grid-block-in-header.img", kBlockInHeader + kNoPoint, kExitMinusOne},
        {"Extentor", L"grid-child-zero.img", OutsideTheTree("grid-child-zero.img") + kNoPoint, kExitMinusOne},
        // The three subdivisions it reached gave points, but no box of a part.
        {"Extentor", L"grid-child-raised.img", OutsideTheTree("grid-child-raised.img"), kExitMinusOne},
        {"Extentor", L"grid-subdivisions-moved.img", OutsideTheTree("grid-subdivisions-moved.img") + kNoPoint,
         kExitMinusOne},
    };
    for (const auto& c : cases) {
        const bool gapscout = std::string(c.program) == "Gapscout";
        const ProcessResult result =
            Run(c.program, gapscout ? std::vector<std::wstring>{c.map, L"column.plt", L"new.plt"}
                                    : std::vector<std::wstring>{c.map});
        EXPECT_EQ(result.out, c.out) << c.program;
        EXPECT_EQ(result.exitCode, c.exitCode) << c.program << ": " << result.out;
        if (gapscout) {
            EXPECT_EQ(Read(L"new.plt"), kNoStretch) << result.out;
        }
    }
}

// A MapSource file the reader can tell is damaged, or of the other kind, is
// not measured as sound: Odomark names it and ends -1. Read as before, the
// time flag made 13,790 km of 40 and the latitude a walk with no length, and
// the other kind's file was read as garbage records.
class DamagedTrackTest : public ToolTest {};

TEST_F(DamagedTrackTest, OdomarkEndsWithMinusOneNamingTheFault)
{
    const std::string kPast = " is damaged: a track's points run past the end of its record\n";
    const struct {
        const char* fixture;
        const wchar_t* name;
        std::string out;
    } cases[] = {
        {"mapsource/walk.gdb", L"walk.gdb", "Read 8 points\n40.4584 km\n"},
        {"mapsource/walk-point-count.gdb", L"count.gdb", "Read 8 points\nFile count.gdb" + kPast + "40.4584 km\n"},
        {"mapsource/walk-time-flag.gdb", L"flag.gdb", "Read 7 points\nFile flag.gdb" + kPast + "13790.3 km\n"},
        {"mapsource/walk-latitude.gdb", L"pole.gdb",
         "Read 1 points\nFile pole.gdb is damaged: a track point lies beyond a pole\n0 km\n"},
        {"mapsource/walk.gdb", L"walk.mps", "File walk.mps is a .gdb file, not an .mps file\n0 km\n"},
        {"mapsource/walk.mps", L"walk-mps.gdb", "File walk-mps.gdb is an .mps file, not a .gdb file\n0 km\n"},
    };
    for (const auto& c : cases) {
        Write(c.name, DataBytes(c.fixture));
        const ProcessResult result = Run("Odomark", {c.name});
        EXPECT_EQ(result.out, c.out) << c.fixture;
        EXPECT_EQ(result.exitCode, c.out.find("File ") == std::string::npos ? 0 : kExitMinusOne) << c.fixture;
    }
}

}  // namespace
}  // namespace trackmap::test
