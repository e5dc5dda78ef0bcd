#include <gtest/gtest.h>

#include "support/recording_acceptor.h"
#include "support/test_paths.h"
#include "support/tool_test.h"
#include "trackmap/img/read_img_map.h"

namespace trackmap::test {
namespace {

using ExtentorTest = ToolTest;

TEST_F(ExtentorTest, PrintsTheBoxOfEveryPointAndVertexOfTheMap)
{
    CopyData({"tools/box.mp", "tools/areas.mp", "tools/southwest.mp", "tools/one_point.mp"});
    MakeFolder(L"folder.mp");
    const std::string none = "No point was read from map file\n";
    const struct {
        std::vector<std::wstring> arguments;
        std::string out;  // the .mp reader counts point sections on the way
        int exitCode;
    } cases[] = {
        // A point object north of the road widens the box; the area does not.
        {{L"box.mp"}, "1\rLatitude:\t55.7\t55.85\nLongitude:\t37.5\t37.7\n", 0},
        // Read whole, and no point in it: no box is no answer.
        {{L"areas.mp"}, none, kExitMinusOne},
        {{L"southwest.mp"}, "Latitude:\t-34.2\t-33.9\nLongitude:\t-73.99\t-73.5\n", 0},
        {{L"one_point.mp", L"box.mp"}, "1\r2\rLatitude:\t55.1235\t56\nLongitude:\t37\t38.5\n", 0},
        {{L"missing.mp"}, "Cannot open file missing.mp\n" + none, kExitMinusOne},
        {{L"folder.mp"}, "Cannot open file folder.mp\n" + none, kExitMinusOne},
        {{L"box.plt"}, none, kExitMinusOne},
        {{L"-box.mp"}, "Cannot open file -box.mp\n" + none, kExitMinusOne},
    };
    for (const auto& c : cases) {
        const ProcessResult result = Run("Extentor", c.arguments);
        EXPECT_EQ(result.out, c.out);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.out;
    }
}

TEST_F(ExtentorTest, MeasuresTheRoadsOfAnImgMap)
{
    CopyData({"img/roads.img", "img/two-tiles.img"});
    const std::string none = "No point was read from map file\n";
    const struct {
        std::vector<std::wstring> arguments;
        std::string out;
        int exitCode;
    } cases[] = {
        // The background area that mkgmap adds is no road and does not count.
        {{L"roads.img"}, "Latitude:\t51.2005\t51.209\nLongitude:\t4.801\t4.81901\n", 0},
        {{L"two-tiles.img"}, "Cannot read map file two-tiles.img: the file holds more than one map tile\n" + none,
         kExitMinusOne},
        {{L"missing.img"}, "Cannot open file missing.img\n" + none, kExitMinusOne},
    };
    for (const auto& c : cases) {
        const ProcessResult result = Run("Extentor", c.arguments);
        EXPECT_EQ(result.out, c.out);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.out;
    }
}

// extras.img: a road, a shop north of it and a wood east of it. Only the
// road counts: a map is read for its lines.
TEST_F(ExtentorTest, AnImgMapCountsItsLinesOnly)
{
    RecordingAcceptor everything;
    ReadImgMap(DataPath("tools/extras.img"), everything, img::kPointObjects | img::kAreaObjects);
    ASSERT_NE(everything.log.find("POI "), std::string::npos) << "the shop is in the map";
    ASSERT_NE(everything.log.find("BeginPolygon "), std::string::npos) << "the wood is in the map";

    CopyData({"tools/extras.img"});
    const ProcessResult result = Run("Extentor", {L"extras.img"});
    // The road's ends to within a map unit, 360 / 2^24 degrees.
    EXPECT_EQ(result.out, "Latitude:\t51.3\t51.304\nLongitude:\t4.90001\t4.91001\n");
    EXPECT_EQ(result.exitCode, 0);
}

}  // namespace
}  // namespace trackmap::test
