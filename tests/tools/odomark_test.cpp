#include <gtest/gtest.h>

#include "support/tool_test.h"

namespace trackmap::test {
namespace {

using OdomarkTest = ToolTest;

TEST_F(OdomarkTest, PrintsTheLengthOfTheSegmentsInKilometres)
{
    CopyData({"tools/segments.plt", "mapsource/gdb-sample.gdb"});
    MakeFolder(L"folder.plt");
    const struct {
        const wchar_t* track;
        std::string out;
        int exitCode;
    } cases[] = {
        // Two steps of 0.001 degrees along a meridian; the jumps between
        // segments do not count.
        {L"segments.plt", "Reading plt file segments.plt\nUsing datum WGS 84\nRead 5 points\n0.222453 km\n", 0},
        // Summed over the tracks of the GPX that GPSBabel reads from it.
        {L"gdb-sample.gdb", "Read 747 points\n67.8241 km\n", 0},
        // A track not read still measures 0 km; only the exit code tells.
        {L"missing.plt", "Cannot open file missing.plt\n0 km\n", kExitMinusOne},
        {L"folder.plt", "Cannot open file folder.plt\n0 km\n", kExitMinusOne},
        {L"base.wpt", "Unknown track file type: base.wpt\n0 km\n", kExitMinusOne},
    };
    for (const auto& c : cases) {
        const ProcessResult result = Run("Odomark", {c.track, L"ignored.plt"});
        EXPECT_EQ(result.out, c.out);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.out;
    }
}

}  // namespace
}  // namespace trackmap::test
