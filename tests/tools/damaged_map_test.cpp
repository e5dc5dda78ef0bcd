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

// A map with one changed byte that the reader can tell is damaged is not
// read as a map: every road it lost would come out of Gapscout as a new
// one, and Extentor would print the box of whatever it made of the damage.
class DamagedMapTest : public ToolTest {
protected:
    void SetUp() override
    {
        ToolTest::SetUp();
        CopyData({"img/grid.img", "img/grid-child-outside.img", "img/grid-block-in-header.img"});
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
        {"Extentor", L"grid.img", "Latitude:\t50.8\t50.872\nLongitude:\t4.30003\t4.372\n", 0},
        {"Extentor", L"grid-child-outside.img", kChildOutside + kNoPoint, kExitMinusOne},
        {"Extentor", L"grid-block-in-header.img", kBlockInHeader + kNoPoint, kExitMinusOne},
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

}  // namespace
}  // namespace trackmap::test
