#include <gtest/gtest.h>

#include "support/tool_test.h"

namespace trackmap::test {
namespace {

class GeneralizeTest : public ToolTest {
protected:
    void SetUp() override
    {
        ToolTest::SetUp();
        CopyData({"tools/wiggle.plt", "tools/roads.mp", "tools/camps.wpt"});
    }
};

const std::string kWiggleRead = "Reading plt file wiggle.plt\nUsing datum WGS 84\nRead 8 points\n";
const std::string kPltHeader =
    "OziExplorer Track Point File Version 2.1\r\nWGS 84\r\nAltitude is in Feet\r\nReserved\r\n"
    "0,2,127,,0,0,2,0\r\n1\r\n";

// Wiggles of a metre go, the points before and after a step of 11 m stay,
// and so do the first and last point of each track.
TEST_F(GeneralizeTest, ThinsATrackToThePointsWhereItLeavesTheCorridor)
{
    const ProcessResult result = Run("Generalize", {L"wiggle.plt", L"thin.plt"});
    EXPECT_EQ(result.out, kWiggleRead);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(Read(L"thin.plt"), DataBytes("tools/wiggle_thin.plt"));
}

TEST_F(GeneralizeTest, ANegativePrecisionKeepsEveryPoint)
{
    const ProcessResult result = Run("Generalize", {L"--precision=-1", L"wiggle.plt", L"all.plt"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(Read(L"all.plt"), kPltHeader +
                                    "55.75,37.6,1,0,39001.1,\r\n"
                                    "55.75001,37.6002,0,0,39001.2,\r\n"
                                    "55.74999,37.6004,0,0,39001.3,\r\n"
                                    "55.75,37.6006,0,0,39001.4,\r\n"
                                    "55.7501,37.6008,0,0,39001.5,\r\n"
                                    "55.7501,37.601,0,0,39001.6,\r\n"
                                    "55.7501,37.6012,0,0,39001.7,\r\n"
                                    "55.8,37.7,1,0,39001.8,\r\n");
}

// The polyline keeps its type and label and stays one polyline; the point
// object follows it with its own type and label.
TEST_F(GeneralizeTest, AMapThinnedIntoAMapKeepsItsPolylinesAndPointObjects)
{
    const ProcessResult result = Run("Generalize", {L"roads.mp", L"thin.mp"});
    EXPECT_EQ(result.out, "1\r");
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(Read(L"thin.mp"), DataBytes("tools/roads_thin.mp"));
}

// A waypoint file takes the waypoints of any source and nothing of its tracks.
TEST_F(GeneralizeTest, AWaypointDestinationReceivesOnlyWaypoints)
{
    const std::string header = "OziExplorer Waypoint File Version 1.1\r\nWGS 84\r\nReserved 2\r\ngarmin\r\n";
    const struct {
        const wchar_t* source;
        std::string waypoints;
    } cases[] = {
        {L"roads.mp", "1, Camp, 55.76, 37.62\r\n"},
        {L"camps.wpt", "1, Camp, 55.75, 37.6\r\n2, Ford, 55.76, 37.61\r\n"},
        {L"wiggle.plt", ""},
    };
    for (const auto& c : cases) {
        const ProcessResult result = Run("Generalize", {c.source, L"thin.wpt"});
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(Read(L"thin.wpt"), header + c.waypoints);
    }
}

// Creating the destination would empty the source before it is read.
TEST_F(GeneralizeTest, RefusesToThinAFileIntoItself)
{
    const std::string before = Read(L"wiggle.plt");
    const ProcessResult result = Run("Generalize", {L"wiggle.plt", L"./wiggle.plt"});
    EXPECT_EQ(result.out, "Input and output are the same file: ./wiggle.plt\n");
    EXPECT_EQ(result.exitCode, kExitMinusOne);
    EXPECT_EQ(Read(L"wiggle.plt"), before);
}

// The output of an earlier run stays as it was; none is made anew.
TEST_F(GeneralizeTest, AMissingSourceLeavesTheDestinationAlone)
{
    const ProcessResult result = Run("Generalize", {L"missing.plt", L"thin.plt"});
    EXPECT_EQ(result.out, "Cannot open file missing.plt\n");
    EXPECT_EQ(result.exitCode, kExitMinusOne);
    EXPECT_FALSE(Exists(L"thin.plt"));

    const ProcessResult unknown = Run("Generalize", {L"wiggle.txt", L"thin.plt"});
    EXPECT_EQ(unknown.out, "Unknown file type: wiggle.txt\n");
    EXPECT_EQ(unknown.exitCode, kExitMinusOne);
}

TEST_F(GeneralizeTest, ADestinationThatCannotBeCreatedIsReportedAndFailsTheRun)
{
    const ProcessResult result = Run("Generalize", {L"wiggle.plt", L"missing/thin.mp"});
    EXPECT_EQ(result.out, "Cannot create file missing/thin.mp\n" + kWiggleRead);
    EXPECT_EQ(result.exitCode, kExitMinusOne);
}

}  // namespace
}  // namespace trackmap::test
