#include <gtest/gtest.h>

#include <cstring>

#include "support/tool_test.h"
#include "trackmap/text/utf8.h"

namespace trackmap::test {
namespace {

class EdgeclipTest : public ToolTest {
protected:
    void SetUp() override
    {
        ToolTest::SetUp();
        CopyData({"tools/box.mp", "tools/areas.mp", "tools/walk.plt"});
    }
};

// What the map reader (one point section), the box and the track reader say.
const std::string kMapCount = "1\r";
const std::string kBox = "Latitude:\t55.7 .. 55.85\nLongitude:\t37.5 .. 37.7\n";
const std::string kWalkRead = "Reading plt file walk.plt\nUsing datum WGS 84\nRead 8 points\n";
const std::string kPltHeader =
    "OziExplorer Track Point File Version 2.1\r\nWGS 84\r\nAltitude is in Feet\r\nReserved\r\n"
    "0,2,65280,,0,0,2,0\r\n1\r\n";

// The walk leaves the box and comes back far away, so its inside points make
// two tracks; points on the edges and the source's segment break are dropped.
TEST_F(EdgeclipTest, KeepsThePointsInsideTheMapBoxSplitWhereTheyJump)
{
    for (const char* output : {"trimmed.plt", "trimmed.mp"}) {
        const std::wstring name(output, output + std::strlen(output));
        const ProcessResult result = Run("Edgeclip", {L"box.mp", L"walk.plt", name});
        EXPECT_EQ(result.out, kMapCount + kBox + kWalkRead);
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(Read(name), DataBytes(std::string("tools/walk_") + output)) << output;
    }
}

TEST_F(EdgeclipTest, PositionalArgumentsBetweenSourceAndOutputAreIgnored)
{
    const ProcessResult result = Run("Edgeclip", {L"box.mp", L"walk.plt", L"areas.mp", L"trimmed.plt"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(Read(L"trimmed.plt"), DataBytes("tools/walk_trimmed.plt"));
}

TEST_F(EdgeclipTest, BoundsGivenOnTheCommandLineOnlyNarrowTheBox)
{
    const ProcessResult result =
        Run("Edgeclip", {L"--minlat=-300", L"--maxlng=180", L"--minlat=55.8", L"box.mp", L"walk.plt", L"north.plt"});
    EXPECT_EQ(result.out, kMapCount + "Latitude:\t55.8 .. 55.85\nLongitude:\t37.5 .. 37.7\n" + kWalkRead);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(Read(L"north.plt"), kPltHeader +
                                      "55.8499,37.6,1,0,39000.5075,\r\n"
                                      "55.8498,37.6,0,0,39000.50751,\r\n"
                                      "55.8497,37.6,0,0,39000.5076,\r\n");
}

TEST_F(EdgeclipTest, CheckOnlyReportsByMessageAndExitCodeAndWritesNothing)
{
    const struct {
        std::vector<std::wstring> arguments;
        std::string out;
        int exitCode;
    } cases[] = {
        {{L"--checkonly", L"box.mp", L"walk.plt"}, kMapCount + kBox + kWalkRead + "Found matches\n", 0},
        {{L"--checkonly", L"box.mp", L"walk.plt", L"unused.plt"}, kMapCount + kBox + kWalkRead + "Found matches\n", 0},
        // A bound that leaves nothing of the box.
        {{L"--checkonly", L"--minlat=56", L"box.mp", L"walk.plt"},
         kMapCount + "Latitude:\t56 .. 55.85\nLongitude:\t37.5 .. 37.7\n" + kWalkRead + "No matches found\n", kExitMinusOne},
        {{L"--checkonly", L"box.mp", L"missing.plt"},
         kMapCount + kBox + "Cannot open file missing.plt\nNo matches found\n", kExitMinusOne},
        {{L"--checkonly", L"areas.mp", L"walk.plt"}, "Map not read\n", kExitMinusOne},
    };
    for (const auto& c : cases) {
        const ProcessResult result = Run("Edgeclip", c.arguments);
        EXPECT_EQ(result.out, c.out);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.out;
    }
    EXPECT_FALSE(Exists(L"unused.plt"));
}

// The trimmed track of an earlier run stays: a map without a box gives none.
TEST_F(EdgeclipTest, AMapWithoutPointsLeavesTheOutputAsItWas)
{
    Write(L"trimmed.plt", "an earlier trimmed track");
    const ProcessResult result = Run("Edgeclip", {L"areas.mp", L"walk.plt", L"trimmed.plt"});
    EXPECT_EQ(result.out, "Map not read\n");
    EXPECT_EQ(result.exitCode, kExitMinusOne);
    EXPECT_EQ(Read(L"trimmed.plt"), "an earlier trimmed track");
}

// The track was read, and the empty result is the answer, with its reason.
TEST_F(EdgeclipTest, NothingInsideTheBoxEndsWithMinusOneAndSaysSo)
{
    const ProcessResult result = Run("Edgeclip", {L"--maxlat=55.71", L"box.mp", L"walk.plt", L"trimmed.plt"});
    EXPECT_EQ(result.out, kMapCount + "Latitude:\t55.7 .. 55.71\nLongitude:\t37.5 .. 37.7\n" + kWalkRead +
                              "No matches found\n");
    EXPECT_EQ(result.exitCode, kExitMinusOne);
    EXPECT_EQ(Read(L"trimmed.plt"), kPltHeader);
}

// Creating the output would empty an input before it is read.
TEST_F(EdgeclipTest, RefusesAnOutputThatIsOneOfItsInputs)
{
    const std::string map = Read(L"box.mp");
    const std::string walk = Read(L"walk.plt");
    for (const wchar_t* output : {L"walk.plt", L"box.mp"}) {
        const ProcessResult result = Run("Edgeclip", {L"box.mp", L"walk.plt", output});
        EXPECT_EQ(result.out, "Input and output are the same file: " + WideToUtf8(output) + "\n");
        EXPECT_EQ(result.exitCode, kExitMinusOne);
    }
    EXPECT_EQ(Read(L"box.mp"), map);
    EXPECT_EQ(Read(L"walk.plt"), walk);
}

TEST_F(EdgeclipTest, AnOutputThatCannotBeCreatedIsReportedAndFailsTheRun)
{
    const ProcessResult result = Run("Edgeclip", {L"box.mp", L"walk.plt", L"missing/trimmed.plt"});
    EXPECT_EQ(result.out, kMapCount + kBox + "Cannot create file missing/trimmed.plt\n" + kWalkRead);
    EXPECT_EQ(result.exitCode, kExitMinusOne);
}

// extras.img: a road, with a shop north of it and a wood east of it that
// do not widen the box; the track passes both.
TEST_F(EdgeclipTest, AnImgMapGivesTheBoxOfItsLines)
{
    CopyData({"tools/extras.img", "tools/lane.plt"});
    const std::string box = "Latitude:\t51.3 .. 51.304\nLongitude:\t4.90001 .. 4.91001\n";
    const std::string laneRead = "Reading plt file lane.plt\nUsing datum WGS 84\nRead 4 points\n";
    const ProcessResult check = Run("Edgeclip", {L"--checkonly", L"extras.img", L"lane.plt"});
    EXPECT_EQ(check.out, box + laneRead + "Found matches\n");
    EXPECT_EQ(check.exitCode, 0);

    const ProcessResult trim = Run("Edgeclip", {L"extras.img", L"lane.plt", L"trimmed.plt"});
    EXPECT_EQ(trim.out, box + laneRead);
    EXPECT_EQ(trim.exitCode, 0);
    EXPECT_EQ(Read(L"trimmed.plt"), kPltHeader + "51.301,4.902,1,0,39004.5,\r\n51.303,4.908,0,0,39004.5005,\r\n");

    const ProcessResult outside = Run("Edgeclip", {L"--checkonly", L"--minlng=4.95", L"extras.img", L"lane.plt"});
    EXPECT_EQ(outside.exitCode, kExitMinusOne);
}

}  // namespace
}  // namespace trackmap::test
