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
    } cases[] = {
        // Two steps of 0.001 degrees along a meridian; the jumps between
        // segments do not count.
        {L"segments.plt", "Reading plt file segments.plt\nUsing datum WGS 84\nRead 5 points\n0.222453 km\n"},
        // Summed over the tracks of the GPX that GPSBabel reads from it.
        {L"gdb-sample.gdb", "Read 747 points\n67.8241 km\n"},
        {L"missing.plt", "Cannot open file missing.plt\n0 km\n"},
        {L"folder.plt", "Cannot open file folder.plt\n0 km\n"},
        {L"base.wpt", "Unknown track file type: base.wpt\n0 km\n"},
    };
    for (const auto& c : cases) {
        const ProcessResult result = Run("Odomark", {c.track, L"ignored.plt"});
        EXPECT_EQ(result.out, c.out);
        EXPECT_EQ(result.exitCode, 0);
    }
}

}  // namespace
}  // namespace trackmap::test
