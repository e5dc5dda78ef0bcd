#include <gtest/gtest.h>

#include "support/tool_test.h"

namespace trackmap::test {
namespace {

class ConcatenateTest : public ToolTest {
protected:
    void SetUp() override
    {
        ToolTest::SetUp();
        CopyData({"tools/base.plt", "tools/pulkovo.plt", "tools/roads.mp", "tools/walk.plt", "tools/camps.wpt",
                  "tools/more.wpt"});
    }
};

const std::string kPulkovoRead =
    "Reading plt file pulkovo.plt\nUsing datum Pulkovo 1942 (GOST R 51794-2001)\nRead 2 points\n";
const std::string kPltHeader =
    "OziExplorer Track Point File Version 2.1\r\nWGS 84\r\nAltitude is in Feet\r\nReserved\r\n"
    "0,2,255,,0,0,2,0\r\n1\r\n";

// The existing lines stay as they are, header and datum included; the added
// points follow in WGS 84, the first one starting a segment.
TEST_F(ConcatenateTest, AppendsATrackToAnExistingTrackFile)
{
    const ProcessResult result = Run("Concatenate", {L"base.plt", L"pulkovo.plt"});
    EXPECT_EQ(result.out, kPulkovoRead);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(Read(L"base.plt"), DataBytes("tools/base_pulkovo.plt"));
}

// An empty file has no header for the points to follow: without one, its
// first six points would be read back as the header.
TEST_F(ConcatenateTest, AppendingToAMissingOrEmptyTrackFileWritesTheHeaderFirst)
{
    Write(L"empty.plt", "");
    for (const wchar_t* modified : {L"new.plt", L"empty.plt"}) {
        const ProcessResult result = Run("Concatenate", {modified, L"pulkovo.plt"});
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(Read(modified), DataBytes("tools/new_pulkovo.plt"));
    }
}

TEST_F(ConcatenateTest, AppendsPolylinesToAnExistingMapWithoutASecondHeader)
{
    const ProcessResult result = Run("Concatenate", {L"roads.mp", L"walk.plt"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(Read(L"roads.mp"), DataBytes("tools/roads_walk.mp"));
}

// The waypoints already in the file stay, and the new ones are numbered on.
TEST_F(ConcatenateTest, AppendsWaypointsToAnExistingWaypointFile)
{
    const std::string before = Read(L"camps.wpt");
    const ProcessResult result = Run("Concatenate", {L"camps.wpt", L"more.wpt"});
    EXPECT_EQ(result.out, "Using datum WGS 84\nRead 1 points\n");
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(Read(L"camps.wpt"), before + "3, Spring, 55.77, 37.62\r\n");

    // A map adds its point objects; its polylines have nowhere to go.
    Run("Concatenate", {L"camps.wpt", L"roads.mp"});
    EXPECT_EQ(Read(L"camps.wpt"), before + "3, Spring, 55.77, 37.62\r\n4, Camp, 55.76, 37.62\r\n");
}

// A comma in a name shifted the fields of its line: read back, the point lay
// at latitude 5 or was lost. Written and read back, it keeps its place.
TEST_F(ConcatenateTest, APointNamedWithACommaKeepsItsPlaceThroughAWaypointFile)
{
    Write(L"street.mp", "[POI]\r\nType=0x2f\r\nLabel=Main St, 5\r\nData0=(55.5,37.5)\r\n[END]\r\n");
    EXPECT_EQ(Run("Concatenate", {L"points.wpt", L"street.mp"}).exitCode, 0);
    EXPECT_EQ(Read(L"points.wpt"), "OziExplorer Waypoint File Version 1.1\r\nWGS 84\r\nReserved 2\r\ngarmin\r\n"
                                   "1, Main St; 5, 55.5, 37.5\r\n");
    EXPECT_EQ(Run("Concatenate", {L"back.mp", L"points.wpt"}).exitCode, 0);
    const std::string back = Read(L"back.mp");
    EXPECT_EQ(back.substr(back.find("[RGN10]")),
              "[RGN10]\r\nType=0\r\nLabel= Main St, 5\r\nOrigin0=(55.5,37.5)\r\n[END-RGN10]\r\n\r\n");
}

TEST_F(ConcatenateTest, WaypointsAddNothingToATrackFile)
{
    const std::string before = Read(L"base.plt");
    const ProcessResult result = Run("Concatenate", {L"base.plt", L"more.wpt"});
    EXPECT_EQ(result.out, "Using datum WGS 84\nRead 1 points\n");
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(Read(L"base.plt"), before);
}

// Reading a file while appending to it would never reach its end.
TEST_F(ConcatenateTest, RefusesToAppendAFileToItself)
{
    const std::string before = Read(L"base.plt");
    for (const wchar_t* added : {L"base.plt", L"./base.plt"}) {
        const ProcessResult result = Run("Concatenate", {L"base.plt", added});
        EXPECT_EQ(result.out, "Input and output are the same file: base.plt\n");
        EXPECT_EQ(result.exitCode, kExitMinusOne);
        EXPECT_EQ(Read(L"base.plt"), before);
    }
}

// The added points are WGS 84; under a header naming another datum they would
// be read back converted once more, hundreds of metres off. A datum name that
// converts nothing, or one not known (read as WGS 84), takes them as they are.
TEST_F(ConcatenateTest, RefusesToAppendUnderAHeaderOfAnotherDatum)
{
    Write(L"ed50.wpt", "OziExplorer Waypoint File Version 1.1\r\nEuropean 1950\r\nReserved 2\r\ngarmin\r\n"
                       "1, Camp, 48, 2\r\n");
    const struct {
        const wchar_t* modified;
        const wchar_t* added;
        std::string out;
    } refused[] = {
        {L"pulkovo.plt", L"base.plt",
         "Cannot append to pulkovo.plt: its points are in datum Pulkovo 1942 (GOST R 51794-2001), not WGS 84\n"},
        {L"ed50.wpt", L"more.wpt", "Cannot append to ed50.wpt: its points are in datum European 1950, not WGS 84\n"},
    };
    for (const auto& c : refused) {
        const std::string before = Read(c.modified);
        const ProcessResult result = Run("Concatenate", {c.modified, c.added});
        EXPECT_EQ(result.out, c.out);
        EXPECT_EQ(result.exitCode, kExitMinusOne);
        EXPECT_EQ(Read(c.modified), before);
    }

    for (const char* datumLine : {"NAD83", "No such datum"}) {
        const std::string header = std::string("OziExplorer Waypoint File Version 1.1\r\n") + datumLine +
                                   "\r\nReserved 2\r\ngarmin\r\n";
        Write(L"kept.wpt", header);
        const ProcessResult result = Run("Concatenate", {L"kept.wpt", L"more.wpt"});
        EXPECT_EQ(result.exitCode, 0) << datumLine;
        EXPECT_EQ(Read(L"kept.wpt"), header + "1, Spring, 55.77, 37.62\r\n") << datumLine;
    }
}

TEST_F(ConcatenateTest, AnAddedFileThatCannotBeReadLeavesTheModifiedOneAsItWas)
{
    const std::string before = Read(L"base.plt");
    const struct {
        const wchar_t* added;
        std::string out;
    } cases[] = {
        {L"missing.plt", "Cannot open file missing.plt\n"},
        {L"added.txt", "Unknown file type: added.txt\n"},
    };
    for (const auto& c : cases) {
        const ProcessResult result = Run("Concatenate", {L"base.plt", c.added});
        EXPECT_EQ(result.out, c.out);
        EXPECT_EQ(result.exitCode, kExitMinusOne);
        EXPECT_EQ(Read(L"base.plt"), before);
    }
    const ProcessResult created = Run("Concatenate", {L"new.plt", L"missing.plt"});
    EXPECT_EQ(created.exitCode, kExitMinusOne);
    EXPECT_FALSE(Exists(L"new.plt"));
}

TEST_F(ConcatenateTest, AFileThatCannotBeCreatedIsReportedAndFailsTheRun)
{
    const ProcessResult result = Run("Concatenate", {L"missing/all.plt", L"pulkovo.plt"});
    EXPECT_EQ(result.out, "Cannot create file missing/all.plt\n" + kPulkovoRead);
    EXPECT_EQ(result.exitCode, kExitMinusOne);
}

}  // namespace
}  // namespace trackmap::test
